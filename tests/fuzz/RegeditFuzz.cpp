// REGEDIT4 texts, read and imported as `reg import` reads and imports them, into a registry
// store in a temporary folder. The look at a text's first lines that an import makes as the
// text comes in agrees with the reader of the whole text, at every point where the text might
// have stopped coming. What reads is written back section by section and must read as the same
// sections. What is imported is exported from all six roots as `reg export` exports them, which
// must take every name a text that reads can hold; that is imported into an emptied store and
// exported again, and both exports must be the same text.
#include "fuzz/FuzzExpect.h"
#include "registry/RegistryStore.h"
#include "registry/TempStore.h"
#include "tools/reg/RegTree.h"
#include "tools/reg/RegeditFormat.h"
#include "tools/reg/RootKeys.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using netglass::fuzz::Expect;
using regtool::HeaderScan;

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

// The first lines as an import sees them while the text comes in: a text that stops anywhere
// is refused only where the whole text is, on the same line, and a text that reads is never
// refused part way.
void CheckHeaderScan(std::string_view text, const regtool::ParseResult& parsed)
{
    const HeaderScan whole = regtool::ScanHeader(text, true);
    Expect(whole.state != HeaderScan::kUndecided);
    if (whole.state == HeaderScan::kMissing) {
        Expect(parsed.error == "line " + std::to_string(whole.lines) + ": " + whole.error);
    } else if (!parsed.error.empty()) {
        // What is wrong lies after the header.
        Expect(std::strtoull(parsed.error.c_str() + 5, nullptr, 10) > whole.lines);
    }
    // Every cut within the first bytes, where the header lies, and a few beyond.
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 0; cut <= std::min<std::size_t>(text.size(), 64); ++cut)
        cuts.push_back(cut);
    cuts.push_back(text.size() / 2);
    cuts.push_back(text.empty() ? 0 : text.size() - 1);
    for (const std::size_t cut : cuts) {
        const HeaderScan part = regtool::ScanHeader(text.substr(0, cut), false);
        if (part.state == HeaderScan::kMissing)
            Expect(whole.state == HeaderScan::kMissing && whole.lines == part.lines);
        if (part.state == HeaderScan::kFound)
            Expect(whole.state == HeaderScan::kFound && whole.end == part.end);
    }
}

// Every root's keys and values gone, in one transaction (which makes the store when there is
// none yet).
void EmptyStore()
{
    LONG rc = ERROR_SUCCESS;
    const auto store = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kMayCreate);
    Expect(store != nullptr);
    Expect(store->Write([]() -> LONG {
        for (const char* name : kRootNames) {
            const HKEY root = regtool::ParseKeyPath(name)->root;
            if (const LONG rc = regtool::DeleteSubkeys(root); rc != ERROR_SUCCESS)
                return rc;
            std::vector<regtool::RegValue> values;
            if (const LONG rc = regtool::ReadValues(root, values); rc != ERROR_SUCCESS)
                return rc;
            for (const regtool::RegValue& v : values)
                if (const LONG rc = RegDeleteValueA(root, v.name.c_str()); rc != ERROR_SUCCESS)
                    return rc;
        }
        return ERROR_SUCCESS;
    }) == ERROR_SUCCESS);
}

// Every root exported as the tool exports a key, in one text.
std::string ExportAll()
{
    std::string all = std::string(regtool::kRegeditHeader) + "\n\n";
    for (const char* name : kRootNames) {
        std::string text;
        std::string fault;
        // The fuzzed text is imported through the registry calls, so no tree it makes is too
        // deep to export again, and the reader took no name the export could not write.
        Expect(regtool::ExportKey(*regtool::ParseKeyPath(name), text, fault) == ERROR_SUCCESS);
        all += text.substr(regtool::kRegeditHeader.size() + 2);
    }
    return all;
}

// Feeds the text to a reader in pieces of 1 to 13 bytes, their sizes taken from the text itself,
// so that every line can be cut anywhere; the reader's verdict, "" when the text was whole.
std::string ReadInPieces(std::string_view text, regtool::RegeditSink& sink)
{
    regtool::RegeditReader reader(sink);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t piece = std::min<std::size_t>(text.size() - at,
                                                        1 + static_cast<unsigned char>(text[at]) % 13);
        if (std::string error = reader.Feed(text.substr(at, piece)); !error.empty())
            return error;
        at += piece;
    }
    return reader.End();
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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const regtool::ParseResult parsed = regtool::ParseRegedit(text);
    CheckHeaderScan(text, parsed);
    {
        // Read in pieces, the text is refused where and as it is refused whole.
        regtool::PackedSections ignored;
        Expect(ReadInPieces(text, ignored) == parsed.error);
    }
    if (!parsed.error.empty())
        return 0;

    std::string written = std::string(regtool::kRegeditHeader) + "\n\n";
    for (const regtool::RegSection& section : parsed.sections) {
        std::string rootName;
        for (const char* name : kRootNames)
            if (regtool::ParseKeyPath(name)->root == section.root)
                rootName = name;
        Expect(
            regtool::FormatSection(regtool::FullPath({section.root, rootName, section.subKey}), section.values, written)
                .empty());
    }
    const regtool::ParseResult again = regtool::ParseRegedit(written);
    Expect(again.error.empty() && SameSections(parsed.sections, again.sections));

    // The import takes the text as `reg import` does, in pieces as they come from the file and
    // packed as they are read: the same sections, and what it writes is what the whole text holds.
    regtool::PackedSections packed;
    Expect(ReadInPieces(text, packed).empty());
    EmptyStore();
    regtool::ImportFault fault;
    if (regtool::ImportSections(packed, fault) != ERROR_SUCCESS)
        return 0;  // the store refused a key or value; nothing more to compare
    const std::string exported = ExportAll();
    EmptyStore();
    Expect(regtool::ImportSections(parsed.sections, fault) == ERROR_SUCCESS);
    Expect(ExportAll() == exported);
    const regtool::ParseResult reread = regtool::ParseRegedit(exported);
    Expect(reread.error.empty());
    EmptyStore();
    Expect(regtool::ImportSections(reread.sections, fault) == ERROR_SUCCESS);
    Expect(ExportAll() == exported);
    return 0;
}
