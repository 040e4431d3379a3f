// The cost of exporting a registry subtree as REGEDIT4 text, as `reg export` makes it (one read
// transaction over the whole walk): one key with N values, a flat tree (one key with N
// subkeys) and chains as deep as the registry allows (N keys in chains of 500 levels). Each
// should grow linearly with N.
#include "registry/Registry.h"
#include "registry/RegistryStore.h"
#include "tools/reg/RegTree.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kChainDepth = 500;

// One store per shape and size, made once and removed when the program ends.
class Stores {
public:
    ~Stores()
    {
        std::error_code ignored;
        for (const auto& [name, folder] : m_folders)
            std::filesystem::remove_all(folder, ignored);
    }
    // Names the store for `name` in NETGLASS_REGISTRY; true when it was made just now.
    bool Use(const std::string& name)
    {
        auto found = m_folders.find(name);
        const bool made = found == m_folders.end();
        if (made) {
            std::string pattern = (std::filesystem::temp_directory_path() / "ngregbench.XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                std::abort();
            found = m_folders.emplace(name, pattern).first;
        }
        ::setenv("NETGLASS_REGISTRY", (found->second / "registry.sqlite3").c_str(), 1);
        return made;
    }

private:
    std::map<std::string, std::filesystem::path> m_folders;
};

Stores& AllStores()
{
    static Stores stores;
    return stores;
}

// Runs the registry calls of `body` in one transaction, which makes a large store in seconds
// instead of a commit per call.
template <class F> void InOneWrite(F&& body)
{
    LONG rc = ERROR_SUCCESS;
    const auto store = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kMayCreate);
    if (!store || store->Write([&]() -> LONG { return body() ? ERROR_SUCCESS : ERROR_CANTWRITE; }) != ERROR_SUCCESS)
        std::abort();
}

bool SetText(HKEY key, const std::string& name)
{
    const char data[] = "value";
    return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data) ==
           ERROR_SUCCESS;
}

// Makes the key at `path` with one value.
bool Make(const std::string& path)
{
    regtool::OpenKey key;
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(),
                           nullptr) == ERROR_SUCCESS &&
           SetText(key.Get(), "v");
}

void MakeValues(int values)
{
    InOneWrite([&] {
        regtool::OpenKey key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Tree", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr) !=
            ERROR_SUCCESS)
            return false;
        for (int i = 0; i < values; ++i)
            if (!SetText(key.Get(), "V" + std::to_string(10000000 + i)))
                return false;
        return true;
    });
}

void MakeFlat(int keys)
{
    InOneWrite([&] {
        for (int i = 0; i < keys; ++i)
            if (!Make("Tree\\K" + std::to_string(10000000 + i)))
                return false;
        return true;
    });
}

void MakeChains(int keys)
{
    InOneWrite([&] {
        for (int made = 0, chain = 0; made < keys; ++chain) {
            std::string path = "Tree\\C" + std::to_string(chain);
            for (int level = 1; level < kChainDepth && made + level < keys; ++level)
                path += "\\L" + std::to_string(level);
            if (!Make(path))
                return false;
            made += std::min(kChainDepth, keys - made);
        }
        return true;
    });
}

void Export(benchmark::State& state, const char* shape, void (*make)(int))
{
    const int count = static_cast<int>(state.range(0));
    if (AllStores().Use(std::string(shape) + std::to_string(count)))
        make(count);
    const regtool::KeyPath tree{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Tree"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        std::string fault;
        if (const LONG rc = regtool::ExportKey(tree, text, fault); rc != ERROR_SUCCESS) {
            state.SkipWithError(("the export failed: " + std::to_string(rc)).c_str());
            return;
        }
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["text_bytes"] = static_cast<double>(bytes);
}

void BM_ExportValues(benchmark::State& state) { Export(state, "values", MakeValues); }
void BM_ExportFlatTree(benchmark::State& state) { Export(state, "flat", MakeFlat); }
void BM_ExportChains(benchmark::State& state) { Export(state, "chains", MakeChains); }

BENCHMARK(BM_ExportValues)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ExportFlatTree)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ExportChains)->RangeMultiplier(10)->Range(10000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
