/*
 * Keeps the list of class records and answers questions about them. Static AFX_CLASSINIT objects
 * add records at load time; FromName then searches that list, and CreateObject calls the creation
 * function found there. IsKindOf starts at the object's virtual GetRuntimeClass and follows base
 * pointers upwards.
 */
#include "core/Object.h"

#include <cstring>
#include <vector>

namespace {

// Records are registered during static initialisation and never change afterwards.
std::vector<CRuntimeClass*>& Registry()
{
    // Built on first call, so static initialisers in other source files can register in whatever
    // order they run.
    static std::vector<CRuntimeClass*> classes;
    return classes;
}

}  // namespace

// The null base ends the walk in IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) { Registry().push_back(pNewClass); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (pBaseClass == nullptr)
        return FALSE;
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr || *lpszClassName == '\0')
        return nullptr;
    // With duplicate names the record registered first wins.
    for (CRuntimeClass* c : Registry())
        if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0)
            return c;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    const CRuntimeClass* c = FromName(lpszClassName);
    return c != nullptr ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
