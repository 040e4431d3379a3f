#pragma once
// GVGraphException: every failure that the chart engine detects, as one exception class with
// an integer code. The code names a message in the module's string table:
//
//   code  0      1      2      3      4      5      6      7      8      9      10     11
//   id    53512  53560  53561  53562  53563  53564  53513  53524  53565  53566  53567  53511
//   code  12     13     14     15     16     17     18     19     20     21     22     23
//   id    53568  53569  53570  53514  53515  53516  53519  53520  53518  53521  53522  53523
//   any other code: 53517
//
// Thrown by pointer through ThrowGraphException; the handler that catches one deletes it
// (Delete(), or a CExceptionGuard).
#include "core/Exception.h"

#include <type_traits>

class GVGraphException : public CException {
    DECLARE_DYNCREATE(GVGraphException)
public:
    explicit GVGraphException(int code = 0) : m_code(code) {}
    ~GVGraphException() override = default;

    // The code's message into buffer: at most size - 1 bytes, never cutting a character, and
    // a terminating zero. Code 0 and a message that cannot be loaded give an empty buffer,
    // string id 0 and FALSE; a null buffer gives FALSE and is left alone.
    BOOL GetErrorMessage(LPTSTR buffer, UINT size, PUINT pStringId = nullptr) const override;
    // The string id of codes outside the table.
    virtual int GetDefaultStringId() const { return kDefaultStringId; }
    // The string id of m_code.
    virtual int GetStringId() const;

    // Tells the user the message (a code-0 exception shows an empty one). Without a window
    // this is one line on standard error; nothing waits for an answer.
    void Report();

    static constexpr int kDefaultStringId = 53517;
    // The codes that more than one part of the engine raises.
    static constexpr int kNoSuchGroup = 2;
    static constexpr int kNoSuchIndex = 3;
    static constexpr int kNoBuffer = 6;
    static constexpr int kUnevenPair = 7;
    static constexpr int kFontError = 10;
    static constexpr int kLabelsLeaveNoArea = 17;
    static constexpr int kOutsideDrawError = 18;

    int m_code;
};

// Raises the chart exception with this code; does not return.
[[noreturn]] void ThrowGraphException(int code);

// What lookup gives, or `missing` when it raises the chart exception of a group or an index
// the chart does not have (or hides while it draws); any other chart exception goes on with
// its code.
template <class Lookup, class T = std::invoke_result_t<Lookup&>> T UnlessMissing(Lookup lookup, T missing = T{})
{
    try {
        return lookup();
    } catch (GVGraphException* e) {
        const int code = e->m_code;
        e->Delete();
        if (code == GVGraphException::kNoSuchGroup || code == GVGraphException::kNoSuchIndex)
            return missing;
        ThrowGraphException(code);
    }
}
