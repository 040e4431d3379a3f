/*
 * Registers the background component for archiving and sets its kind id.
 */
#include "chart/GraphBackground.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(GVGraphBackground, GVGraphComponent, VERSIONABLE_SCHEMA | 1)

GVGraphBackground::GVGraphBackground() { m_kindId = kBackground; }
