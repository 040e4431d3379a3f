// reg add, import and delete run as a user runs them, over stores in temporary folders: what
// they refuse, and that what they refuse leaves nothing behind.
#include "registry/TempStore.h"
#include "support/ToolRun.h"
#include "tools/reg/RegeditFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using netglass::test::RunTool;
using netglass::test::ShellQuoted;
using netglass::test::TempStore;
using netglass::test::ToolRun;

// Runs reg with `args`, its standard error joined to its output.
ToolRun Reg(const std::vector<std::string>& args) { return RunTool(NETGLASS_REG_PATH, args, true); }

// Runs `script` with /bin/sh as a user types it at a shell, $REG naming the tool, its standard
// error joined to its output.
ToolRun Sh(const std::string& script)
{
    return RunTool("/bin/sh", {"-c", "REG=" + ShellQuoted(NETGLASS_REG_PATH) + "; " + script}, true);
}

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// The names of the files in the store's folder.
std::vector<std::string> FilesIn(const TempStore& store)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(store.Folder()))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(RegAddImport, AddRefusesANameAnExportCannotCarryAndLeavesNothingOfAFailedAdd)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
        const char* madeKey;  // a key the add makes, or would make but for the fault
    };
    const std::string longName(16384, 'v');
    const Case cases[] = {
        {"a line feed in a key name",
         {"add", "HKLM\\T\\a\nb"},
         1,
         "reg: HKEY_LOCAL_MACHINE\\T: the key name \"a\\nb\" holds a line break; nothing was added\n",
         "HKLM\\T"},
        // A reader of CR LF files ends the line there.
        {"a carriage return in a key name above another",
         {"add", "HKLM\\T\\a\rb\\c"},
         1,
         "reg: HKEY_LOCAL_MACHINE\\T: the key name \"a\\rb\" holds a line break; nothing was added\n",
         "HKLM\\T"},
        {"a carriage return in a value name",
         {"add", "HKLM\\T", "/v", "a\rb"},
         1,
         "reg: HKEY_LOCAL_MACHINE\\T: the value name \"a\\rb\" holds a line break; nothing was added\n",
         "HKLM\\T"},
        {"a line feed in a value name",
         {"add", "HKLM\\T", "/v", "a\nb", "/d", "x"},
         1,
         "reg: HKEY_LOCAL_MACHINE\\T: the value name \"a\\nb\" holds a line break; nothing was added\n",
         "HKLM\\T"},
        // The keys of the path are not made before the value is refused.
        {"a value name longer than the registry takes, on a new path",
         {"add", "HKLM\\Fresh\\Deep\\Er", "/v", longName, "/d", "x"},
         1,
         "reg: HKEY_LOCAL_MACHINE\\Fresh\\Deep\\Er: the value name \"" + longName +
             "\" is longer than 16383 bytes; nothing was added\n",
         "HKLM\\Fresh"},
        // Kept: what a line carries as it is, and a path that ends in its separator.
        {"a tab and blanks in names", {"add", "HKLM\\T\\a b", "/v", "tab\there", "/d", "x"}, 0, "", "HKLM\\T\\a b"},
        {"a path with a trailing separator", {"add", "HKLM\\T\\"}, 0, "", "HKLM\\T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        ASSERT_EQ(Reg({"add", "HKLM\\Kept", "/v", "v", "/d", "x"}).status, 0);
        const ToolRun run = Reg(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(Reg({"query", c.madeKey}).status, c.status);
        // Whatever was added, every key can still be exported.
        const ToolRun exported = Reg({"export", "HKLM", (store.Folder() / "all.reg").string()});
        EXPECT_EQ(exported.status, 0) << exported.out;
    }
}

TEST(RegAddImport, AnImportThatEndsInsideALineIsRefusedWhole)
{
    const std::string head = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\C]\n\"k\"=\"kept\"\n";  // the value line is line 5
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::string out;    // after "reg: FILE: "
        std::string value;  // `reg query HKLM\C /v n` when imported
    };
    const std::string millionBytes = [] {
        std::string list = "hex:";
        for (int i = 0; i < 1000000; ++i)
            list += std::string(i % 25 == 24 ? "5a,\\\n  " : "5a,");
        return list + "5a";
    }();
    std::string hex5a;
    for (int i = 0; i < 1000001; ++i)
        hex5a += "5A";
    const Case cases[] = {
        {"a number cut short", head + "\"n\"=dword:0000", 1,
         "line 5: the text ends inside the line, with no line break after it; nothing was imported\n", ""},
        {"a byte list cut short", head + "\"n\"=hex:01,02", 1,
         "line 5: the text ends inside the line, with no line break after it; nothing was imported\n", ""},
        {"a byte list cut short on its continuation", head + "\"n\"=hex:01,\\\n  02", 1,
         "line 6: the text ends inside the line, with no line break after it; nothing was imported\n", ""},
        {"a key line cut at its end", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\C]", 1,
         "line 3: the text ends inside the line, with no line break after it; nothing was imported\n", ""},
        {"a CR LF text cut between the two", head + "\"n\"=dword:00000001\r", 1,
         "line 5: the text ends inside the line, with no line break after it; nothing was imported\n", ""},
        // Kept: a byte list that goes on past the end, a whole last line, and what a last line
        // without a line break that carries nothing leaves.
        {"a byte list that continues past the end", head + "\"n\"=hex:01,\\\n", 1,
         "line 5: the byte list continues past the end of the file; nothing was imported\n", ""},
        {"whole", head + "\"n\"=dword:00000001\n", 0, "", "    n    REG_DWORD    0x1\n"},
        {"whole, with CR LF line ends", head + "\"n\"=dword:00000002\r\n", 0, "", "    n    REG_DWORD    0x2\n"},
        {"a last comment without a line break", head + "\"n\"=dword:3\n; the end", 0, "",
         "    n    REG_DWORD    0x3\n"},
        // Read in pieces of a megabyte: lines that run across the pieces' ends.
        {"a byte list of a million bytes on 40,000 lines", head + "\"n\"=" + millionBytes + "\n", 0, "",
         "    n    REG_BINARY    " + hex5a + "\n"},
        {"a text of three million bytes on one line", head + "\"n\"=\"" + std::string(3000000, 'x') + "\"\n", 0, "",
         "    n    REG_SZ    " + std::string(3000000, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        const auto file = (store.Folder() / "cut.reg").string();
        Write(file, c.text);
        const ToolRun run = Reg({"import", file});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out.empty() ? "" : "reg: " + file + ": " + c.out);
        const ToolRun query = Reg({"query", "HKLM\\C", "/v", "n"});
        if (c.status != 0) {
            EXPECT_EQ(Reg({"query", "HKLM\\C"}).status, 1) << "nothing was imported";
            continue;
        }
        EXPECT_EQ(query.out, "HKEY_LOCAL_MACHINE\\C\n" + c.value);
    }
}

