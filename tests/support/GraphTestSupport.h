#pragma once
// Helpers shared by the chart tests: a stroke's text, a date, a range of two values, the code
// of a chart exception that an operation raises, the messages a draw reports, and an archive
// round trip through a memory file.
#include <string>
#include <vector>

#include "chart/data/GraphException.h"
#include "chart/data/Scale.h"
#include "core/Archive.h"
#include "core/ArchiveException.h"
#include "core/MemFile.h"
#include "core/MessageBox.h"
#include "core/OleDateTime.h"

// A stroke from (x0, y0) to (x1, y1) as the stroke readers write it: "x0 y0 x1 y1".
inline std::string Stroke(int x0, int y0, int x1, int y1)
{
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1);
}

// A date as the date scales take it: days since the platform's epoch.
inline double Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return COleDateTime(year, month, day, hour, minute, second);
}

// A range holding lo and hi.
inline CScale Range(double lo, double hi)
{
    CScale r;
    r.Update(lo);
    r.Update(hi);
    return r;
}

// The code of the chart exception that f raises, or -1 when it raises none.
template <class F> int ChartExceptionCode(F&& f)
{
    try {
        f();
    } catch (GVGraphException* e) {
        const int code = e->m_code;
        e->Delete();
        return code;
    }
    return -1;
}

// The messages the chart reports while it lives (its chart exceptions' message boxes), kept
// instead of shown.
class ReportedMessages {
public:
    ReportedMessages()
    {
        m_previous = AfxSetMessageBoxHook(&Keep);
        Messages().clear();
    }
    ~ReportedMessages() { AfxSetMessageBoxHook(m_previous); }
    ReportedMessages(const ReportedMessages&) = delete;
    ReportedMessages& operator=(const ReportedMessages&) = delete;

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static int Keep(LPCTSTR text, UINT)
    {
        Messages().emplace_back(text != nullptr ? text : "");
        return IDOK;
    }
    AfxMessageBoxHook m_previous = nullptr;
};

// Reads object from file, from its start: the cause of the archive error the load raises, or -1
// when it reads cleanly.
inline int ArchiveLoadCause(CMemFile& file, CObject& object)
{
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Writes `written` into a memory file with its Serialize, then reads `read` back from it.
template <class T, class U> void ArchiveRoundTrip(T& written, U& read)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        written.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    ar.Close();
}
