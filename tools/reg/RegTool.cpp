// reg: looks at and edits the registry store.
//
//   reg query KEY [/v NAME]
//   reg add KEY [/v NAME] [/t TYPE] [/d DATA]
//   reg delete KEY [/v NAME]
//   reg export KEY FILE
//   reg import FILE
//   reg --help
//
// KEY is a root's name (HKEY_LOCAL_MACHINE or HKLM, ...) and a path below it. /v "" names the
// default value. A REG_DWORD or REG_QWORD number is decimal (0, or digits that do not start
// with 0) or hexadecimal after 0x or 0X, within the type's range. Exit status 0 on success, 1 on
// failure, 2 for bad usage.
#include "core/FileDescriptor.h"
#include "core/HexDigit.h"
#include "registry/Registry.h"
#include "registry/RegistryStore.h"
#include "tools/reg/RegTree.h"
#include "tools/reg/RegeditFormat.h"
#include "tools/reg/ReplaceFile.h"
#include "tools/reg/RootKeys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using netglass::registry::Store;
using regtool::KeyPath;
using regtool::OpenKey;
using regtool::RegValue;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The most an import reads: many times the text of the largest trees a registry holds (a
// million values of a few dozen bytes each make some 60 MB), and still what the import can
// hold in memory with the keys and values read from it.
constexpr std::size_t kMostImportBytes = std::size_t{256} << 20;
constexpr const char* kMostImportText = "256 MiB";

void PrintUsage(std::ostream& to)
{
    to << "usage: reg query KEY [/v NAME]\n"
          "       reg add KEY [/v NAME] [/t TYPE] [/d DATA]\n"
          "       reg delete KEY [/v NAME]\n"
          "       reg export KEY FILE\n"
          "       reg import FILE\n"
          "       reg --help\n";
}

int Usage()
{
    PrintUsage(std::cerr);
    return kUsage;
}

int Fail(const std::string& what)
{
    std::cerr << "reg: " << what << "\n";
    return kFailed;
}

std::string ErrorText(LONG rc)
{
    switch (rc) {
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_BAD_PATHNAME: return "bad key path";
    case ERROR_INVALID_PARAMETER: return "invalid name";
    case ERROR_CANTOPEN: return "the registry store cannot be opened";
    case ERROR_CANTREAD: return "the registry store cannot be read (an input or output error)";
    case ERROR_CANTWRITE: return "the registry store cannot be written (an input or output error)";
    case ERROR_SHARING_VIOLATION: return "another process held the registry store past the wait";
    case ERROR_BADDB: return "the registry store is damaged";
    case ERROR_DISK_FULL: return "the disk of the registry store is full";
    case ERROR_FILE_TOO_LARGE: return "the registry store would grow past the file-size limit";
    case ERROR_NOT_REGISTRY_FILE: return "the file is not a registry store";
    case ERROR_KEY_DELETED: return "the key was deleted meanwhile";
    case ERROR_OUTOFMEMORY: return "out of memory";
    case ERROR_INVALID_HANDLE: return "the key is not open";
    case ERROR_MORE_DATA: return "a name or value is longer than the buffer for it";
    default: return "error " + std::to_string(rc);
    }
}

// The options after the key: /v NAME, /t TYPE, /d DATA, each at most once.
struct Options {
    std::optional<std::string> value;
    std::optional<std::string> type;
    std::optional<std::string> data;
};

bool ParseOptions(int argc, char** argv, int first, Options& options, bool allowTypeAndData)
{
    for (int i = first; i < argc; i += 2) {
        if (i + 1 >= argc)
            return false;
        std::optional<std::string>* slot = nullptr;
        if (std::strcmp(argv[i], "/v") == 0)
            slot = &options.value;
        else if (allowTypeAndData && std::strcmp(argv[i], "/t") == 0)
            slot = &options.type;
        else if (allowTypeAndData && std::strcmp(argv[i], "/d") == 0)
            slot = &options.data;
        if (slot == nullptr || slot->has_value())
            return false;
        *slot = argv[i + 1];
    }
    return true;
}

const std::map<std::string, DWORD>& TypeNames()
{
    static const std::map<std::string, DWORD> names = {
        {"REG_NONE", REG_NONE},     {"REG_SZ", REG_SZ},       {"REG_EXPAND_SZ", REG_EXPAND_SZ},
        {"REG_BINARY", REG_BINARY}, {"REG_DWORD", REG_DWORD}, {"REG_MULTI_SZ", REG_MULTI_SZ},
        {"REG_QWORD", REG_QWORD},
    };
    return names;
}

std::string TypeName(DWORD type)
{
    for (const auto& [name, code] : TypeNames())
        if (code == type)
            return name;
    return "REG_0x" + [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(type));
        return std::string(hex);
    }();
}

