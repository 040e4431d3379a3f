#pragma once
// Ids of the extension's entries in its string table (res/graphlet/strings.txt).
#include "core/WinTypes.h"

constexpr UINT IDS_GRAPHLET_DESCRIPTION = 102;     // the version description
constexpr UINT IDS_GRAPHLET_ERROR_FIRST = 1000;    // + code, for the codes 0-6
constexpr UINT IDS_GRAPHLET_ERROR_UNKNOWN = 1099;  // every other code
constexpr UINT IDS_GRAPHLET_STREAM_FAILED = 1100;  // no stream for an image response
constexpr UINT IDS_GRAPHLET_ERROR_HEADING = 1101;  // first line of the error image
