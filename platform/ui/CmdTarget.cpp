/*
 * Finds handlers by walking message maps from the object's own class, which the virtual
 * GetMessageMap picks, up to the root map, whose null base pointer ends the search; OnCmdMsg then
 * calls the match.
 */
#include "ui/CmdTarget.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY kEntries[] = {{0, 0, AfxSig_end, {}}};
    static const AFX_MSGMAP kMap = {nullptr, kEntries};
    return &kMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nID) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
            if (e->nMessage == nMessage && (nMessage != WM_COMMAND || e->nID == nID))
                return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID)
{
    // ON_COMMAND stores its handler in pfn.vv, so a WM_COMMAND entry is called without looking at
    // nSig.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, nID);
    if (e == nullptr)
        return FALSE;
    (this->*e->pfn.vv)();
    return TRUE;
}