std::uint64_t LittleEndian(const std::string& bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string DataText(const RegValue& v)
{
    char number[32];
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ))
        return v.bytes.substr(0, v.bytes.find('\0'));  // up to the terminating zero
    if (v.type == REG_DWORD && v.bytes.size() == 4) {
        std::snprintf(number, sizeof number, "0x%x", static_cast<unsigned>(LittleEndian(v.bytes)));
        return number;
    }
    if (v.type == REG_QWORD && v.bytes.size() == 8) {
        std::snprintf(number, sizeof number, "0x%llx", static_cast<unsigned long long>(LittleEndian(v.bytes)));
        return number;
    }
    if (v.type == REG_MULTI_SZ) {
        std::string out;
        std::size_t pos = 0;
        while (pos < v.bytes.size() && v.bytes[pos] != '\0') {
            const std::string item(v.bytes.c_str() + pos);
            if (!out.empty())
                out += "\\0";
            out += item;
            pos += item.size() + 1;
        }
        return out;
    }
    std::string out;
    for (char c : v.bytes) {
        std::snprintf(number, sizeof number, "%02X", static_cast<unsigned char>(c));
        out += number;
    }
    return out;
}

void PrintValue(const RegValue& v)
{
    std::cout << "    " << (v.name.empty() ? "(Default)" : v.name) << "    " << TypeName(v.type) << "    "
              << DataText(v) << "\n";
}

// What a reader says where there is no store: it makes none, since a mistyped name would
// otherwise leave an empty store behind that every later command took for the real one.
std::string NoStore() { return "there is no registry store at " + Store::CurrentPath(); }

int Query(const KeyPath& path, const Options& options)
{
    std::vector<RegValue> values;
    std::vector<std::string> subkeys;
    if (const LONG rc = regtool::ReadKey(path, values, subkeys); rc != ERROR_SUCCESS)
        return Fail(rc == regtool::kNoStore ? NoStore() : regtool::FullPath(path) + ": " + ErrorText(rc));
    if (options.value) {
        for (const auto& v : values)
            if (v.name.size() == options.value->size() &&
                strncasecmp(v.name.c_str(), options.value->c_str(), v.name.size()) == 0) {
                std::cout << regtool::FullPath(path) << "\n";
                PrintValue(v);
                return 0;
            }
        return Fail(regtool::FullPath(path) + ": value " + *options.value + " not found");
    }
    std::cout << regtool::FullPath(path) << "\n";
    for (const auto& v : values)
        PrintValue(v);
    for (const auto& name : subkeys)
        std::cout << "\n" << regtool::FullPath(path) << "\\" << name << "\n";
    return 0;
}

// The number a /d DATA of a number type gives: decimal digits, without a leading 0 (which C
// would read as octal) unless it is 0 itself, or 0x or 0X and at least one hexadecimal digit;
// no sign, no blank. Nothing for anything else and for a number above `limit`.
std::optional<std::uint64_t> ReadNumber(std::string_view data, std::uint64_t limit)
{
    int base = 10;
    if (data.size() >= 2 && data[0] == '0' && (data[1] == 'x' || data[1] == 'X')) {
        base = 16;
        data.remove_prefix(2);
    } else if (data.size() > 1 && data[0] == '0') {
        return std::nullopt;
    }
    // from_chars takes neither a sign other than '-' nor a blank, and the first check refuses '-'.
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), number, base);
    if (data.empty() || data[0] == '-' || error != std::errc() || end != data.data() + data.size() || number > limit)
        return std::nullopt;
    return number;
}

// The bytes that /t TYPE /d DATA stand for; an error text when DATA does not suit TYPE.
std::string MakeData(const std::string& typeName, const std::string& data, RegValue& v)
{
    const auto found = TypeNames().find(typeName);
    if (found == TypeNames().end())
        return "unknown type " + typeName;
    v.type = found->second;
    if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
        v.bytes = data + '\0';
        return {};
    }
    if (v.type == REG_MULTI_SZ) {
        // Items are separated by the two characters \0.
        std::string items = data;
        v.bytes.clear();
        for (std::size_t cut; (cut = items.find("\\0")) != std::string::npos; items.erase(0, cut + 2))
            v.bytes += items.substr(0, cut) + '\0';
        v.bytes += items + '\0';
        v.bytes += '\0';
        return {};
    }
    if (v.type == REG_DWORD || v.type == REG_QWORD) {
        const std::uint64_t limit = v.type == REG_DWORD ? 0xFFFFFFFFull : ~0ull;
        const auto number = ReadNumber(data, limit);
        if (!number)
            return "data " + data + " is no number for " + typeName +
                   ": decimal digits without a sign or a leading 0, or 0x and hexadecimal digits, up to " +
                   std::to_string(limit);
        const std::size_t size = v.type == REG_DWORD ? 4 : 8;
        v.bytes.assign(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            v.bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
        return {};
    }
    // REG_BINARY and REG_NONE: pairs of hexadecimal digits.
    if (data.size() % 2 != 0)
        return "binary data needs pairs of hexadecimal digits";
    v.bytes.clear();
    for (std::size_t i = 0; i < data.size(); i += 2) {
        const int high = netglass::HexDigitValue(data[i]);
        const int low = netglass::HexDigitValue(data[i + 1]);
        if (high < 0 || low < 0)
            return "binary data needs pairs of hexadecimal digits";
        v.bytes += static_cast<char>(high * 16 + low);
    }
    return {};
}

