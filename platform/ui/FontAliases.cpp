/*
 * Parses the drawing layer's fontconfig file on the first call and keeps the outcome, success or
 * failure, so later calls do not retry.
 */
#include "ui/FontAliases.h"

#include "gdi/FontFace.h"

#include <fontconfig/fontconfig.h>

namespace netglass::ui {

bool LoadFontAliases()
{
    static const bool loaded = [] {
        FcConfig* config = FcConfigGetCurrent();
        const std::string path = netglass::gdi::FontsConfPath();
        return config != nullptr && !path.empty() &&
               FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse) == FcTrue;
    }();
    return loaded;
}

}  // namespace netglass::ui
