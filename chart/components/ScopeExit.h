#pragma once
// GVGScopeExit: runs a clean-up when its scope ends, on every path out (a return or an
// exception), so that a draw state taken at the top of a function (the in-draw and modified
// marks, a layout switch, a saved rectangle, a colour code lent to a step) is always given back.
//
//   m_inDraw = TRUE;
//   GVGScopeExit state([&] { m_inDraw = FALSE; });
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
