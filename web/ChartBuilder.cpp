// The chart builder: draws a task's polls, or an error image, into a memory bitmap through
// the one chart object and writes it as a JPEG; and the code 5 image of a busy chart object,
// drawn apart from it. Drawing a chart needs the chart engine's display and legend
// components, which this build does not have yet, so no chart and no error picture can be
// drawn through the chart object: every build fails, says so on standard error, and the
// request ends with the extension's message page.
#include "web/GraphletExtension.h"

#include "core/CString.h"
#include "core/Exception.h"
#include "web/ChartCanvas.h"
#include "web/ChartLayout.h"
#include "web/ErrorText.h"

#include <cstdio>
#include <exception>

BOOL CGraphletExtension::BuildChart(CString, CString, CFile*, int, int, int, int, BOOL, int)
{
    std::fprintf(stderr, "graphlet: no chart drawn: this build has no chart builder\n");
    return FALSE;
}

BOOL CGraphletExtension::BuildBusyImage(CFile* file)
{
    // Not drawn through a chart: the chart engine lets one chart of the process draw at a
    // time, and a draw of our own now would make the busy request's own chart draw nothing.
    // The error image's display and legend paint nothing but white paper, so the paper and
    // the two lines are the whole picture.
    try {
        ChartCanvas canvas;
        if (!canvas.Create(kErrorImageSize.width, kErrorImageSize.height))
            return FALSE;
        if (!DrawErrorText(canvas.GetDC(), CHART_ERR_MEMFILE_CREATE))
            return FALSE;
        return canvas.WriteJpeg(file) ? TRUE : FALSE;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "graphlet: the busy image was not drawn: %s\n", e.what());
    } catch (CException* e) {
        e->Delete();
        std::fprintf(stderr, "graphlet: the busy image was not drawn\n");
    }
    return FALSE;
}
