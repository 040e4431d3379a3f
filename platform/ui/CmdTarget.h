#pragma once
// CCmdTarget and message maps: each class lists the messages and commands it handles in a
// static table that points to its base class's table, so a message finds the most derived
// handler first and falls through to the base classes, and unhandled ones reach the default.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_COMMAND(ID_HELP, CWinApp::OnHelp)
//   END_MESSAGE_MAP()
#include "ui/WinUser.h"

class CCmdTarget;

// A handler, stored under the member that matches its signature.
union AfxHandler {
    void (CCmdTarget::*vv)();
    int (CCmdTarget::*is)(LPCREATESTRUCT);
    HCURSOR (CCmdTarget::*hv)();
};

enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,  // void Handler()
    AfxSig_is,  // int Handler(LPCREATESTRUCT)
    AfxSig_hv,  // HCURSOR Handler()
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_*; WM_COMMAND for commands
    UINT nID;       // the command id for WM_COMMAND, else 0
    AfxSig nSig;    // which member of pfn holds the handler
    AfxHandler pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the handler of command nID from this object's map; FALSE when it has none.
    virtual BOOL OnCmdMsg(UINT nID);

    // The first entry for the message (and command id) in this class's map or a base's.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nID) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY kEntries[] = {

#define END_MESSAGE_MAP()                                                        \
    {                                                                            \
        0, 0, AfxSig_end, {}                                                     \
    }                                                                            \
    }                                                                            \
    ;                                                                            \
    static const AFX_MSGMAP kMap = {&TheBaseClass::GetThisMessageMap, kEntries}; \
    return &kMap;                                                                \
    }

template <class Sig, class C> using AfxMemberOf = Sig C::*;

// A member of ThisClass (or of a base) as a member of the common base.
#define AFX_MSG_CAST(Sig, fn) static_cast<AfxMemberOf<Sig, CCmdTarget>>(static_cast<AfxMemberOf<Sig, ThisClass>>(fn))

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(id), AfxSig_vv, {.vv = AFX_MSG_CAST(void(), &memberFxn)}},
#define ON_WM_CREATE() {WM_CREATE, 0, AfxSig_is, {.is = AFX_MSG_CAST(int(LPCREATESTRUCT), &ThisClass::OnCreate)}},
#define ON_WM_PAINT() {WM_PAINT, 0, AfxSig_vv, {.vv = AFX_MSG_CAST(void(), &ThisClass::OnPaint)}},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, AfxSig_hv, {.hv = AFX_MSG_CAST(HCURSOR(), &ThisClass::OnQueryDragIcon)}},
