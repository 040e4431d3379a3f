#pragma once
// The drawing layer in one include.
#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/DC.h"
#include "gdi/Font.h"
#include "gdi/GdiFunctions.h"
#include "gdi/GdiObject.h"
#include "gdi/GdiTypes.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"
#include "gdi/RecordingDC.h"
#include "gdi/Rgn.h"
