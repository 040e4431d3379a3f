#pragma once
// One loaded extension: its library, its three entry points and the name under which the
// host serves it ("/NAME.dll").
#include "isapi/HttpExt.h"

#include <memory>
#include <string>
#include <string_view>

namespace netglass::webhost {

class Extension {
public:
    // Loads the library and asks for its version; null with a message in `error` when the
    // library cannot be loaded, lacks an entry point or refuses to start.
    [[nodiscard]] static std::unique_ptr<Extension> Load(const std::string& path, std::string& error);

    // Calls TerminateExtension and unloads the library.
    ~Extension();
    Extension(const Extension&) = delete;
    Extension& operator=(const Extension&) = delete;

    // The file name less a "lib" prefix and the ".so" suffix.
    const std::string& Name() const { return m_name; }
    const std::string& Description() const { return m_description; }
    // Whether a URL path "/NAME.dll" names this extension (compared without case).
    bool Serves(std::string_view path) const;

    DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB) const { return m_proc(pECB); }

private:
    Extension() = default;

    void* m_library = nullptr;
    PFN_HTTPEXTENSIONPROC m_proc = nullptr;
    PFN_TERMINATEEXTENSION m_terminate = nullptr;
    std::string m_name;
    std::string m_description;
};

// The name an extension file is served under: "lib" and ".so" taken off the file name.
std::string ExtensionName(std::string_view path);

}  // namespace netglass::webhost