// Runs `body` (registry calls, returning the first one's failure) as one transaction of the
// store the environment names: all of its changes are made, or, when it fails, none. A store is
// made where there is none only for `opening` kMayCreate; else the result there is
// regtool::kNoStore.
template <class F> LONG AllOrNothing(Store::Opening opening, F&& body)
{
    LONG rc = ERROR_SUCCESS;
    const auto store = Store::Current(rc, opening);
    if (!store)
        return rc == ERROR_FILE_NOT_FOUND && opening == Store::Opening::kExisting ? regtool::kNoStore : rc;
    return store->Write(body);
}

// What keeps a key path from being made as its names: a name that an export could not write (a
// line break in it, say). Empty when nothing does; a path may end in one separator.
std::string PathFault(const KeyPath& path)
{
    std::string_view names = path.subKey;
    if (!names.empty() && names.back() == '\\')
        names.remove_suffix(1);
    KeyPath above{path.root, path.rootName, {}};
    for (std::size_t at = 0; !names.empty() && at <= names.size();) {
        const std::size_t cut = std::min(names.find('\\', at), names.size());
        const std::string_view name = names.substr(at, cut - at);
        if (const char* why = regtool::KeyNameFault(name))
            return regtool::FullPath(above) + ": the key name " + regtool::ShownName(name) + " " + why;
        above.subKey = std::string(names.substr(0, cut));
        at = cut + 1;
    }
    return {};
}

int Add(const KeyPath& path, const Options& options)
{
    RegValue v;
    if (!options.value && (options.type || options.data))
        return Fail("/t and /d need /v");
    // Every name is looked at before anything is made: a key or value the tool cannot export
    // would make every later export of a key above it fail.
    if (const std::string fault = PathFault(path); !fault.empty())
        return Fail(fault + "; nothing was added");
    if (options.value) {
        v.name = *options.value;
        if (const char* why = regtool::ValueNameFault(v.name))
            return Fail(regtool::FullPath(path) + ": the value name " + regtool::ShownName(v.name) + " " + why +
                        "; nothing was added");
        if (const std::string error = MakeData(options.type.value_or("REG_SZ"), options.data.value_or(""), v);
            !error.empty())
            return Fail(error);
    }
    // The key and its value in one transaction: a value the store refuses leaves no key behind.
    const LONG rc = AllOrNothing(Store::Opening::kMayCreate, [&]() -> LONG {
        OpenKey key;
        if (const LONG made = RegCreateKeyExA(path.root, path.subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                              key.Out(), nullptr);
            made != ERROR_SUCCESS || !options.value)
            return made;
        return RegSetValueExA(key.Get(), v.name.c_str(), 0, v.type, reinterpret_cast<const BYTE*>(v.bytes.data()),
                              static_cast<DWORD>(v.bytes.size()));
    });
    if (rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + ": " + ErrorText(rc));
    return 0;
}

int Delete(const KeyPath& path, const Options& options)
{
    if (!options.value && path.subKey.find_first_not_of('\\') == std::string::npos)
        return Fail("a root key cannot be deleted");
    // The key is opened, its tree walked and deleted in one write transaction, so that what
    // the message says is what the store held: no other process changes it in between.
    std::string part;  // what failed below the key, when something did
    const LONG rc = AllOrNothing(Store::Opening::kExisting, [&]() -> LONG {
        part.clear();
        OpenKey key;
        if (const LONG opened = RegOpenKeyExA(path.root, path.subKey.c_str(), 0, KEY_ALL_ACCESS, key.Out());
            opened != ERROR_SUCCESS)
            return opened;
        if (options.value) {
            part = ": value " + *options.value;
            return RegDeleteValueA(key.Get(), options.value->c_str());
        }
        if (const LONG below = regtool::DeleteSubkeys(key.Get()); below != ERROR_SUCCESS) {
            part = ": a key below it";
            return below;
        }
        return RegDeleteKeyA(path.root, path.subKey.c_str());
    });
    if (rc == regtool::kNoStore)
        return Fail(NoStore() + "; nothing was deleted");
    if (rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + part + ": " + ErrorText(rc) + "; nothing was deleted");
    return 0;
}

