/*
 * Runs the store's command-line tool as a child process and checks its exit status and standard
 * output, then opens the database it wrote through CHarbormonStore to see what was really stored.
 * RunTool does the spawning. The tests hand it a database path inside a temporary folder, by
 * environment variable or by --db, so they share no data with each other. Within a test the runs
 * build on one another: each is a new process, and the database file is what carries state between
 * them.
 */
#include "wmi/HarbormonStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

extern char** environ;

namespace {

// The status stays -1 when the pipe or the spawn fails, or when the child ends by a signal, so
// such a run cannot match an expected exit code. Error output is not captured; it goes where the
// test's own does.
struct ToolResult {
    int status = -1;
    std::string out;
};

// Runs the tool with `args`, with HARBORMON_DB set to `dbEnv` (unset when empty).
ToolResult RunTool(const std::vector<std::string>& args, const std::string& dbEnv)
{
    std::vector<std::string> env;
    // An inherited HARBORMON_DB is left out, so the setting of whoever runs the tests cannot reach
    // the child or stand beside the one added below. The '=' in the prefix keeps variables whose
    // names merely begin the same way.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("HARBORMON_DB=", 0) != 0)
            env.emplace_back(*e);
    if (!dbEnv.empty())
        env.push_back("HARBORMON_DB=" + dbEnv);
    // These pointers lead into the strings of `env`, so `env` must not grow or change from here
    // until the spawn: a reallocation would leave them dangling. The same holds for `argv` and
    // `argStore` below. Both arrays end in a null pointer, as posix_spawn requires.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {HARBORMON_STORE_TOOL};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    ToolResult result;
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    // The first argument doubles as the path of the program; posix_spawn, unlike posix_spawnp,
    // does not search PATH for it.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading. While it is open the pipe has a writer,
    // so read would not report the end and the loop below would hang after the child exits.
    close(pipeFds[1]);
    if (rc == 0) {
        char buffer[4096];
        ssize_t n = 0;
        // The output is drained before waitpid. In the opposite order, a child that fills the pipe
        // would block in write while the parent waits for it to exit.
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            result.out.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(pipeFds[0]);
    return result;
}

TEST(HarbormonStoreTool, AddTaskAddRecordAndListRoundTrip)
{
    const netglass::test::TempFolder folder("netglass-wmi");
    const std::string db = folder.File("sub/harbormon.sqlite3");
    struct Step {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // The steps run in order against one database, so moving one changes what later steps find. In
    // this table status 0 means done, 1 a refusal and 2 a wrong command line. A line of `list`
    // holds the task name, its variables and its number of records, parted by tabs: "core router"
    // shows 2 because the refused records left nothing behind.
    const Step steps[] = {
        // Nothing to list before the store exists; listing never creates it.
        {"list before the store exists", {"list"}, 1, ""},
        {"add a task", {"add-task", "uplink", "ifInOctets.1", "ifOutOctets.1"}, 0, ""},
        {"add a task with a blank", {"add-task", "core router", "cpu"}, 0, ""},
        {"add a record", {"add-record", "uplink", "20240101120000.000000+540", "100,10"}, 0, ""},
        {"add a newer record", {"add-record", "uplink", "20240101120500.000000+540", "250,17"}, 0, ""},
        {"add two records at once",
         {"add-record", "core router", "20240101120000.000000+540", "5", "20240101120500.000000+540", "7"},
         0,
         ""},
        // The second record has two values for one variable: neither is added.
        {"all or none",
         {"add-record", "core router", "20240101121000.000000+540", "9", "20240101121500.000000+540", "9,9"},
         1,
         ""},
        {"a time without its values", {"add-record", "core router", "20240101121000.000000+540", "9", "x"}, 2, ""},
        {"list", {"list"}, 0, "uplink\tifInOctets.1\tifOutOctets.1\t2\ncore router\tcpu\t2\n"},
        // Refused: the task exists already.
        {"same task again", {"add-task", "uplink", "x"}, 1, ""},
        // Refused: the task has two variables.
        {"wrong value count", {"add-record", "uplink", "20240101121000.000000+540", "1"}, 1, ""},
        {"bad time", {"add-record", "uplink", "2024-01-01 12:10", "1,2"}, 1, ""},
        {"unknown task", {"add-record", "edge", "20240101121000.000000+540", "1"}, 1, ""},
        {"task without variables", {"add-task", "edge"}, 2, ""},
        {"unknown command", {"remove", "uplink"}, 2, ""},
        {"list is unchanged", {"list"}, 0, "uplink\tifInOctets.1\tifOutOctets.1\t2\ncore router\tcpu\t2\n"},
    };
    // A failed step does not stop the loop, and the trace tells which step a failure belongs to.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const ToolResult r = RunTool(s.args, db);
        EXPECT_EQ(r.status, s.status);
        EXPECT_EQ(r.out, s.out);
    }

    std::string error;
    auto store = CHarbormonStore::Open(db, CHarbormonStore::Mode::ReadOnly, error);
    ASSERT_TRUE(store) << error;
    std::vector<HarbormonRecord> records;
    // Up to 20 records are asked for and the two stored ones come back, newest first, so index 0
    // is the 12:05 record. Its values follow the order of the task's variables: 250 for
    // ifInOctets.1 and 17 for ifOutOctets.1.
    ASSERT_EQ(store->ReadLatestRecords("uplink", 20, records), "");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].pollStartTime, "20240101120500.000000+540");
    EXPECT_EQ(records[0].values, "250,17");
}

