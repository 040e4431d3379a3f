/*
 * Runs the index scale's label builder over groups, under its own kind id.
 */
#include "chart/scales/GroupScale.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(GVGGroupScale, GVGIndexScale, VERSIONABLE_SCHEMA | 1)

GVGGroupScale::GVGGroupScale() { m_kindId = kGroupScale; }

void GVGGroupScale::CreateLabels() { BuildCategoryLabels(true); }
