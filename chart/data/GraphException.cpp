/*
 * Turns a chart code into a string id, the id into text, and the text into a caller's buffer or a
 * message box. ThrowGraphException allocates the exception on the heap, so a handler that does not
 * delete it leaks it.
 */
#include "chart/data/GraphException.h"

#include "core/MessageBox.h"
#include "core/StringTable.h"

#include <array>

IMPLEMENT_DYNCREATE(GVGraphException, CException)

namespace {

constexpr std::array<int, 24> kStringIds = {
    53512, 53560, 53561, 53562, 53563, 53564, 53513, 53524, 53565, 53566, 53567, 53511,
    53568, 53569, 53570, 53514, 53515, 53516, 53519, 53520, 53518, 53521, 53522, 53523,
};

}  // namespace

int GVGraphException::GetStringId() const
{
    // Both ends are checked before indexing: code 3 gives 53562, while -1 and 24 go to the virtual
    // default.
    if (m_code < 0 || m_code >= static_cast<int>(kStringIds.size()))
        return GetDefaultStringId();
    return kStringIds[static_cast<std::size_t>(m_code)];
}

BOOL GVGraphException::GetErrorMessage(LPTSTR buffer, UINT size, PUINT pStringId) const
{
    if (buffer == nullptr)
        return FALSE;
    const int id = GetStringId();
    // Code 0 skips the lookup although the table has an id for it.
    const auto text = m_code == 0 ? std::nullopt : netglass::FindString(static_cast<UINT>(id));
    if (!text) {
        if (size > 0)
            buffer[0] = '\0';
        if (pStringId != nullptr)
            *pStringId = 0;
        return FALSE;
    }
    if (!CopyMessage(std::string(*text).c_str(), buffer, size))
        return FALSE;
    if (pStringId != nullptr)
        *pStringId = static_cast<UINT>(id);
    return TRUE;
}

void GVGraphException::Report()
{
    char message[256];
    // The result can be ignored: a failed lookup has already made message an empty string.
    GetErrorMessage(message, sizeof message, nullptr);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}

void ThrowGraphException(int code) { throw new GVGraphException(code); }