TEST(HarbormonStoreTool, DbOptionWinsOverTheEnvironment)
{
    const netglass::test::TempFolder folder("netglass-wmi");
    const std::string named = folder.File("named.sqlite3");
    const std::string fromEnv = folder.File("env.sqlite3");
    // Both paths are given here. The task must land in the --db file, listed next with 0 records,
    // while the file named by the environment still does not exist, so listing it gives 1.
    EXPECT_EQ(RunTool({"--db", named, "add-task", "uplink", "a"}, fromEnv).status, 0);
    EXPECT_EQ(RunTool({"list"}, named).out, "uplink\ta\t0\n");
    EXPECT_EQ(RunTool({"list"}, fromEnv).status, 1);
}

TEST(HarbormonStoreTool, DemoStoreHasTasksOfTwoFourAndEightVariables)
{
    const netglass::test::TempFolder folder("netglass-wmi");
    const std::string db = folder.File("demo.sqlite3");
    ASSERT_EQ(RunTool({"demo"}, db).status, 0);
    // The demo tasks exist now, so a second demo adds nothing.
    EXPECT_EQ(RunTool({"demo"}, db).status, 1);

    std::string error;
    auto store = CHarbormonStore::Open(db, CHarbormonStore::Mode::ReadOnly, error);
    ASSERT_TRUE(store) << error;
    std::vector<HarbormonTask> tasks;
    ASSERT_EQ(store->ReadTasks(tasks, true), "");
    // A width that no task has reads as 0 through operator[], which fails the checks after the
    // loop.
    std::map<std::size_t, int> tasksByWidth;
    for (const HarbormonTask& task : tasks) {
        SCOPED_TRACE(task.name);
        ++tasksByWidth[task.variables.size()];
        // Blanks, digits and hyphens fail as well as capitals. The cast matters because
        // std::islower is undefined for negative char values.
        for (const char c : task.name)
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << "not a plain word";
        EXPECT_GE(task.polls, 2000);

        std::vector<HarbormonRecord> records;
        // The task's own count serves as the limit, so a count higher than the stored records
        // shows up as a size mismatch.
        ASSERT_EQ(store->ReadLatestRecords(task.name, task.polls, records), "");
        ASSERT_EQ(records.size(), static_cast<std::size_t>(task.polls));
        std::string newer;
        for (const HarbormonRecord& record : records) {
            if (!newer.empty()) {
                // Records come newest first. The times are fixed-width, year first, so comparing
                // text compares time as long as the UTC offset is the same: "20240101120000" sorts
                // before "20240101120500". The strict comparison also rejects two records with
                // equal times.
                ASSERT_LT(record.pollStartTime, newer);
            }
            newer = record.pollStartTime;
            std::stringstream values(record.values);
            std::string value;
            std::size_t count = 0;
            while (std::getline(values, value, ',')) {
                ++count;
                // Counters and gauges are whole numbers that fit a 32-bit counter.
                ASSERT_FALSE(value.empty());
                // This check and the one for an empty value come before std::stoll, which throws
                // when it finds no number. Signs and decimal points fail here too.
                ASSERT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << value;
                // The bound is 2 to the power 32, so 4294967295 is the highest value that passes.
                ASSERT_LT(std::stoll(value), 4294967296LL);
            }
            ASSERT_EQ(count, task.variables.size()) << record.values;
        }
    }
    EXPECT_GE(tasksByWidth[2], 1);
    EXPECT_GE(tasksByWidth[4], 1);
    EXPECT_GE(tasksByWidth[8], 1);
}

}  // namespace
