#pragma once
// CObArray: a growable array of CObject pointers; it owns nothing.
#include "core/ArrayCore.h"
#include "core/Object.h"

class CObArray : public CObject, public CArrayCore<CObject*> {
    DECLARE_DYNAMIC(CObArray)
};
