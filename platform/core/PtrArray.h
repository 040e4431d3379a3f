#pragma once
// CPtrArray: a growable array of untyped pointers; it owns nothing.
#include "core/ArrayCore.h"
#include "core/Object.h"

class CPtrArray : public CObject, public CArrayCore<void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
