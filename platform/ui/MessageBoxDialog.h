#pragma once
// AfxMessageBox as a real dialog: the toolkit's message dialog with the buttons and the icon
// that the message box kind asks for, titled with the application's name.
#include "ui/WinUser.h"

namespace netglass::ui {

// Shows the text modally and returns the button chosen (IDOK, IDCANCEL, IDYES, IDNO);
// closing the box counts as Cancel, or No for a yes/no box without Cancel.
int ShowMessageBoxDialog(LPCTSTR lpszText, UINT nType);

}  // namespace netglass::ui
