/*
 * Keeps tasks, their ordered variables and their polled records in one SQLite file. Open checks or
 * creates the schema and hands out a store that owns the connection. Writes run in a transaction
 * that takes the write lock first and rolls back on any early return, so a refused call leaves
 * nothing behind. The two reads that serve single-task queries use statements kept with the store
 * and leased per call, while the other work prepares its statements afresh. Methods that return a
 * string report success as an empty one.
 */
#include "wmi/HarbormonStore.h"

#include "core/Utf8.h"
#include "wmi/CimDateTime.h"
#include "wmi/StoreFileSystem.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

// The last line of kSchema writes this same number into the file. Change both together, or a newly
// created store is refused the next time it is opened.
constexpr int kSchemaVersion = 1;
// How long SQLite keeps retrying when another connection holds a conflicting lock before the call
// fails as busy.
constexpr int kBusyTimeoutMs = 5000;

// The poll table keeps the instant twice: utc_micros for sorting and start_time as the text that
// was given. It has no unique key, so two records of one task may share an instant. The version is
// set in the same transaction as the tables, so no reader sees a versioned file without them.
constexpr const char* kSchema = R"(
CREATE TABLE task (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE task_variable (
  task INTEGER NOT NULL REFERENCES task(id),
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (task, position)
);
CREATE TABLE poll (
  task INTEGER NOT NULL REFERENCES task(id),
  utc_micros INTEGER NOT NULL,
  start_time TEXT NOT NULL,
  mib_values TEXT NOT NULL
);
CREATE INDEX poll_by_task_time ON poll (task, utc_micros);
PRAGMA user_version = 1;
)";

