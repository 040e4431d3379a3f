#pragma once
// GVGraphData: one data item of a chart: a value with a null flag, the range of every value
// it ever held, annotations by id and a drawing style.
//
// Archive record: m_annotations (list record), m_style (style record), m_range (range record),
// m_value (8 bytes), m_null (4 bytes).
#include "chart/data/GraphAnnotation.h"
#include "chart/data/GraphStyle.h"
#include "chart/data/Scale.h"

class GVGraphData : public CObject {
    DECLARE_SERIAL(GVGraphData)
public:
    // A null item: value 0.0, empty range, data style.
    GVGraphData();
    ~GVGraphData() override = default;
    GVGraphData(const GVGraphData&) = delete;
    GVGraphData& operator=(const GVGraphData&) = delete;

    void Serialize(CArchive& ar) override;
    // Back to the state of a new item: null, value 0.0, empty range, no annotations, data
    // style; nothing of what it held before stays.
    void Reset();
    // As Reset, except that an annotation of that id stays where it is when it is the item's
    // only one: for a caller that sets that text next, which then overwrites it in place
    // instead of making it anew.
    void ResetForText(int id);
    // The embedded style; callers change it in place.
    virtual GVGraphStyle* GetStyle() { return &m_style; }
    virtual void SetNull(BOOL bNull) { m_null = bNull; }
    virtual BOOL IsNull() const { return m_null; }
    virtual double GetLogValue() { return GetValue(TRUE); }
    // Value 0.0 and an empty range; the null flag stays.
    virtual void ResetRange();
    virtual CScale GetRange() { return m_range; }
    virtual BOOL IsDynamic() const { return FALSE; }
    virtual CString& GetAnnotation(int id) { return m_annotations.GetText(id); }
    // The value; with bLog its log10 when it is above 0, else -99.0.
    virtual double GetValue(BOOL bLog = FALSE);
    // Stores v, widens the range with it and clears the null flag. A value that is not finite
    // cannot be drawn or ranged: the item becomes null with value 0.0 and its range unchanged.
    virtual void SetValue(double v);
    // With bClear the annotations go first; then the text of that id is set.
    virtual void SetAnnotation(LPCSTR text, BOOL bClear, int id);
    virtual void AddAnnotation(int id, LPCSTR text) { m_annotations.SetText(id, text); }
    virtual GVGraphAnnotationList* GetAnnotationList() { return &m_annotations; }
    virtual CScale* GetRangeScale() { return &m_range; }

    static constexpr double kLogOfNothing = -99.0;
    // The base-10 logarithm of v as items read it: kLogOfNothing for a value of 0 or below,
    // which has none; NaN stays NaN.
    static double LogOf(double v);

    CScale m_range;
    double m_value = 0.0;
    GVGraphAnnotationList m_annotations;
    GVGraphStyle m_style;
    BOOL m_null = TRUE;

private:
    void ResetAllButAnnotations();
};
