// harbormon-store: fills and lists the Harbormon store that the provider reads.
//
//   harbormon-store [--db FILE] demo
//   harbormon-store [--db FILE] add-task NAME VAR...
//   harbormon-store [--db FILE] add-record NAME TIME V1,V2,... [TIME V1,V2,...]...
//   harbormon-store [--db FILE] list
//   harbormon-store --help
//
// The store is FILE, else HARBORMON_DB, else $XDG_DATA_HOME/netglass/harbormon.sqlite3.
// `list` prints one task a line, its fields separated by tabs: the name, the variables and
// the number of polls. `add-record` adds all of its records or, when the store refuses one,
// none. Exit status 0 on success, 1 when the store refused, 2 for bad usage.
#include "DemoStore.h"

#include "wmi/HarbormonStore.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void PrintUsage(std::FILE* to)
{
    std::fputs("usage: harbormon-store [--db FILE] demo\n"
               "       harbormon-store [--db FILE] add-task NAME VAR...\n"
               "       harbormon-store [--db FILE] add-record NAME TIME V1,V2,... [TIME V1,V2,...]...\n"
               "       harbormon-store [--db FILE] list\n"
               "       harbormon-store --help\n"
               "TIME is a CIM DATETIME: yyyymmddHHMMSS.ffffff+UUU (UUU: minutes from UTC)\n",
               to);
}

int Usage()
{
    PrintUsage(stderr);
    return kExitUsage;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "harbormon-store: %s\n", message.c_str());
    return kExitFailure;
}

std::unique_ptr<CHarbormonStore> OpenStore(const std::string& path, CHarbormonStore::Mode mode, std::string& error)
{
    if (mode == CHarbormonStore::Mode::ReadWrite) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return nullptr;
        }
    }
    return CHarbormonStore::Open(path, mode, error);
}

int Run(const std::string& path, const std::vector<std::string>& args)
{
    const std::string& command = args[0];
    const bool writes = command != "list";
    if (command == "demo"         ? args.size() != 1
        : command == "add-task"   ? args.size() < 3
        : command == "add-record" ? args.size() < 4 || args.size() % 2 != 0
        : command == "list"       ? args.size() != 1
                                  : true)
        return Usage();

    std::string error;
    auto store = OpenStore(path, writes ? CHarbormonStore::Mode::ReadWrite : CHarbormonStore::Mode::ReadOnly, error);
    if (!store)
        return Fail(error);

    if (command == "demo") {
        error = FillDemoStore(*store);
    } else if (command == "add-task") {
        error = store->AddTask(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    } else if (command == "add-record") {
        std::vector<HarbormonRecord> records;
        for (std::size_t i = 2; i + 1 < args.size(); i += 2)
            records.push_back({args[i], args[i + 1]});
        error = store->AddRecords(args[1], records);
    } else {
        std::vector<HarbormonTask> tasks;
        error = store->ReadTasks(tasks, true);
        if (error.empty()) {
            for (const HarbormonTask& task : tasks) {
                std::string line = task.name;
                for (const std::string& variable : task.variables)
                    line += '\t' + variable;
                line += '\t' + std::to_string(task.polls) + '\n';
                std::fputs(line.c_str(), stdout);
            }
        }
    }
    return error.empty() ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        PrintUsage(stdout);
        return 0;
    }
    std::string path;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--db" && args.empty()) {
            if (++i == argc)
                return Usage();
            path = argv[i];
        } else if (arg.starts_with("--db=") && args.empty()) {
            path = std::string(arg.substr(5));
        } else if (arg.starts_with("-") && args.empty()) {
            // Options stand before the command; what follows it (names, values) may start
            // with '-'.
            return Usage();
        } else {
            args.emplace_back(arg);
        }
    }
    if (args.empty())
        return Usage();
    if (path.empty())
        path = CHarbormonStore::DefaultPath();
    try {
        return Run(path, args);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
