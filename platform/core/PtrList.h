#pragma once
// CPtrList: an ordered list of untyped pointers; it owns nothing.
#include "core/ListCore.h"
#include "core/Object.h"

class CPtrList : public CObject, public CListCore<void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CListCore<void*>(nBlockSize) {}
};
