#pragma once
// Pixels per inch of a device, asked of its attribute device as the chart's size code does.
class CDC;

// The device a drawing asks for its capabilities and fonts: dc's attribute device, or dc
// itself when it has none; null for null.
CDC* AttributeDC(CDC* dc);

// LOGPIXELSX or LOGPIXELSY (or any other capability index) of dc's attribute device; of the
// screen when dc is null.
int DeviceCaps(CDC* dc, int index);

// A font height as the platform takes it (negative: character height in pixels, positive: cell
// height) held within what the largest device can show. A height read from an archive or a
// template may be any int: a text taller than any device draws as tall as the largest one.
int DeviceFontHeight(int height);
