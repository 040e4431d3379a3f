/*
 * Adds only a kind id and a template keyword to the base component, whose frame drawing it
 * inherits.
 */
#include "chart/components/GraphBackground.h"

#include "chart/data/TemplateText.h"
#include "core/Archive.h"

IMPLEMENT_SERIAL(GVGraphBackground, GVGraphComponent, VERSIONABLE_SCHEMA | 1)

GVGraphBackground::GVGraphBackground() { m_kindId = kBackground; }

void GVGraphBackground::WriteKeyword(CFile* file) { WriteTemplateText(file, "background "); }
