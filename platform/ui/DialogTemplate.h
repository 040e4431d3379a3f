#pragma once
// Dialog templates as text resources (type "DIALOG", named by the dialog's id). All positions
// and sizes are dialog units. One statement a line; '#' starts a comment line; words are
// separated by blanks; texts stand in double quotes, where \" \\ \n and \t are escapes:
//
//   DIALOGEX 0 0 183 269                        x y width height, first
//   STYLE DS_MODALFRAME WS_POPUP WS_CAPTION     style names, or-ed together ('|' allowed)
//   EXSTYLE WS_EX_APPWINDOW
//   CAPTION "About"
//   FONT 9 "Face Name"                          point size, face
//   DEFPUSHBUTTON "OK" 1 65 245 50 14 WS_TABSTOP   text id x y width height [styles]
//   LTEXT "" 1018 7 7 169 112                   LTEXT, CTEXT, RTEXT, PUSHBUTTON alike
//
// Controls are always visible child windows; an id of -1 marks a control that is never
// looked up.
#include "core/Geometry.h"
#include "core/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netglass::ui {

enum class ControlKind { LeftText, CenterText, RightText, PushButton, DefPushButton };

struct DialogItem {
    ControlKind kind = ControlKind::LeftText;
    std::string text;
    int id = -1;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;  // WS_CHILD, WS_VISIBLE and the kind's own bits included
};

struct DialogTemplate {
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string caption;
    std::string faceName;
    int pointSize = 0;  // 0: no FONT line
    std::vector<DialogItem> items;
};

// Parses a template text. On a malformed text returns nothing and, when error is given,
// sets it to "line N: what is wrong". Coordinates and sizes must lie in 0..32767, ids in
// -1..65535, point sizes in 1..255; DIALOGEX is required and comes first; no statement but a
// control may repeat.
[[nodiscard]] std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error = nullptr);

// The template of dialog resource id in this module, or nothing when it is missing or malformed.
[[nodiscard]] std::optional<DialogTemplate> LoadDialogTemplate(UINT id, std::string* error = nullptr);

}  // namespace netglass::ui
