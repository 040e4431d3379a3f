#pragma once
// CHarbormonStore: the SQLite file in which the management product keeps its monitoring
// tasks (a name and its MIB variable names in order) and their poll records (the poll's start
// time as CIM DATETIME text and its values as comma-separated text). Records are indexed by
// task and instant, so the newest n of a task are read without a scan. Every text reaches
// SQLite as a bound parameter. One store object is one connection with its reads prepared
// once; calls on one object take turns (its caller serialises them), and separate objects may
// read while another writes (write-ahead log).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
class CKeptStatement;

struct HarbormonTask {
    std::string name;
    std::vector<std::string> variables;
    std::int64_t polls = 0;  // filled by ReadTasks only when asked for
};

struct HarbormonRecord {
    std::string pollStartTime;
    std::string values;
};

class CHarbormonStore {
public:
    enum class Mode { ReadOnly, ReadWrite };

    // Opens the store at `path`. ReadWrite creates the file and its tables when missing;
    // ReadOnly fails for a missing file. Null, with the reason in `error`, when the file cannot
    // be opened or is not a store.
    [[nodiscard]] static std::unique_ptr<CHarbormonStore> Open(const std::string& path, Mode mode, std::string& error);

    // HARBORMON_DB when set, else $XDG_DATA_HOME/netglass/harbormon.sqlite3 (XDG_DATA_HOME
    // defaulting to ~/.local/share).
    static std::string DefaultPath();

    ~CHarbormonStore();
    CHarbormonStore(const CHarbormonStore&) = delete;
    CHarbormonStore& operator=(const CHarbormonStore&) = delete;

    // Each returns an empty text on success, else why nothing was written.
    // A new task; its name must be new, not empty, without control characters and without
    // "]" (such a name cannot be charted); at least one variable, each a non-empty name
    // without control characters.
    [[nodiscard]] std::string AddTask(std::string_view name, const std::vector<std::string>& variables);
    // Poll records of an existing task, all or none: each time a valid CIM DATETIME text, each
    // value text as many decimal numbers, separated by commas, as the task has variables.
    [[nodiscard]] std::string AddRecords(std::string_view task, const std::vector<HarbormonRecord>& records);

    // Every task in the order of creation, with its poll count when `withPolls`.
    [[nodiscard]] std::string ReadTasks(std::vector<HarbormonTask>& tasks, bool withPolls);
    // The task of that exact name with its variables in order; none for an unknown name.
    [[nodiscard]] std::string ReadTask(std::string_view name, std::vector<HarbormonTask>& tasks);
    // The newest `count` records of the task, newest first (by instant, then by order of
    // adding); none for an unknown task or a count below 1.
    [[nodiscard]] std::string ReadLatestRecords(std::string_view task, std::int64_t count,
                                                std::vector<HarbormonRecord>& records);
    // The same records handed to `visit` one by one as (poll start time, values), texts that
    // last until it returns; a visit that returns false ends the reading with "stopped".
    using RecordVisit = std::function<bool(std::string_view pollStartTime, std::string_view values)>;
    [[nodiscard]] std::string ReadLatestRecords(std::string_view task, std::int64_t count, const RecordVisit& visit);

private:
    explicit CHarbormonStore(sqlite3* db);

    sqlite3* m_db;
    // The reads of every chart request, prepared on first use.
    std::unique_ptr<CKeptStatement> m_taskQuery;
    std::unique_ptr<CKeptStatement> m_latestRecords;
};