TEST(RegAddImport, DeleteWhereThereIsNoStoreMakesNone)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* out;  // after "reg: there is no registry store at FILE"
    };
    const Case cases[] = {
        {"a key", {"delete", "HKLM\\T"}, "; nothing was deleted\n"},
        {"a value", {"delete", "HKLM\\T", "/v", "v"}, "; nothing was deleted\n"},
        // Kept: the readers, which already made none.
        {"a query", {"query", "HKLM\\T"}, "\n"},
        {"an export", {"export", "HKLM\\T", "/dev/null"}, "; nothing was exported\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;  // names a file that is not there, as a mistyped name does
        const ToolRun run = Reg(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "reg: there is no registry store at " + store.File() + c.out);
        EXPECT_EQ(FilesIn(store), std::vector<std::string>{});
    }
}

TEST(RegAddImport, AWritePastTheFileSizeLimitSaysSoAndLeavesNothing)
{
    struct Case {
        const char* name;
        const char* limit;    // the shell's `ulimit -f` for the tool
        const char* command;  // $F names a REGEDIT4 file of 150 values of 1,000 bytes under HKLM\Large
        const char* key;      // the key the command makes
        std::string out;      // after "reg: "
    };
    const Case cases[] = {
        {"an add of a 120 KB value", "64",
         "\"$REG\" add 'HKLM\\Large' /v big /d \"$(head -c 120000 /dev/zero | tr '\\0' x)\"", "HKLM\\Large",
         "HKEY_LOCAL_MACHINE\\Large: the registry store would grow past the file-size limit\n"},
        {"an import of 150 values", "64", "\"$REG\" import \"$F\"", "HKLM\\Large",
         "$F: the registry store would grow past the file-size limit; nothing was imported\n"},
        // Kept: within the limit.
        {"an add within the limit", "unlimited",
         "\"$REG\" add 'HKLM\\Large' /v big /d \"$(head -c 120000 /dev/zero | tr '\\0' x)\"", "HKLM\\Large", ""},
        {"an import within the limit", "unlimited", "\"$REG\" import \"$F\"", "HKLM\\Large", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        ASSERT_EQ(Reg({"add", "HKLM\\Kept", "/v", "v", "/d", "x"}).status, 0);
        const auto file = (store.Folder() / "large.reg").string();
        std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Large]\n";
        for (int i = 0; i < 150; ++i)
            text += "\"v" + std::to_string(i) + "\"=\"" + std::string(1000, 'x') + "\"\n";
        Write(file, text);
        // A user's shell may ignore SIGXFSZ (`trap '' XFSZ`); the tool then sees each write past
        // the limit fail with EFBIG, as it would under its own disposition.
        const ToolRun run = Sh("F=" + ShellQuoted(file) + "; trap '' XFSZ; ulimit -f " + c.limit + "; " + c.command);
        std::string out = c.out.empty() ? "" : "reg: " + c.out;
        if (const auto at = out.find("$F"); at != std::string::npos)
            out.replace(at, 2, file);
        EXPECT_EQ(run.status, c.out.empty() ? 0 : 1);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(Reg({"query", c.key}).status, c.out.empty() ? 0 : 1);
        EXPECT_EQ(Reg({"query", "HKLM\\Kept"}).out, "HKEY_LOCAL_MACHINE\\Kept\n    v    REG_SZ    x\n");
    }
}

