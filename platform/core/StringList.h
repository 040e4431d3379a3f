#pragma once
// CStringList: an ordered list of strings, held by value. Its archive record is the count,
// then each string; loading appends what it reads.
#include "core/CString.h"
#include "core/ListCore.h"
#include "core/Object.h"

class CStringList : public CObject, public CListCore<CString> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CListCore<CString>(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
