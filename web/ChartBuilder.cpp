// The chart builder. Drawing needs the chart engine's display and legend components, which
// this build does not have yet, so no chart and no error picture can be drawn: every build
// fails, says so on standard error, and the request ends with the extension's message page.
#include "web/GraphletExtension.h"

#include "core/CString.h"

#include <cstdio>

BOOL CGraphletExtension::BuildChart(CString, CString, CFile*, int, int, int, int, BOOL, int)
{
    std::fprintf(stderr, "graphlet: no chart drawn: this build has no chart builder\n");
    return FALSE;
}
