#pragma once
// CDWordArray: a growable array of DWORD values.
#include "core/ArrayCore.h"
#include "core/Object.h"

class CDWordArray : public CObject, public CArrayCore<DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};
