// The cost of exporting a registry subtree as REGEDIT4 text, over a flat tree (one key with N
// subkeys) and over chains as deep as the registry allows (N keys in chains of 500 levels).
// Both should grow linearly with N.
#include "registry/Registry.h"
#include "tools/reg/RegTree.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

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

bool Make(const std::string& path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const char data[] = "value";
    RegSetValueExA(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
    RegCloseKey(key);
    return true;
}

void MakeFlat(int keys)
{
    for (int i = 0; i < keys; ++i)
        if (!Make("Tree\\K" + std::to_string(100000 + i)))
            std::abort();
}

void MakeChains(int keys)
{
    for (int made = 0, chain = 0; made < keys; ++chain) {
        std::string path = "Tree\\C" + std::to_string(chain);
        for (int level = 1; level < kChainDepth && made + level < keys; ++level)
            path += "\\L" + std::to_string(level);
        if (!Make(path))
            std::abort();
        made += std::min(kChainDepth, keys - made);
    }
}

void Export(benchmark::State& state, const char* shape, void (*make)(int))
{
    const int keys = static_cast<int>(state.range(0));
    if (AllStores().Use(std::string(shape) + std::to_string(keys)))
        make(keys);
    regtool::OpenKey tree;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Tree", 0, KEY_READ, tree.Out()) != ERROR_SUCCESS) {
        state.SkipWithError("the tree cannot be opened");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        if (!regtool::ExportTree(tree.Get(), "HKEY_LOCAL_MACHINE\\Tree", 1, text)) {
            state.SkipWithError("the tree is deeper than the registry takes");
            return;
        }
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(keys);
    state.SetItemsProcessed(state.iterations() * keys);
    state.counters["text_bytes"] = static_cast<double>(bytes);
}

void BM_ExportFlatTree(benchmark::State& state) { Export(state, "flat", MakeFlat); }
void BM_ExportChains(benchmark::State& state) { Export(state, "chains", MakeChains); }

BENCHMARK(BM_ExportFlatTree)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ExportChains)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
