#pragma once
// The face names that dialog templates ask for are the old platform's; the drawing layer's
// fontconfig file maps them to installed faces. The toolkit finds fonts through the same
// fontconfig, so the file is loaded into its configuration too, before the first text.

namespace netglass::ui {

// Adds the drawing layer's face aliases to the process's fontconfig configuration; false
// when the file cannot be read (the faces then fall back to fontconfig's defaults).
bool LoadFontAliases();

}  // namespace netglass::ui
