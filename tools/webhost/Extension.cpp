#include "Extension.h"

#include <cstring>
#include <dlfcn.h>
#include <strings.h>

namespace netglass::webhost {

std::string ExtensionName(std::string_view path)
{
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 3 && name.substr(0, 3) == "lib")
        name.remove_prefix(3);
    if (name.size() > 3 && name.substr(name.size() - 3) == ".so")
        name.remove_suffix(3);
    return std::string(name);
}

std::unique_ptr<Extension> Extension::Load(const std::string& path, std::string& error)
{
    std::unique_ptr<Extension> ext(new Extension());
    ext->m_name = ExtensionName(path);
    // The library stays mapped until the process ends: what it and the libraries it pulled in
    // keep for the life of the process (the font configuration's caches, say) stays theirs,
    // instead of becoming unreachable memory when the host stops. Its static objects are
    // destroyed at exit.
    ext->m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (ext->m_library == nullptr) {
        const char* why = dlerror();
        error = path + ": " + (why != nullptr ? why : "cannot be loaded");
        return nullptr;
    }
    auto version = reinterpret_cast<PFN_GETEXTENSIONVERSION>(dlsym(ext->m_library, "GetExtensionVersion"));
    ext->m_proc = reinterpret_cast<PFN_HTTPEXTENSIONPROC>(dlsym(ext->m_library, "HttpExtensionProc"));
    auto terminate = reinterpret_cast<PFN_TERMINATEEXTENSION>(dlsym(ext->m_library, "TerminateExtension"));
    if (version == nullptr || ext->m_proc == nullptr || terminate == nullptr) {
        error = path + ": not an extension (GetExtensionVersion, HttpExtensionProc and "
                       "TerminateExtension must all be exported)";
        return nullptr;
    }
    HSE_VERSION_INFO info;
    std::memset(&info, 0, sizeof info);
    if (!version(&info)) {
        error = path + ": GetExtensionVersion failed";
        return nullptr;
    }
    info.lpszExtensionDesc[HSE_MAX_EXT_DLL_NAME_LEN - 1] = '\0';
    ext->m_description = info.lpszExtensionDesc;
    // Only a started extension is terminated.
    ext->m_terminate = terminate;
    return ext;
}

Extension::~Extension()
{
    if (m_terminate != nullptr)
        m_terminate(HSE_TERM_MUST_UNLOAD);
    if (m_library != nullptr)
        dlclose(m_library);
}

bool Extension::Serves(std::string_view path) const
{
    const std::string expected = "/" + m_name + ".dll";
    return path.size() == expected.size() && strncasecmp(path.data(), expected.data(), path.size()) == 0;
}

}  // namespace netglass::webhost