// The pieces a text comes in change nothing of what is read from it.
TEST(RegAddImport, AReaderFedInPiecesReadsWhatItReadsOfTheWhole)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"sections, comments and continuations",
         "\xEF\xBB\xBF; before\r\nREGEDIT4\r\n\r\n[HKLM\\A]\r\n\"x\" = dword:2a\r\n[HKEY_CURRENT_USER\\B\\C]\n"
         "\"list\"=hex(7):\\\n  61,00,\\\n  \t00\n; comment,\\\n@=\"q \\\" \\\\\"\n[HKEY_DYN_DATA]\n"},
        {"an error after a continuation", "REGEDIT4\n[HKLM\\A]\n\"b\"=hex:01,\\\n  zz\n"},
        {"a cut last line", "REGEDIT4\n[HKLM\\A]\n\"b\"=hex:01,\\\n  02"},
        {"a list past the end", "REGEDIT4\n[HKLM\\A]\n\"b\"=hex:01,\\\n"},
        {"no header", "; only\nREGEDIT5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const regtool::ParseResult whole = regtool::ParseRegedit(c.text);
        for (std::size_t size = 1; size <= 7; ++size) {
            SCOPED_TRACE("pieces of " + std::to_string(size));
            struct Collected : regtool::RegeditSink {
                std::string seen;
                void Key(HKEY root, std::string_view subKey, std::size_t line) override
                {
                    seen += "[" + std::to_string(reinterpret_cast<std::uintptr_t>(root)) + " " + std::string(subKey) +
                            " " + std::to_string(line) + "]";
                }
                void Value(const regtool::RegValue& v) override
                {
                    seen += v.name + "=" + std::to_string(v.type) + ":" + v.bytes + "@" + std::to_string(v.line) + ";";
                }
            } sink;
            regtool::RegeditReader reader(sink);
            std::string error;
            for (std::size_t at = 0; at < c.text.size() && error.empty(); at += size)
                error = reader.Feed(std::string_view(c.text).substr(at, size));
            if (error.empty())
                error = reader.End();
            EXPECT_EQ(error, whole.error);
            if (!error.empty())
                continue;
            std::string expected;
            for (const auto& section : whole.sections) {
                expected += "[" + std::to_string(reinterpret_cast<std::uintptr_t>(section.root)) + " " +
                            section.subKey + " " + std::to_string(section.line) + "]";
                for (const auto& v : section.values)
                    expected += v.name + "=" + std::to_string(v.type) + ":" + v.bytes + "@" + std::to_string(v.line) +
                                ";";
            }
            EXPECT_EQ(sink.seen, expected);
        }
    }
}

}  // namespace
