#pragma once
// CScale: a closed range of doubles, widened value by value. An empty range has taken no
// value yet; its bounds are then 0 and mean nothing.
//
// Archive record: m_max (8 bytes), m_min (8 bytes), m_empty (4 bytes).
#include "core/Object.h"

class CScale : public CObject {
    DECLARE_SERIAL(CScale)
public:
    CScale() = default;
    CScale(const CScale& other) : CObject(), m_max(other.m_max), m_min(other.m_min), m_empty(other.m_empty) {}
    CScale& operator=(const CScale& other)
    {
        m_max = other.m_max;
        m_min = other.m_min;
        m_empty = other.m_empty;
        return *this;
    }
    ~CScale() override = default;

    void Serialize(CArchive& ar) override;
    virtual BOOL IsEmpty() const { return m_empty; }
    // log10(max / min) when both bounds are above 0, else 1.0.
    virtual double GetLogRatio() const;

    // Takes v in: an empty range becomes [v, v], otherwise the bound that v passes moves to
    // it. A value that is not finite is ignored, so a bad value cannot poison a range.
    void Update(double v);
    // Maximum minus minimum, also of an empty range.
    double GetSpan() const { return m_max - m_min; }

    double m_max = 0.0;
    double m_min = 0.0;
    BOOL m_empty = TRUE;
};
