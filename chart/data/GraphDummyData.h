#pragma once
// GVGraphDummyData: the stand-by item handed out where no real item exists (a chart asked for
// a missing group or index). It is read-only in fact: its setters do nothing, and what its
// getters hand out by pointer or reference (style, annotations, range) is a scratch copy of
// this thread, reset on every call, so a caller that writes through it changes nothing that
// the next caller sees. Reads change no member, so several threads may share one instance.
// It reports GVGraphData's run-time class and writes GVGraphData's archive record.
#include "chart/data/GraphData.h"

class GVGraphDummyData : public GVGraphData {
public:
    GVGraphDummyData() = default;
    ~GVGraphDummyData() override = default;

    // Writes the item's record; reading consumes a record and keeps nothing of it.
    void Serialize(CArchive& ar) override;
    GVGraphStyle* GetStyle() override;
    void SetNull(BOOL) override {}
    void ResetRange() override {}
    CString& GetAnnotation(int id) override;
    void SetValue(double) override {}
    void SetAnnotation(LPCSTR, BOOL, int) override {}
    void AddAnnotation(int, LPCSTR) override {}
    GVGraphAnnotationList* GetAnnotationList() override;
    CScale* GetRangeScale() override;

    // The module's own instance, shared by every chart and thread for the module's life.
    static GVGraphDummyData& Shared();
};
