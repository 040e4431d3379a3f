#pragma once
// GVGLogScale: an axis scale over a logarithmic range, labelled by decades (see LogSteps.h).
// It keeps the decimal scale's kind id and archive record and hides overlapping labels; only
// the choice and placing of its labels differ.
#include "chart/scales/DecimalScale.h"

class GVGLogScale : public GVGDecimalScale {
    DECLARE_SERIAL(GVGLogScale)
public:
    GVGLogScale();
    ~GVGLogScale() override = default;

    // A label at the minimum (unless it lies high in its decade), one at each step of every
    // decade (text at decade values only, unless the range is narrow or the steps are few)
    // and one at the maximum; only while the scale is drawing. A minimum or maximum of 0 or
    // less raises chart exception 22 and leaves the labels as they were; a range that is not
    // finite, runs backwards or would need more labels than the line has pixels leaves no
    // labels; a line shorter than one pixel leaves them as they were.
    void CreateLabels() override;
};