int Export(const KeyPath& path, const char* file)
{
    std::string text;
    std::string fault;
    const LONG rc = regtool::ExportKey(path, text, fault);
    if (rc == regtool::kNoStore)
        return Fail(NoStore() + "; nothing was exported");
    if (rc == regtool::kTooDeep)
        return Fail(regtool::FullPath(path) + ": a key below it lies deeper than " + std::to_string(kMaxKeyDepth) +
                    " levels below its root, which no registry takes; nothing was exported");
    if (rc == regtool::kUnfitName)
        return Fail(fault + ", which a REGEDIT4 file cannot carry; nothing was exported");
    if (rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + ": " + ErrorText(rc) + "; nothing was exported");
    const regtool::Written written = regtool::ReplaceFile(file, text, Store::CurrentFiles());
    if (written.failure.empty())
        return 0;
    if (written.inPlace)
        return Fail(std::string(file) + ": cannot be written (" + written.failure + ")");
    return Fail(std::string(file) + ": cannot be written (" + written.failure + "); nothing was written");
}

// Reads the text of an import piece by piece into `reader`: its first line is looked at as soon
// as it is there, so that what is not a REGEDIT4 text (a device that never ends among them) is
// refused before the rest is read, and no more than kMostImportBytes are read. Only the piece
// being read and the line it ends inside are held of the text. An empty text when the whole file
// was read, else what is wrong.
std::string ReadImport(const char* file, regtool::RegeditReader& reader)
{
    const netglass::FileDescriptor in(::open(file, O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (in.Get() < 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    const std::string tooLong = std::string("longer than ") + kMostImportText + ", more than an import takes";
    struct stat info {};
    // A file that says how long it is is refused once its header is found, before it is read on.
    bool sizeLooked = !(::fstat(in.Get(), &info) == 0 && S_ISREG(info.st_mode));
    constexpr std::size_t kRead = std::size_t{1} << 20;
    std::string piece(kRead, '\0');
    std::size_t total = 0;
    while (true) {
        ssize_t got = 0;
        do
            got = ::read(in.Get(), piece.data(), kRead);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return std::string("cannot be read (") + std::strerror(errno) + ")";
        if (got == 0)
            return reader.End();
        total += static_cast<std::size_t>(got);
        if (std::string error = reader.Feed(std::string_view(piece.data(), static_cast<std::size_t>(got)));
            !error.empty())
            return error;
        if (!sizeLooked && reader.HeaderFound()) {
            if (static_cast<std::uint64_t>(info.st_size) > kMostImportBytes)
                return tooLong;
            sizeLooked = true;
        }
        if (total > kMostImportBytes)
            return tooLong;
    }
}

int Import(const char* file)
{
    // The whole file is read and checked before the first key is written, so that a file
    // the store would refuse leaves nothing of itself behind.
    regtool::PackedSections sections;
    regtool::RegeditReader reader(sections);
    if (const std::string failure = ReadImport(file, reader); !failure.empty())
        return Fail(std::string(file) + ": " + failure + "; nothing was imported");
    // One transaction: a store that fails part way (another process holding it past the wait,
    // say) leaves nothing of the file behind.
    regtool::ImportFault fault;
    const LONG rc = regtool::ImportSections(sections, fault);
    if (rc == ERROR_SUCCESS)
        return 0;
    const std::string where = fault.line == 0 ? std::string()
                                              : "line " + std::to_string(fault.line) + ": " + fault.what + ": ";
    return Fail(std::string(file) + ": " + where + ErrorText(rc) + "; nothing was imported");
}

int Run(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(std::cout);
        return 0;
    }
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    // A command the tool lacks (a mistyped option among them) is a usage error before its key
    // is read.
    if (command != "query" && command != "add" && command != "delete" && command != "export" && command != "import")
        return Usage();
    if (command == "import")
        return argc == 3 ? Import(argv[2]) : Usage();
    const auto path = regtool::ParseKeyPath(argv[2]);
    if (!path)
        return Fail(std::string(argv[2]) + ": unknown root key");
    if (command == "export")
        return argc == 4 ? Export(*path, argv[3]) : Usage();
    Options options;
    if (command == "query")
        return ParseOptions(argc, argv, 3, options, false) ? Query(*path, options) : Usage();
    if (command == "add")
        return ParseOptions(argc, argv, 3, options, true) ? Add(*path, options) : Usage();
    if (command == "delete")
        return ParseOptions(argc, argv, 3, options, false) ? Delete(*path, options) : Usage();
    return Usage();
}

}  // namespace

int main(int argc, char** argv)
{
    // A write past the file-size limit is a failure the tool reports, with the file it would
    // have replaced left as it was and nothing of its own behind, not a signal that ends it
    // half way.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
