// REGEDIT4 texts, parsed and imported into a registry store in a temporary folder. What
// parses is written back section by section and must parse to the same sections; what is
// imported is exported from all six roots, imported into an emptied store and exported again,
// and both exports must be the same text.
#include "fuzz/FuzzExpect.h"
#include "registry/TempStore.h"
#include "tools/reg/RegTree.h"
#include "tools/reg/RegeditFormat.h"
#include "tools/reg/RootKeys.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using netglass::fuzz::Expect;

namespace {

const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                                  "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

bool SameSections(const std::vector<regtool::RegSection>& a, const std::vector<regtool::RegSection>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].root != b[i].root || a[i].subKey != b[i].subKey || a[i].values.size() != b[i].values.size())
            return false;
        for (std::size_t k = 0; k < a[i].values.size(); ++k) {
            const regtool::RegValue& x = a[i].values[k];
            const regtool::RegValue& y = b[i].values[k];
            if (x.name != y.name || x.type != y.type || x.bytes != y.bytes)
                return false;
        }
    }
    return true;
}

// Every root's keys and values gone.
void EmptyStore()
{
    for (const char* name : kRootNames) {
        const HKEY root = regtool::ParseKeyPath(name)->root;
        Expect(regtool::DeleteSubkeys(root) == ERROR_SUCCESS);
        std::vector<regtool::RegValue> values;
        Expect(regtool::ReadValues(root, values) == ERROR_SUCCESS);
        for (const regtool::RegValue& v : values)
            Expect(RegDeleteValueA(root, v.name.c_str()) == ERROR_SUCCESS);
    }
}

// Each section's key made from its root and its values set; false when the store refuses one.
bool Import(const std::vector<regtool::RegSection>& sections)
{
    for (const regtool::RegSection& section : sections) {
        regtool::OpenKey key;
        if (RegCreateKeyExA(section.root, section.subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(),
                            nullptr) != ERROR_SUCCESS)
            return false;
        for (const regtool::RegValue& v : section.values) {
            const auto* bytes = reinterpret_cast<const BYTE*>(v.bytes.data());
            if (RegSetValueExA(key.Get(), v.name.c_str(), 0, v.type, bytes, static_cast<DWORD>(v.bytes.size())) !=
                ERROR_SUCCESS)
                return false;
        }
    }
    return true;
}

std::string ExportAll()
{
    std::string text = std::string(regtool::kRegeditHeader) + "\n\n";
    for (const char* name : kRootNames) {
        // The fuzzed text is imported through the registry calls, so no tree it makes is too
        // deep to export again.
        Expect(regtool::ExportTree(regtool::ParseKeyPath(name)->root, name, 0, text) == ERROR_SUCCESS);
    }
    return text;
}

}  // namespace

// The store lives in memory where the machine offers it: every input commits many small
// transactions, and on a busy disk their syncs alone would outlast libFuzzer's time-out.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static netglass::test::TempStore store;
    const regtool::ParseResult parsed = regtool::ParseRegedit(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error.empty())
        return 0;

    std::string written = std::string(regtool::kRegeditHeader) + "\n\n";
    for (const regtool::RegSection& section : parsed.sections) {
        std::string rootName;
        for (const char* name : kRootNames)
            if (regtool::ParseKeyPath(name)->root == section.root)
                rootName = name;
        written += regtool::FormatSection(regtool::FullPath({section.root, rootName, section.subKey}), section.values);
    }
    const regtool::ParseResult again = regtool::ParseRegedit(written);
    Expect(again.error.empty() && SameSections(parsed.sections, again.sections));

    EmptyStore();
    if (!Import(parsed.sections))
        return 0;  // the store refused a key or value; nothing more to compare
    const std::string exported = ExportAll();
    const regtool::ParseResult reread = regtool::ParseRegedit(exported);
    Expect(reread.error.empty());
    EmptyStore();
    Expect(Import(reread.sections));
    Expect(ExportAll() == exported);
    return 0;
}
