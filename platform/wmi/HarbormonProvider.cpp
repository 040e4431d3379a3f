#include "wmi/HarbormonProvider.h"

#include "wmi/ComPtr.h"
#include "wmi/Utf16.h"
#include "wmi/WbemObject.h"
#include "wmi/WbemObjectEnum.h"

#include <cctype>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// The largest record count a selection may ask for; more digits are refused, not wrapped.
constexpr std::size_t kMaxCountDigits = 9;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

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
    if (!reader.Blanks(false) || !reader.Word("select") || !reader.Blanks(true) ||
        !reader.Word("*") || !reader.Blanks(true) || !reader.Word("from") || !reader.Blanks(true))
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

HRESULT MakeEnum(std::vector<CComPtr<IWbemClassObject>> objects, IEnumWbemClassObject** result)
{
    CWbemObjectEnum* items = CWbemObjectEnum::Create(std::move(objects));
    if (items == nullptr)
        return E_OUTOFMEMORY;
    *result = items;
    return WBEM_S_NO_ERROR;
}

}  // namespace

CHarbormonProvider::CHarbormonProvider(std::unique_ptr<CHarbormonStore> store)
    : m_store(std::move(store))
{
}

HRESULT CHarbormonProvider::Connect(const std::string& storePath, IWbemServices** services)
{
    if (services == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    std::string error;
    auto store = CHarbormonStore::Open(storePath, CHarbormonStore::Mode::ReadOnly, error);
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

std::optional<std::int64_t> CHarbormonProvider::ParseRecordSelection(std::string_view selection,
                                                                     std::string_view task)
{
    CWordReader reader(selection);
    if (!reader.Blanks(false) || !reader.Word("select") || !reader.Blanks(true) ||
        !reader.Word("top") || !reader.Blanks(true))
        return std::nullopt;
    const auto count = reader.Count();
    if (!count || !reader.Blanks(true) || !reader.Word("*") || !reader.Blanks(true) ||
        !reader.Word("from") || !reader.Blanks(true) || !reader.Exact("[") ||
        !reader.Exact(task) || !reader.Exact("]") || !reader.Blanks(true) ||
        !reader.Word("order") || !reader.Blanks(true) || !reader.Word("by") ||
        !reader.Blanks(true) || !reader.Word("PollStartTime") || !reader.Blanks(true) ||
        !reader.Word("desc") || !reader.Blanks(false) || !reader.AtEnd())
        return std::nullopt;
    return count;
}

HRESULT CHarbormonProvider::ExecQuery(const BSTR language, const BSTR query, long,
                                      IWbemContext* context, IEnumWbemClassObject** result)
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
        return QueryTasks(result);
    if (netglass::SameName(className, u"TaskDataRecord"))
        return QueryRecords(context, result);
    return WBEM_E_INVALID_CLASS;
}

HRESULT CHarbormonProvider::QueryTasks(IEnumWbemClassObject** result)
{
    std::vector<HarbormonTask> tasks;
    {
        std::lock_guard lock(m_mutex);
        if (!m_store->ReadTasks(tasks, false).empty())
            return WBEM_E_FAILED;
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
    std::vector<HarbormonRecord> records;
    {
        std::lock_guard lock(m_mutex);
        if (!m_store->ReadLatestRecords(*task, *count, records).empty())
            return WBEM_E_FAILED;
    }
    std::vector<CComPtr<IWbemClassObject>> objects;
    objects.reserve(records.size());
    for (const HarbormonRecord& record : records) {
        CComPtr<IWbemClassObject> holder;
        CWbemObject* object = CWbemObject::Create();
        holder.Attach(object);
        if (object == nullptr || !object->SetString(u"PollStartTime", record.pollStartTime) ||
            !object->SetString(u"MibValues", record.values))
            return E_OUTOFMEMORY;
        objects.push_back(std::move(holder));
    }
    return MakeEnum(std::move(objects), result);
}

HRESULT CHarbormonProvider::SetBlanket(IUnknown*, DWORD, DWORD, OLECHAR*, DWORD, DWORD,
                                       RPC_AUTH_IDENTITY_HANDLE, DWORD)
{
    // The store is read in-process: there is no transport whose security could change.
    return S_OK;
}
