#pragma once
// A library loaded with dlopen for the life of a test, and its exports looked up by name.
#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace netglass::test {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* path) : m_handle(::dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (m_handle == nullptr)
            throw std::runtime_error(std::string("dlopen: ") + ::dlerror());
    }
    ~SharedLibrary() { ::dlclose(m_handle); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The export of this name as a function of type F, or null when it is not exported.
    template <class F> F* Find(const char* name) const { return reinterpret_cast<F*>(::dlsym(m_handle, name)); }
    template <class F> F* Get(const char* name) const
    {
        F* f = Find<F>(name);
        if (f == nullptr)
            throw std::runtime_error(std::string("missing export ") + name);
        return f;
    }

private:
    void* m_handle;
};

}  // namespace netglass::test
