/*
 * A tag selects the live union member of a value; VT_ARRAY is a bit combined with an element tag,
 * so a string array is 0x2000 | 8 = 0x2008.
 */
#pragma once
// The type tags of VARIANT values and SAFEARRAY elements.
#include "core/WinTypes.h"

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_ARRAY = 0x2000;

// All bits are set, so a comparison with 1 fails.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
