// The installer's setup actions: plain C exports that back up, restore and delete the
// maker's package keys, find an earlier version and an uninstall command, and write string
// values, all under HKEY_LOCAL_MACHINE. Each returns 1 for success and 0 for failure, except
// deleteRegKey, which returns 1 in every case (a key that is missing or cannot be deleted
// too); nothing thrown inside ever leaves them.
#include "setup/actions/CommandLine.h"
#include "setup/actions/OutputBuffer.h"
#include "setup/actions/PackageCopy.h"
#include "setup/actions/SubkeySearch.h"
#include "setup/actions/VersionText.h"
#include "setup/reg/CRegistry.h"
#include "setup/reg/regtree.h"

#include <algorithm>
#include <vector>

namespace {

// Runs an action so that no exception crosses the export; one that escapes counts as failure.
template <class F> int Guarded(F&& action) noexcept
{
    try {
        return action();
    } catch (...) {
        return 0;
    }
}

// A text argument; a null pointer reads as the empty text.
tstring Arg(const char* text) { return tstring(text); }

}  // namespace

extern "C" {

int backupTcpPackages(const char* destination)
{
    return Guarded([&] {
        if (destination == nullptr || !setupaid::canHoldBackup(Arg(destination)))
            return 0;
        // What the create below makes is the backup's own, and goes when the backup fails.
        const tstring made = regtree::firstMissing(HKEY_LOCAL_MACHINE, Arg(destination));
        CRegistry target(HKEY_LOCAL_MACHINE);
        if (!target.create(Arg(destination)))
            return 0;
        regtree tree(HKEY_LOCAL_MACHINE, setupaid::kPackagesPath);
        tree.load();
        for (regelm* package : tree.rootKey().children())
            if (auto* key = dynamic_cast<regkey_t*>(package))
                setupaid::productNameLast(*key);
        tree.setPath(Arg(destination));
        if (tree.save())
            return 1;
        target.close();
        if (!made.empty())
            regtree(HKEY_LOCAL_MACHINE, made.c_str()).remove();
        return 0;
    });
}

int deleteRegKey(const char* parentPath, const char* keyName)
{
    Guarded([&] {
        // Without a key name the path would be the parent itself.
        if (keyName == nullptr || *keyName == '\0')
            return 1;
        regtree tree(HKEY_LOCAL_MACHINE, (Arg(parentPath) + "\\" + keyName).c_str());
        tree.remove();
        return 1;
    });
    return 1;
}

int existPrevHMVersion(const char* keyPath, const char* productName, char* major, char* minor, char* patch)
{
    return Guarded([&] {
        if (major == nullptr || minor == nullptr || patch == nullptr)
            return 0;
        const tstring product = Arg(productName);
        return setupaid::SearchSubkeys(keyPath, [&](CRegistry& subkey) -> std::optional<int> {
            tstring name;
            tstring version;
            if (!subkey.queryValue("ProductName", name) || name != product)
                return std::nullopt;
            if (!subkey.queryValue("Version", version))
                return std::nullopt;
            return setupaid::parseVersion(version.c_str(), major, minor, patch);
        });
    });
}

int getRegValueFromRegKey(const char* keyPath, const char* matchName, const char* matchText, const char* resultName,
                          char* result)
{
    return Guarded([&] {
        if (result == nullptr)
            return 0;
        const tstring wanted = Arg(matchText);
        return setupaid::SearchSubkeys(keyPath, [&](CRegistry& subkey) -> std::optional<int> {
            tstring text;
            tstring found;
            if (!subkey.queryValue(Arg(matchName), text) || text != wanted)
                return std::nullopt;
            if (!subkey.queryValue(Arg(resultName), found))
                return std::nullopt;
            setupaid::CopyToOutput(found, result);
            return 1;
        });
    });
}

int getUninstallPathRegValue(const char* keyPath, const char* matchName, const char* matchText, const char* commandName,
                             char* program, char* arguments)
{
    return Guarded([&] {
        if (program == nullptr || arguments == nullptr)
            return 0;
        const tstring wanted = Arg(matchText);
        return setupaid::SearchSubkeys(keyPath, [&](CRegistry& subkey) -> std::optional<int> {
            tstring text;
            tstring command;
            if (!subkey.queryValue(Arg(matchName), text) || text.find(wanted) == tstring::npos)
                return std::nullopt;
            if (!subkey.queryValue(Arg(commandName), command))
                return std::nullopt;
            tstring path;
            tstring rest;
            setupaid::splitCommandLine(command, path, rest);
            setupaid::CopyToOutput(path, program);
            setupaid::CopyToOutput(rest, arguments);
            return 1;
        });
    });
}

int restoreTcpPackages()
{
    return Guarded([] {
        CRegistry live(HKEY_LOCAL_MACHINE);
        const bool liveOpened = live.open(setupaid::kPackagesPath);
        CRegistry temporary(HKEY_LOCAL_MACHINE);
        if (!temporary.open(setupaid::kTempPackagesPath))
            return 0;
        std::vector<tstring> saved;
        setupaid::collectPackages(temporary, saved);
        std::vector<tstring> present;
        if (liveOpened)
            setupaid::collectPackages(live, present);
        // A package that fails does not keep the others from coming back.
        bool whole = true;
        for (const tstring& name : saved)
            if (std::find(present.begin(), present.end(), name) == present.end())
                whole = setupaid::restorePackage(name) && whole;
        return whole ? 1 : 0;
    });
}

int setRegData(const char* keyPath, const char* valueName, const char* data)
{
    return Guarded([&] {
        if (keyPath == nullptr || *keyPath == '\0' || valueName == nullptr || *valueName == '\0')
            return 0;
        CRegistry key(HKEY_LOCAL_MACHINE);
        if (!key.create(Arg(keyPath)))
            return 0;
        key.close();
        if (!key.open(Arg(keyPath)))
            return 0;
        return key.setValue(Arg(valueName), Arg(data)) ? 1 : 0;
    });
}

}  // extern "C"
