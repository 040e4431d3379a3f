// callexport: loads a shared library and calls one export whose arguments are texts, as an
// installer does, then prints the result and every output buffer.
//
//   callexport [--bool] LIB EXPORT [ARG...]
//   callexport --help
//
// An ARG of exactly "@out" passes a zero-filled output buffer of 1,024 bytes instead of a
// text. The export returns an int, or a one-byte boolean with --bool. At most 8 arguments.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kOutputBufferSize = 1024;
constexpr int kMaxArguments = 8;
constexpr const char* kOutputMarker = "@out";

using P = char*;

// Calls `function` with exactly `args.size()` pointer arguments and result type R.
template <class R> R Call(void* function, std::vector<char*>& a)
{
    switch (a.size()) {
    case 0: return reinterpret_cast<R (*)()>(function)();
    case 1: return reinterpret_cast<R (*)(P)>(function)(a[0]);
    case 2: return reinterpret_cast<R (*)(P, P)>(function)(a[0], a[1]);
    case 3: return reinterpret_cast<R (*)(P, P, P)>(function)(a[0], a[1], a[2]);
    case 4: return reinterpret_cast<R (*)(P, P, P, P)>(function)(a[0], a[1], a[2], a[3]);
    case 5: return reinterpret_cast<R (*)(P, P, P, P, P)>(function)(a[0], a[1], a[2], a[3], a[4]);
    case 6: return reinterpret_cast<R (*)(P, P, P, P, P, P)>(function)(a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7: return reinterpret_cast<R (*)(P, P, P, P, P, P, P)>(function)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    default:
        return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P)>(function)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                         a[7]);
    }
}

constexpr int kExitUsage = 2;

void PrintUsage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: callexport [--bool] LIB EXPORT [ARG...]\n"
                 "       callexport --help\n"
                 "  ARG \"%s\" passes a %zu-byte output buffer; at most %d arguments\n",
                 kOutputMarker, kOutputBufferSize, kMaxArguments);
}

int Usage()
{
    PrintUsage(stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    bool boolResult = false;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    if (first < argc && std::strcmp(argv[first], "--bool") == 0) {
        boolResult = true;
        ++first;
    }
    // Options stand before the library; the export's own arguments may start with '-'.
    if (first < argc && argv[first][0] == '-')
        return Usage();
    if (argc - first < 2 || argc - first - 2 > kMaxArguments)
        return Usage();
    const char* libraryPath = argv[first];
    const char* exportName = argv[first + 1];

    // Texts are passed as the library's own copies of the arguments; outputs get their buffers.
    std::vector<std::vector<char>> storage;
    std::vector<bool> isOutput;
    for (int i = first + 2; i < argc; ++i) {
        const bool output = std::strcmp(argv[i], kOutputMarker) == 0;
        if (output)
            storage.emplace_back(kOutputBufferSize, '\0');
        else
            storage.emplace_back(argv[i], argv[i] + std::strlen(argv[i]) + 1);
        isOutput.push_back(output);
    }
    std::vector<char*> args;
    for (auto& s : storage)
        args.push_back(s.data());

    void* library = ::dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "callexport: %s\n", ::dlerror());
        return 2;
    }
    void* function = ::dlsym(library, exportName);
    if (function == nullptr) {
        std::fprintf(stderr, "callexport: %s has no export %s\n", libraryPath, exportName);
        ::dlclose(library);
        return 2;
    }
    const int result = boolResult ? (Call<bool>(function, args) ? 1 : 0) : Call<int>(function, args);
    std::fflush(stdout);
    std::printf("result: %d\n", result);
    int n = 0;
    for (std::size_t i = 0; i < storage.size(); ++i)
        if (isOutput[i]) {
            // Read no further than the buffer, even when the export left no NUL in it.
            const std::size_t length = ::strnlen(storage[i].data(), kOutputBufferSize);
            std::printf("out%d: %.*s\n", ++n, static_cast<int>(length), storage[i].data());
        }
    std::fflush(stdout);
    ::dlclose(library);
    return 0;
}
