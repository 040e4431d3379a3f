/*
 * Routes message box text to the installed hook, or to standard error when there is none. The
 * string-table overload looks its text up and calls the text overload, so both reach the same
 * atomic hook.
 */
#include "core/MessageBox.h"

#include "core/StringTable.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<AfxMessageBoxHook> g_hook{nullptr};

int WriteToStandardError(LPCTSTR lpszText, UINT nType)
{
    std::string line = lpszText != nullptr ? lpszText : "";
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    // The low four bits hold the button kind and the icon sits above them: 0x24 (MB_YESNO with
    // MB_ICONQUESTION) masks to 0x04.
    const UINT buttons = nType & 0x0F;
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

}  // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    const AfxMessageBoxHook hook = g_hook.load();
    return hook != nullptr ? hook(lpszText != nullptr ? lpszText : "", nType) : WriteToStandardError(lpszText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    const auto text = netglass::FindString(nIDPrompt);
    const std::string copy = text ? std::string(*text) : std::string();
    return AfxMessageBox(copy.c_str(), nType, nIDHelp);
}

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook) { return g_hook.exchange(hook); }
