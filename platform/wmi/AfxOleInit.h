#pragma once
// Starts OLE for the calling thread, as an application object does when its module loads.
#include "core/WinTypes.h"

// TRUE when the calling thread is joined to COM (it may already have been).
BOOL AfxOleInit();
