#pragma once
// GVGScopeExit: runs a clean-up when its scope ends, on every path out (a return or an
// exception), so that a state a step borrows for a while (a layout switch, a saved rectangle,
// a colour code lent to a step) is always given back. A component's device, window and drawing
// flag are not among them: the entry step (ComponentDraw.h) lends and takes back those.
//
//   const int colorIndex = m_colorIndex;
//   m_colorIndex = colorIndex >> 3;
//   GVGScopeExit fillCode([this, colorIndex] { m_colorIndex = colorIndex; });
//
// The clean-up runs from a destructor, so it must not throw; guards in one scope end in the
// reverse order of their declarations, as every other local does.
#include <utility>

template <class F> class [[nodiscard]] GVGScopeExit {
public:
    explicit GVGScopeExit(F cleanUp) : m_cleanUp(std::move(cleanUp)) {}
    ~GVGScopeExit() { m_cleanUp(); }
    GVGScopeExit(const GVGScopeExit&) = delete;
    GVGScopeExit& operator=(const GVGScopeExit&) = delete;

private:
    F m_cleanUp;
};