// One prepared statement, finalised on every path.
class CStatement {
public:
    // A failed prepare leaves a null statement, so callers test Ok before binding. The destructor
    // may still finalise it, since SQLite ignores null there.
    CStatement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~CStatement() { sqlite3_finalize(m_stmt); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    bool Bind(int index, std::string_view text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not outlive
        // this call.
        return sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    bool Bind(int index, std::int64_t value) { return sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK; }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return sqlite3_step(m_stmt); }
    // SQLite refuses to bind to a statement that has been stepped and not reset, so a loop calls
    // this before each round of binds. Old bindings stay until they are overwritten.
    bool Reset() { return sqlite3_reset(m_stmt) == SQLITE_OK; }
    std::string Text(int column) const
    {
        // The text is fetched before its length, because fetching it may convert the value and
        // change the byte count. SQL NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text == nullptr ? std::string()
                               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

// A statement prepared once and kept with the store; each use leases it, and the lease resets
// it and clears its bindings when it ends, so no read stays open between calls and no text of
// one call is bound in the next.
class CKeptStatement {
public:
    explicit CKeptStatement(const char* sql) : m_sql(sql) {}
    ~CKeptStatement() { sqlite3_finalize(m_stmt); }
    CKeptStatement(const CKeptStatement&) = delete;
    CKeptStatement& operator=(const CKeptStatement&) = delete;

    class Lease {
    public:
        // Borrows the statement, which stays owned by CKeptStatement. Only one lease may be active
        // at a time, as a second would share its cursor and bindings.
        explicit Lease(sqlite3_stmt* stmt) : m_stmt(stmt) {}
        ~Lease()
        {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        bool Bind(int index, std::string_view text)
        {
            // SQLITE_STATIC means no copy is made: the text must stay alive and unchanged until
            // the lease ends, when the bindings are cleared.
            return sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) ==
                   SQLITE_OK;
        }
        bool Bind(int index, std::int64_t value) { return sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK; }
        int Step() { return sqlite3_step(m_stmt); }
        // The view points into SQLite's own memory and is valid only until the next Step or the
        // end of the lease; copy it to keep it. NULL and empty text look the same here, so use
        // Type to tell them apart.
        std::string_view Text(int column) const
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
            return text == nullptr
                       ? std::string_view()
                       : std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
        }
        int Type(int column) const { return sqlite3_column_type(m_stmt, column); }

    private:
        sqlite3_stmt* m_stmt;
    };

    // Prepares the statement on first use; null when it cannot be prepared.
    sqlite3_stmt* Get(sqlite3* db)
    {
        // A failed prepare is not remembered, so the next call tries again. The statement belongs
        // to the connection of the first successful call, so every call must pass that same one.
        if (m_stmt == nullptr &&
            sqlite3_prepare_v3(db, m_sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
        return m_stmt;
    }

private:
    const char* m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

namespace {

// A transaction that is rolled back unless committed.
class CTransaction {
public:
    CTransaction(sqlite3* db, const char* begin) : m_db(db)
    {
        m_open = sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~CTransaction()
    {
        // Also runs after a failed COMMIT, because Commit clears m_open only on success.
        // Statements declared after the transaction are finalised before this point.
        if (m_open)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;

    bool Open() const { return m_open; }
    bool Commit()
    {
        if (!m_open || sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        m_open = false;
        return true;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

std::string DbError(sqlite3* db, std::string_view what) { return std::string(what) + ": " + sqlite3_errmsg(db); }

// Why the first read of a store failed, in words. A store kept with a write-ahead log is read
// only where its -wal and -shm files are, or can be made, beside it: a folder that may not be
// written is named as the cause. Only a file that is no database at all is "not a store".
std::string ReadFailure(sqlite3* db, const std::string& path)
{
    // The low byte of an extended code is the primary one: SQLITE_READONLY_DIRECTORY is 1544, or
    // 0x608, and gives 8, SQLITE_READONLY. Without the mask the comparisons below would miss such
    // variants.
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    if (code == SQLITE_NOTADB)
        return DbError(db, path + " is not a Harbormon store");
    std::string text = DbError(db, "cannot read " + path);
    const std::size_t slash = path.find_last_of('/');
    // "/data/x.db" gives "/data", "/x.db" gives "/", and a bare "x.db" gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if ((code == SQLITE_READONLY || code == SQLITE_CANTOPEN) && ::access(folder.c_str(), W_OK) != 0)
        text += " (its folder " + folder +
                " may not be written, and the store keeps a write-ahead log whose "
                "-wal and -shm files must be made beside it)";
    return text;
}

bool HasControlCharacter(std::string_view text)
{
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and pass for a
    // control character.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A decimal number: an optional minus, digits, and optionally a point and more digits.
bool IsDecimalNumber(std::string_view text)
{
    // "-0.5" passes: the minus, one digit, the point, one digit, and the end is reached. ".5",
    // "5.", "+1" and "1e3" are refused, as is empty text.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == intStart)
        return false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == fracStart)
            return false;
    }
    return i == text.size();
}

// Returns the first problem found, or empty text when the list fits. "1.5,-2" with two expected
// splits at index 3 into "1.5" and "-2" and passes. "1,,3" fails on its empty middle value, and an
// empty list fails even when none is expected.
std::string CheckValues(std::string_view values, std::size_t expected)
{
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = values.find(',', start);
        const std::string_view value = values.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                            : comma - start);
        if (!IsDecimalNumber(value))
            return "value \"" + std::string(value) + "\" is not a decimal number";
        ++count;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count != expected)
        return std::to_string(count) + " values given, the task has " + std::to_string(expected) + " variables";
    return {};
}

}  // namespace

// HARBORMON_DB wins and is used exactly as given. Otherwise the file lies under the data folder:
// with only HOME=/root set, the result is /root/.local/share/netglass/harbormon.sqlite3. An unset
// or empty HOME falls back to the current folder.
std::string CHarbormonStore::DefaultPath()
{
    const char* db = std::getenv("HARBORMON_DB");
    if (db != nullptr && *db != '\0')
        return db;
    std::string base;
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, since it would name another folder for each working
    // directory.
    if (data != nullptr && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr && *home != '\0' ? home : ".") + "/.local/share";
    }
    return base + "/netglass/harbormon.sqlite3";
}

std::unique_ptr<CHarbormonStore> CHarbormonStore::Open(const std::string& path, Mode mode, std::string& error)
{
    const int flags = SQLITE_OPEN_FULLMUTEX |
                      (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    // Opened so that no file put in the store's place can make the open wait.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, StoreFileSystemName());
    // The store takes the handle before the result is checked, so every return below closes it,
    // even after a failed open.
    std::unique_ptr<CHarbormonStore> store(new CHarbormonStore(db));
    if (rc != SQLITE_OK) {
        const bool notRegular = db != nullptr && sqlite3_system_errno(db) == kStoreFileNotRegular;
        error = "cannot open " + path + ": " +
                (notRegular      ? "not a regular file"
                 : db != nullptr ? sqlite3_errmsg(db)
                                 : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);

    // Opening reads nothing from the file yet, so this first query is what reveals a damaged,
    // locked or foreign one. The -1 survives if the query fails; a new, empty database reports 0.
    int version = -1;
    {
        CStatement query(db, "PRAGMA user_version");
        if (query.Ok() && query.Step() == SQLITE_ROW)
            version = static_cast<int>(query.Int(0));
    }
    if (version < 0) {
        error = ReadFailure(db, path);
        return nullptr;
    }
    if (mode == Mode::ReadWrite) {
        if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            error = DbError(db, "cannot set up " + path);
            return nullptr;
        }
        if (version == 0) {
            // Taking the write lock at once makes the check and the creation one step: of two
            // processes that both saw version 0, the second waits, then finds 1 and creates
            // nothing.
            CTransaction transaction(db, "BEGIN IMMEDIATE");
            // Another writer may have created the tables while this one waited for the lock.
            CStatement check(db, "PRAGMA user_version");
            if (!transaction.Open() || !check.Ok() || check.Step() != SQLITE_ROW) {
                error = DbError(db, "cannot create " + path);
                return nullptr;
            }
            version = static_cast<int>(check.Int(0));
            if (version == 0) {
                // Version 0 is also what an ordinary SQLite file of another program reports, so
                // tables are created only where the schema is empty.
                CStatement count(db, "SELECT COUNT(*) FROM sqlite_schema");
                if (!count.Ok() || count.Step() != SQLITE_ROW || count.Int(0) != 0) {
                    error = path + " is not a Harbormon store";
                    return nullptr;
                }
                if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
                    error = DbError(db, "cannot create " + path);
                    return nullptr;
                }
                version = kSchemaVersion;
            }
            if (!transaction.Commit()) {
                error = DbError(db, "cannot create " + path);
                return nullptr;
            }
        }
    }
    // Catches other versions in both modes, and version 0 in read-only mode, where nothing can be
    // created.
    if (version != kSchemaVersion) {
        error = path + " is not a Harbormon store";
        return nullptr;
    }
    return store;
}

// Only the SQL text is kept here and preparation waits for the first Get, so this may run with a
// handle whose open failed. Records of the same instant come with the higher rowid first, which
// keeps their order stable.
CHarbormonStore::CHarbormonStore(sqlite3* db)
    : m_db(db), m_taskQuery(std::make_unique<CKeptStatement>("SELECT t.name, v.name FROM task t "
                                                             "LEFT JOIN task_variable v ON v.task = t.id "
                                                             "WHERE t.name = ?1 ORDER BY v.position")),
      m_latestRecords(std::make_unique<CKeptStatement>("SELECT p.start_time, p.mib_values FROM poll p "
                                                       "WHERE p.task = (SELECT id FROM task WHERE name = ?1) "
                                                       "ORDER BY p.utc_micros DESC, p.rowid DESC LIMIT ?2"))
{
}

CHarbormonStore::~CHarbormonStore()
{
    // The statements go before the connection they were prepared on.
    m_taskQuery.reset();
    m_latestRecords.reset();
    // Runs after a failed open too; SQLite requires such a handle to be closed and ignores a null
    // one.
    sqlite3_close_v2(m_db);
}

// All checks on the arguments come before the transaction, so a bad name never takes the write
// lock.
std::string CHarbormonStore::AddTask(std::string_view name, const std::vector<std::string>& variables)
{
    if (name.empty())
        return "the task name is empty";
    // A chart request names its task in UTF-8, so no request could ever name any other.
    if (!netglass::Utf8Valid(name))
        return "the task name is not valid UTF-8";
    if (HasControlCharacter(name))
        return "the task name holds a control character";
    // The record selection writes the task name between square brackets, so a name may not hold
    // the closing one.
    if (name.find(']') != std::string_view::npos)
        return "the task name holds \"]\"";
    if (variables.empty())
        return "a task needs at least one variable";
    for (const std::string& variable : variables) {
        if (variable.empty())
            return "a variable name is empty";
        if (!netglass::Utf8Valid(variable))
            return "a variable name is not valid UTF-8";
        if (HasControlCharacter(variable))
            return "a variable name holds a control character";
    }

    // The lock is held from the existence check to the commit, so no other writer can add the same
    // name in between.
    CTransaction transaction(m_db, "BEGIN IMMEDIATE");
    if (!transaction.Open())
        return DbError(m_db, "cannot write");
    {
        CStatement exists(m_db, "SELECT 1 FROM task WHERE name = ?1");
        if (!exists.Ok() || !exists.Bind(1, name))
            return DbError(m_db, "cannot read");
        const int rc = exists.Step();
        if (rc == SQLITE_ROW)
            return "task \"" + std::string(name) + "\" exists";
        if (rc != SQLITE_DONE)
            return DbError(m_db, "cannot read");
    }
    CStatement insertTask(m_db, "INSERT INTO task (name) VALUES (?1)");
    if (!insertTask.Ok() || !insertTask.Bind(1, name) || insertTask.Step() != SQLITE_DONE)
        return DbError(m_db, "cannot add the task");
    // Must be read before the variables go in, because each of those inserts changes the
    // connection's last rowid.
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);
    CStatement insertVariable(m_db, "INSERT INTO task_variable (task, position, name) VALUES (?1, ?2, ?3)");
    if (!insertVariable.Ok())
        return DbError(m_db, "cannot add the variables");
    // The position records the caller's order, which links each variable to its value in a record:
    // two variables get 0 and 1, and the reads sort by it.
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (!insertVariable.Reset() || !insertVariable.Bind(1, id) ||
            !insertVariable.Bind(2, static_cast<std::int64_t>(i)) || !insertVariable.Bind(3, variables[i]) ||
            insertVariable.Step() != SQLITE_DONE)
            return DbError(m_db, "cannot add the variables");
    }
    if (!transaction.Commit())
        return DbError(m_db, "cannot write");
    return {};
}

// Adds all records or none: a bad time or value list in a later record also undoes the ones
// inserted before it. An empty list still requires the task to exist.
std::string CHarbormonStore::AddRecords(std::string_view task, const std::vector<HarbormonRecord>& records)
{
    CTransaction transaction(m_db, "BEGIN IMMEDIATE");
    if (!transaction.Open())
        return DbError(m_db, "cannot write");
    std::int64_t id = 0;
    std::int64_t variables = 0;
    {
        CStatement find(m_db, "SELECT t.id, (SELECT COUNT(*) FROM task_variable v WHERE v.task = t.id) "
                              "FROM task t WHERE t.name = ?1");
        if (!find.Ok() || !find.Bind(1, task))
            return DbError(m_db, "cannot read");
        const int rc = find.Step();
        if (rc == SQLITE_DONE)
            return "no task \"" + std::string(task) + "\"";
        if (rc != SQLITE_ROW)
            return DbError(m_db, "cannot read");
        id = find.Int(0);
        variables = find.Int(1);
    }
    CStatement insert(m_db, "INSERT INTO poll (task, utc_micros, start_time, mib_values) "
                            "VALUES (?1, ?2, ?3, ?4)");
    if (!insert.Ok())
        return DbError(m_db, "cannot add records");
    for (const HarbormonRecord& record : records) {
        // Sorting needs the UTC instant, not the text: 12:00 at offset +060 is 11:00 UTC and so
        // earlier than 11:30 at +000, though its text sorts later.
        const auto instant = netglass::CimDateTimeToUtcMicros(record.pollStartTime);
        if (!instant)
            return "\"" + record.pollStartTime + "\" is not a CIM DATETIME (yyyymmddHHMMSS.ffffff+UUU)";
        std::string problem = CheckValues(record.values, static_cast<std::size_t>(variables));
        if (!problem.empty())
            return problem;
        if (!insert.Reset() || !insert.Bind(1, id) || !insert.Bind(2, *instant) ||
            !insert.Bind(3, record.pollStartTime) || !insert.Bind(4, record.values) || insert.Step() != SQLITE_DONE)
            return DbError(m_db, "cannot add records");
    }
    if (!transaction.Commit())
        return DbError(m_db, "cannot write");
    return {};
}

std::string CHarbormonStore::ReadTasks(std::vector<HarbormonTask>& tasks, bool withPolls)
{
    tasks.clear();
    // One read transaction, so tasks, variables and counts are of one moment.
    CTransaction transaction(m_db, "BEGIN");
    if (!transaction.Open())
        return DbError(m_db, "cannot read");
    // Maps a task's id to its index in the result: ids 3 and 7 get 0 and 1. An index stays valid
    // when the vector grows, where a pointer would not.
    std::map<std::int64_t, std::size_t> indexById;
    {
        // Both forms return three columns, so the loop reads them alike; without withPolls the
        // poll count is a constant 0 and the poll table is not touched.
        CStatement query(m_db, withPolls ? "SELECT t.id, t.name, (SELECT COUNT(*) FROM poll p "
                                           "WHERE p.task = t.id) FROM task t ORDER BY t.id"
                                         : "SELECT t.id, t.name, 0 FROM task t ORDER BY t.id");
        if (!query.Ok())
            return DbError(m_db, "cannot read");
        int rc = SQLITE_ROW;
        while ((rc = query.Step()) == SQLITE_ROW) {
            indexById[query.Int(0)] = tasks.size();
            tasks.push_back({query.Text(1), {}, query.Int(2)});
        }
        if (rc != SQLITE_DONE)
            return DbError(m_db, "cannot read");
    }
    CStatement variables(m_db, "SELECT task, name FROM task_variable ORDER BY task, position");
    if (!variables.Ok())
        return DbError(m_db, "cannot read");
    int rc = SQLITE_ROW;
    while ((rc = variables.Step()) == SQLITE_ROW) {
        auto it = indexById.find(variables.Int(0));
        if (it != indexById.end())
            tasks[it->second].variables.push_back(variables.Text(1));
    }
    if (rc != SQLITE_DONE)
        return DbError(m_db, "cannot read");
    return {};
}

// An unknown name is no error: the result is empty text and an empty list.
std::string CHarbormonStore::ReadTask(std::string_view name, std::vector<HarbormonTask>& tasks)
{
    tasks.clear();
    sqlite3_stmt* stmt = m_taskQuery->Get(m_db);
    if (stmt == nullptr)
        return DbError(m_db, "cannot read");
    CKeptStatement::Lease query(stmt);
    if (!query.Bind(1, name))
        return DbError(m_db, "cannot read");
    // One statement, so the task and its variables are of one moment.
    int rc = SQLITE_ROW;
    while ((rc = query.Step()) == SQLITE_ROW) {
        // Each row repeats the task's name beside one variable, so only the first row creates the
        // task.
        if (tasks.empty())
            tasks.push_back({std::string(query.Text(0)), {}, 0});
        // The left join yields one row with a NULL variable for a task that has none; without this
        // test it would gain a variable with an empty name.
        if (query.Type(1) != SQLITE_NULL)
            tasks.front().variables.emplace_back(query.Text(1));
    }
    if (rc != SQLITE_DONE) {
        tasks.clear();
        return DbError(m_db, "cannot read");
    }
    return {};
}

// Copies each record, since the views handed to the visitor last only for that call. A failure
// empties the list, so no partial result is returned.
std::string CHarbormonStore::ReadLatestRecords(std::string_view task, std::int64_t count,
                                               std::vector<HarbormonRecord>& records)
{
    records.clear();
    std::string error = ReadLatestRecords(task, count, [&records](std::string_view time, std::string_view values) {
        records.push_back({std::string(time), std::string(values)});
        return true;
    });
    if (!error.empty())
        records.clear();
    return error;
}

std::string CHarbormonStore::ReadLatestRecords(std::string_view task, std::int64_t count, const RecordVisit& visit)
{
    // Needed because SQLite takes a negative LIMIT as no limit: a count of -1 would return every
    // record.
    if (count < 1)
        return {};
    sqlite3_stmt* stmt = m_latestRecords->Get(m_db);
    if (stmt == nullptr)
        return DbError(m_db, "cannot read");
    CKeptStatement::Lease query(stmt);
    if (!query.Bind(1, task) || !query.Bind(2, count))
        return DbError(m_db, "cannot read");
    int rc = SQLITE_ROW;
    while ((rc = query.Step()) == SQLITE_ROW) {
        // A visitor that returns false ends the read with a non-empty text, so the caller must
        // tell its own stop from a failed read, as the provider does by testing outOfMemory first.
        if (!visit(query.Text(0), query.Text(1)))
            return "stopped";
    }
    // An unknown task also ends here with success and no visit, as its id is NULL and matches no
    // row.
    if (rc != SQLITE_DONE)
        return DbError(m_db, "cannot read");
    return {};
}
