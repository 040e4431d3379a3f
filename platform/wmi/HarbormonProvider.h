#pragma once
// CHarbormonProvider: one connection to the Harbormon namespace, over the store file.
//
//   "Select * from TaskObject"      every task, or only the one that the context's TaskName
//                                   names: TaskName (string) and MibVariables (string array,
//                                   in series order)
//   "Select * from TaskDataRecord"  the newest records of one task, newest first:
//                                   PollStartTime (CIM DATETIME text) and MibValues (the
//                                   values, comma-separated). The context carries TaskName and
//                                   QueryString, which must read
//                                   "SELECT TOP n * FROM [TaskName] ORDER BY PollStartTime DESC"
//                                   (keywords in any case) for that same name; n is 0 or more.
//
// The connections of a process share one store handle while it serves: opened by the first,
// opened again when the path names another file or a read on it failed. The query text only
// selects among these fixed reads: the task name and the count reach SQLite as bound
// parameters.
#include "wmi/HarbormonStore.h"
#include "wmi/UnknownImpl.h"
#include "wmi/Wbem.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class CHarbormonProvider : public CUnknownImpl<IWbemServices, IClientSecurity> {
public:
    // A new connection over the store at `storePath`; WBEM_E_FAILED (with one line on standard
    // error) when the store cannot be opened.
    static HRESULT Connect(const std::string& storePath, IWbemServices** services);

    HRESULT ExecQuery(const BSTR language, const BSTR query, long flags, IWbemContext* context,
                      IEnumWbemClassObject** result) override;
    HRESULT SetBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, OLECHAR* serverPrincipal,
                       DWORD authnLevel, DWORD impLevel, RPC_AUTH_IDENTITY_HANDLE authInfo,
                       DWORD capabilities) override;

    // The record count that a QueryString asks for, when it has the one accepted shape and
    // names `task`; nothing otherwise.
    static std::optional<std::int64_t> ParseRecordSelection(std::string_view selection, std::string_view task);

private:
    struct SharedStore;

    // The process's store handle for the path, opened when there is none that serves; null,
    // with the reason in `error`, when the file cannot be opened.
    static std::shared_ptr<SharedStore> AcquireStore(const std::string& storePath, std::string& error);

    explicit CHarbormonProvider(std::shared_ptr<SharedStore> store);
    ~CHarbormonProvider() override;

    HRESULT QueryTasks(IWbemContext* context, IEnumWbemClassObject** result);
    HRESULT QueryRecords(IWbemContext* context, IEnumWbemClassObject** result);

    std::shared_ptr<SharedStore> m_store;
};
