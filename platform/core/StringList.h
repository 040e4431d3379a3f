#pragma once
// CStringList: an ordered list of strings, held by value.
#include "core/CString.h"
#include "core/ListCore.h"
#include "core/Object.h"

class CStringList : public CObject, public CListCore<CString> {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CListCore<CString>(nBlockSize) {}
};
