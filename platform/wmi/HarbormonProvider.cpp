#include "wmi/HarbormonProvider.h"

#include "wmi/ComPtr.h"
#include "wmi/Utf16.h"
#include "wmi/WbemObject.h"
#include "wmi/WbemObjectEnum.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The largest record count a selection may ask for; more digits are refused, not wrapped.
constexpr std::size_t kMaxCountDigits = 9;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a text word by word: blanks separate words, words compare without case.
class CWordReader {
public:
    explicit CWordReader(std::string_view text) : m_text(text) {}

    // Skips blanks; FALSE when there were none and `required`.
    bool Blanks(bool required)
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
        return !required || m_pos > start;
    }
    bool Word(std::string_view word)
    {
        if (m_text.size() - m_pos < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (Lower(m_text[m_pos + i]) != Lower(word[i]))
                return false;
        m_pos += word.size();
        return true;
    }
    // Matches `text` exactly, case included.
    bool Exact(std::string_view text)
    {
        if (m_text.substr(m_pos, text.size()) != text)
            return false;
        m_pos += text.size();
        return true;
    }
    std::optional<std::int64_t> Count()
    {
        std::int64_t value = 0;
        std::size_t digits = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            if (++digits > kMaxCountDigits)
                return std::nullopt;
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        if (digits == 0)
            return std::nullopt;
        return value;
    }
    // A class name: letters, digits and underscores.
    std::string_view Name()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    bool AtEnd() const { return m_pos == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The class a "SELECT * FROM Class" statement names, or empty for any other statement.
std::string SelectAllFrom(std::string_view statement)
{
    CWordReader reader(statement);
    if (!reader.Blanks(false) || !reader.Word("select") || !reader.Blanks(true) || !reader.Word("*") ||
        !reader.Blanks(true) || !reader.Word("from") || !reader.Blanks(true))
        return {};
    const std::string name(reader.Name());
    if (name.empty() || !reader.Blanks(false) || !reader.AtEnd())
        return {};
    return name;
}

// The context value `name` as text; nothing when it is missing or not a string.
std::optional<std::string> ContextText(IWbemContext* context, LPCWSTR name)
{
    CComVariant value;
    if (FAILED(context->GetValue(name, 0, &value)) || value.vt != VT_BSTR)
        return std::nullopt;
    return netglass::BstrToUtf8(value.bstrVal);
}

// The store file's identity, so that a file put in its place is opened anew. The change time
// tells a new file from an old one that got its inode number again; it also moves when the
// log is written back into the file, which costs no more than one open.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    time_t changedSeconds = 0;
    long changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the plain file at `path`; nothing, with the reason in `error`, for a path
// that names nothing or something else: a FIFO or a device would block the open that follows.
std::optional<FileIdentity> IdentityOf(const std::string& path, std::string& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "cannot open " + path + ": not a regular file";
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

// How long a request waits while another one looks at or opens the store file: a file system
// that hangs holds up the request that met it, and every other request gives up after this.
constexpr std::chrono::seconds kStoreLookWait{2};

HRESULT MakeEnum(std::vector<CComPtr<IWbemClassObject>> objects, IEnumWbemClassObject** result)
{
    CWbemObjectEnum* items = CWbemObjectEnum::Create(std::move(objects));
    if (items == nullptr)
        return E_OUTOFMEMORY;
    *result = items;
    return WBEM_S_NO_ERROR;
}

}  // namespace

// The process keeps the newest store it opened, with its prepared reads, for every connection
// after it: each connection of a chart request would otherwise open the file, read its schema
// and prepare its statements anew. The store is opened again when the path names another
// file, and after a read on it failed.
struct CHarbormonProvider::SharedStore {
    std::mutex mutex;  // calls through every connection take turns on the one handle
    std::unique_ptr<CHarbormonStore> store;
    std::string path;
    FileIdentity identity;
    std::atomic<bool> failed{false};
};

namespace {

// The turn of one request to look at the store file (with stat, then perhaps an open): only
// one request looks at a time, and none holds the lock while it looks, since either call may
// block for as long as the file system hangs. Given back, and the waiting requests woken, on
// every path.
class LookTurn {
public:
    // Waits, at most kStoreLookWait, for the request looking now; `Taken` tells whether the
    // turn came.
    LookTurn(std::unique_lock<std::mutex>& lock, std::condition_variable& done, bool& looking)
        : m_lock(lock), m_done(done), m_looking(looking)
    {
        m_taken = done.wait_for(lock, kStoreLookWait, [&] { return !looking; });
        if (m_taken)
            looking = true;
    }
    ~LookTurn()
    {
        if (!m_taken)
            return;
        if (!m_lock.owns_lock())
            m_lock.lock();
        m_looking = false;
        m_done.notify_all();
    }
    LookTurn(const LookTurn&) = delete;
    LookTurn& operator=(const LookTurn&) = delete;

    bool Taken() const { return m_taken; }

private:
    std::unique_lock<std::mutex>& m_lock;
    std::condition_variable& m_done;
    bool& m_looking;
    bool m_taken = false;
};

}  // namespace

std::shared_ptr<CHarbormonProvider::SharedStore> CHarbormonProvider::AcquireStore(const std::string& storePath,
                                                                                  std::string& error)
{
    static std::mutex s_lock;
    static std::condition_variable s_looked;
    static bool s_looking = false;
    static std::shared_ptr<SharedStore> s_newest;
    std::unique_lock lock(s_lock);
    const LookTurn turn(lock, s_looked, s_looking);
    if (!turn.Taken()) {
        error = "cannot open " + storePath + ": another request has been opening it for more than " +
                std::to_string(kStoreLookWait.count()) + " s";
        return nullptr;
    }
    lock.unlock();
    const auto identity = IdentityOf(storePath, error);
    lock.lock();
    if (s_newest && identity && s_newest->path == storePath && s_newest->identity == *identity && !s_newest->failed)
        return s_newest;
    s_newest.reset();
    if (!identity)
        return nullptr;
    lock.unlock();
    auto store = CHarbormonStore::Open(storePath, CHarbormonStore::Mode::ReadOnly, error);
    if (!store)
        return nullptr;
    // The identity read before opening: a file swapped in meanwhile is opened again next time.
    auto shared = std::make_shared<SharedStore>();
    shared->store = std::move(store);
    shared->path = storePath;
    shared->identity = *identity;
    lock.lock();
    s_newest = shared;
    return shared;
}

CHarbormonProvider::CHarbormonProvider(std::shared_ptr<SharedStore> store) : m_store(std::move(store)) {}

CHarbormonProvider::~CHarbormonProvider() = default;

HRESULT CHarbormonProvider::Connect(const std::string& storePath, IWbemServices** services)
{
    if (services == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    std::string error;
    auto store = AcquireStore(storePath, error);
    if (!store) {
        std::fprintf(stderr, "Harbormon provider: %s\n", error.c_str());
        return WBEM_E_FAILED;
    }
    auto* provider = new (std::nothrow) CHarbormonProvider(std::move(store));
    if (provider == nullptr)
        return E_OUTOFMEMORY;
    *services = provider;
    return WBEM_S_NO_ERROR;
}

std::optional<std::int64_t> CHarbormonProvider::ParseRecordSelection(std::string_view selection, std::string_view task)
{
    CWordReader reader(selection);
    if (!reader.Blanks(false) || !reader.Word("select") || !reader.Blanks(true) || !reader.Word("top") ||
        !reader.Blanks(true))
        return std::nullopt;
    const auto count = reader.Count();
    if (!count || !reader.Blanks(true) || !reader.Word("*") || !reader.Blanks(true) || !reader.Word("from") ||
        !reader.Blanks(true) || !reader.Exact("[") || !reader.Exact(task) || !reader.Exact("]") ||
        !reader.Blanks(true) || !reader.Word("order") || !reader.Blanks(true) || !reader.Word("by") ||
        !reader.Blanks(true) || !reader.Word("PollStartTime") || !reader.Blanks(true) || !reader.Word("desc") ||
        !reader.Blanks(false) || !reader.AtEnd())
        return std::nullopt;
    return count;
}

HRESULT CHarbormonProvider::ExecQuery(const BSTR language, const BSTR query, long, IWbemContext* context,
                                      IEnumWbemClassObject** result)
{
    // Every result is read in full when the query runs, so the enumerator is forward-only
    // and ready at once whatever the flags ask.
    if (result == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    *result = nullptr;
    if (language == nullptr || query == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    if (!netglass::SameName(netglass::BstrView(language), u"WQL"))
        return WBEM_E_INVALID_QUERY_TYPE;
    const std::u16string className = netglass::Utf8ToUtf16(SelectAllFrom(netglass::BstrToUtf8(query)));
    if (className.empty())
        return WBEM_E_INVALID_QUERY;
    if (netglass::SameName(className, u"TaskObject"))
        return QueryTasks(context, result);
    if (netglass::SameName(className, u"TaskDataRecord"))
        return QueryRecords(context, result);
    return WBEM_E_INVALID_CLASS;
}

HRESULT CHarbormonProvider::QueryTasks(IWbemContext* context, IEnumWbemClassObject** result)
{
    // A context that names a task asks for that one task only.
    const auto name = context != nullptr ? ContextText(context, u"TaskName") : std::nullopt;
    std::vector<HarbormonTask> tasks;
    {
        std::lock_guard lock(m_store->mutex);
        const std::string error = name ? m_store->store->ReadTask(*name, tasks)
                                       : m_store->store->ReadTasks(tasks, false);
        if (!error.empty()) {
            m_store->failed = true;
            return WBEM_E_FAILED;
        }
    }
    std::vector<CComPtr<IWbemClassObject>> objects;
    objects.reserve(tasks.size());
    for (const HarbormonTask& task : tasks) {
        CComPtr<IWbemClassObject> holder;
        CWbemObject* object = CWbemObject::Create();
        holder.Attach(object);
        if (object == nullptr || !object->SetString(u"TaskName", task.name) ||
            !object->SetStringArray(u"MibVariables", task.variables))
            return E_OUTOFMEMORY;
        objects.push_back(std::move(holder));
    }
    return MakeEnum(std::move(objects), result);
}

HRESULT CHarbormonProvider::QueryRecords(IWbemContext* context, IEnumWbemClassObject** result)
{
    if (context == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    const auto task = ContextText(context, u"TaskName");
    const auto selection = ContextText(context, u"QueryString");
    if (!task || !selection)
        return WBEM_E_INVALID_PARAMETER;
    const auto count = ParseRecordSelection(*selection, *task);
    if (!count)
        return WBEM_E_INVALID_QUERY;
    // Each record becomes its object as the store reads it, without a copy in between.
    std::vector<CComPtr<IWbemClassObject>> objects;
    bool outOfMemory = false;
    {
        std::lock_guard lock(m_store->mutex);
        const std::string error = m_store->store->ReadLatestRecords(
            *task, *count, [&](std::string_view pollStartTime, std::string_view values) {
                CComPtr<IWbemClassObject> holder;
                CWbemObject* object = CWbemObject::Create();
                holder.Attach(object);
                outOfMemory = object == nullptr || !object->SetString(u"PollStartTime", pollStartTime) ||
                              !object->SetString(u"MibValues", values);
                if (!outOfMemory)
                    objects.push_back(std::move(holder));
                return !outOfMemory;
            });
        if (outOfMemory)
            return E_OUTOFMEMORY;
        if (!error.empty()) {
            m_store->failed = true;
            return WBEM_E_FAILED;
        }
    }
    return MakeEnum(std::move(objects), result);
}

HRESULT CHarbormonProvider::SetBlanket(IUnknown*, DWORD, DWORD, OLECHAR*, DWORD, DWORD, RPC_AUTH_IDENTITY_HANDLE, DWORD)
{
    // The store is read in-process: there is no transport whose security could change.
    return S_OK;
}
