#pragma once
// Pixels per inch of a device, asked of its attribute device as the chart's size code does.
class CDC;

// LOGPIXELSX or LOGPIXELSY (or any other capability index) of dc's attribute device; of the
// screen when dc is null.
int DeviceCaps(CDC* dc, int index);
