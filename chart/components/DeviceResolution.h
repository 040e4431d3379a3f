#pragma once
// Pixels per inch of a device, asked of its attribute device as the chart's size code does.
class CDC;

// The device a drawing asks for its capabilities and fonts: dc's attribute device, or dc
// itself when it has none; null for null.
CDC* AttributeDC(CDC* dc);

// LOGPIXELSX or LOGPIXELSY (or any other capability index) of dc's attribute device; of the
// screen when dc is null.
int DeviceCaps(CDC* dc, int index);
