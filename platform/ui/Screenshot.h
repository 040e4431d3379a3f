#pragma once
// Pictures of dialogs for tests and documentation: when the environment names a PNG file in
// <PROGRAM>_SCREENSHOT (the program's file name in upper case, other characters than letters
// and digits as '_', e.g. INFOPANE_SCREENSHOT), the program's entry (AfxWinMain) installs
// PaintDialogAndEnd as the dialogs' shown hook: a modal dialog is laid out and painted into
// that file and ends at once instead of waiting for the user.
#include <string>

class CDialog;

namespace netglass::ui {

struct WindowData;

// Remembers the program's file name (argv[0]); AfxWinMain calls it.
void SetProgramName(const char* argv0);
// The screenshot file named by the environment for this program, or empty.
std::string ScreenshotPath();
// Waits (boundedly) until the toolkit has laid out and shown the top-level window, then
// paints it into a PNG file; false when it cannot be painted or written.
bool WriteScreenshot(WindowData* toplevel, const std::string& path);

// A dialog's shown hook: paints the shown dialog into ScreenshotPath() and ends it with
// IDCANCEL; a picture that cannot be painted or written makes the exit status a failure.
void PaintDialogAndEnd(CDialog& dialog);

// Makes the program's exit status a failure (a screenshot that could not be written).
void SetExitFailure();
bool ExitFailure();

}  // namespace netglass::ui
