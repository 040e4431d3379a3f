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
// default value. Exit status 0 on success, 1 on failure, 2 for bad usage.
#include "registry/Registry.h"
#include "registry/RegistryStore.h"
#include "tools/reg/RegTree.h"
#include "tools/reg/RegeditFormat.h"
#include "tools/reg/ReplaceFile.h"
#include "tools/reg/RootKeys.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using regtool::KeyPath;
using regtool::OpenKey;
using regtool::ReadSubkeys;
using regtool::ReadValues;
using regtool::RegValue;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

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
    case ERROR_CANTREAD: return "the registry store cannot be read";
    case ERROR_CANTWRITE:
        return "the registry store cannot be written (another process held it past the wait, or the disk failed)";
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

int Query(const KeyPath& path, const Options& options)
{
    OpenKey key;
    if (const LONG rc = RegOpenKeyExA(path.root, path.subKey.c_str(), 0, KEY_READ, key.Out()); rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + ": " + ErrorText(rc));
    std::vector<RegValue> values;
    std::vector<std::string> subkeys;
    if (const LONG rc = ReadValues(key.Get(), values); rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + ": " + ErrorText(rc));
    if (const LONG rc = ReadSubkeys(key.Get(), subkeys); rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + ": " + ErrorText(rc));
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
        errno = 0;
        char* end = nullptr;
        const unsigned long long number = std::strtoull(data.c_str(), &end, 0);
        const unsigned long long limit = v.type == REG_DWORD ? 0xFFFFFFFFull : ~0ull;
        if (data.empty() || *end != '\0' || errno == ERANGE || number > limit || data[0] == '-')
            return "data " + data + " is no number for " + typeName;
        const std::size_t size = v.type == REG_DWORD ? 4 : 8;
        v.bytes.assign(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            v.bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
        return {};
    }
    // REG_BINARY and REG_NONE: pairs of hexadecimal digits.
    if (data.size() % 2 != 0)
        return "binary data needs pairs of hexadecimal digits";
    v.bytes.clear();
    for (std::size_t i = 0; i < data.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = data.substr(i, 2);
        const long byte = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(pair[0])))
            return "binary data needs pairs of hexadecimal digits";
        v.bytes += static_cast<char>(byte);
    }
    return {};
}

int Add(const KeyPath& path, const Options& options)
{
    RegValue v;
    if (!options.value && (options.type || options.data))
        return Fail("/t and /d need /v");
    if (options.value) {
        v.name = *options.value;
        if (const std::string error = MakeData(options.type.value_or("REG_SZ"), options.data.value_or(""), v);
            !error.empty())
            return Fail(error);
    }
    OpenKey key;
    if (const LONG rc = RegCreateKeyExA(path.root, path.subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                        key.Out(), nullptr);
        rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + ": " + ErrorText(rc));
    if (options.value) {
        if (const LONG rc = RegSetValueExA(key.Get(), v.name.c_str(), 0, v.type,
                                           reinterpret_cast<const BYTE*>(v.bytes.data()),
                                           static_cast<DWORD>(v.bytes.size()));
            rc != ERROR_SUCCESS)
            return Fail(regtool::FullPath(path) + ": " + ErrorText(rc));
    }
    return 0;
}

// Runs `body` (registry calls, returning the first one's failure) as one transaction of the
// store the environment names: all of its changes are made, or, when it fails, none.
template <class F> LONG AllOrNothing(F&& body)
{
    LONG rc = ERROR_SUCCESS;
    const auto store = netglass::registry::Store::Current(rc);
    if (!store)
        return rc;
    return store->Write(body);
}

int Delete(const KeyPath& path, const Options& options)
{
    if (!options.value && path.subKey.find_first_not_of('\\') == std::string::npos)
        return Fail("a root key cannot be deleted");
    // The key is opened, its tree walked and deleted in one write transaction, so that what
    // the message says is what the store held: no other process changes it in between.
    std::string part;  // what failed below the key, when something did
    const LONG rc = AllOrNothing([&]() -> LONG {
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
    if (rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + part + ": " + ErrorText(rc) + "; nothing was deleted");
    return 0;
}

int Export(const KeyPath& path, const char* file)
{
    std::string text;
    const LONG rc = regtool::ExportKey(path, text);
    if (rc == regtool::kTooDeep)
        return Fail(regtool::FullPath(path) + ": a key below it lies deeper than " + std::to_string(kMaxKeyDepth) +
                    " levels below its root, which no registry takes; nothing was exported");
    if (rc != ERROR_SUCCESS)
        return Fail(regtool::FullPath(path) + ": " + ErrorText(rc) + "; nothing was exported");
    if (const std::string failure = regtool::ReplaceFile(file, text); !failure.empty())
        return Fail(std::string(file) + ": cannot be written (" + failure + "); nothing was written");
    return 0;
}

// Writes the sections read from a file; the first failure ends it, with "line N: what" in
// `failure`, and is the result.
LONG ImportSections(const std::vector<regtool::RegSection>& sections, std::string& failure)
{
    auto failAt = [&](std::size_t line, const std::string& what, LONG rc) {
        failure = "line " + std::to_string(line) + ": " + what + ": " + ErrorText(rc);
        return rc;
    };
    // The keys on the path to the last section stay open, and a section below one of them is
    // made from there: an export lists parents first, so each key is walked to once.
    struct Opened {
        HKEY root = nullptr;
        std::string subKey;
        OpenKey key;
    };
    std::deque<Opened> path;
    for (const auto& section : sections) {
        std::string subKey = section.subKey;
        if (!subKey.empty() && subKey.back() == '\\')
            subKey.pop_back();
        while (!path.empty() && !(path.back().root == section.root && subKey.size() > path.back().subKey.size() &&
                                  subKey.compare(0, path.back().subKey.size(), path.back().subKey) == 0 &&
                                  subKey[path.back().subKey.size()] == '\\'))
            path.pop_back();
        const HKEY from = path.empty() ? section.root : path.back().key.Get();
        const std::string below = path.empty() ? subKey : subKey.substr(path.back().subKey.size() + 1);
        Opened& opened = path.emplace_back();
        opened.root = section.root;
        opened.subKey = std::move(subKey);
        if (const LONG rc = RegCreateKeyExA(from, below.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                            opened.key.Out(), nullptr);
            rc != ERROR_SUCCESS)
            return failAt(section.line, section.subKey, rc);
        const HKEY key = opened.key.Get();
        for (const auto& v : section.values)
            if (const LONG rc = RegSetValueExA(key, v.name.c_str(), 0, v.type,
                                               reinterpret_cast<const BYTE*>(v.bytes.data()),
                                               static_cast<DWORD>(v.bytes.size()));
                rc != ERROR_SUCCESS)
                return failAt(v.line, section.subKey + ": value " + v.name, rc);
    }
    return ERROR_SUCCESS;
}

int Import(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Fail(std::string(file) + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The whole file is read and checked before the first key is written, so that a file
    // the store would refuse leaves nothing of itself behind.
    const auto parsed = regtool::ParseRegedit(text.str());
    if (!parsed.error.empty())
        return Fail(std::string(file) + ": " + parsed.error);
    // One transaction: a store that fails part way (another process holding it past the wait,
    // say) leaves nothing of the file behind.
    std::string failure;
    const LONG rc = AllOrNothing([&] { return ImportSections(parsed.sections, failure); });
    if (rc != ERROR_SUCCESS)
        return Fail(std::string(file) + ": " + (failure.empty() ? ErrorText(rc) : failure) + "; nothing was imported");
    return 0;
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
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
