#pragma once
// A position list, as scales record them for tick marks and grid lines, that owns its points.
#include <utility>
#include <vector>

#include "core/PtrList.h"
#include "core/WinTypes.h"

struct Positions {
    explicit Positions(std::vector<POINT> points) : m_points(std::move(points))
    {
        for (POINT& p : m_points)
            list.AddTail(&p);
    }
    CPtrList list;

private:
    std::vector<POINT> m_points;
};
