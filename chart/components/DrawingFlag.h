#pragma once
// The one process-wide flag that is set while any chart draws. A draw that finds it set,
// nested inside another draw or on another thread, does not draw at all.

// Takes the flag in one atomic test-and-set when it is free and gives it back when it goes
// out of scope, however the draw ends.
class GVGDrawingFlag {
public:
    GVGDrawingFlag();
    ~GVGDrawingFlag();
    GVGDrawingFlag(const GVGDrawingFlag&) = delete;
    GVGDrawingFlag& operator=(const GVGDrawingFlag&) = delete;

    // False when another draw held the flag: the caller must return without drawing.
    bool Acquired() const { return m_held; }
    // Gives the flag back early (a banded print draws its bands as draws of their own).
    void Release();

    // Whether any chart of the process is drawing now.
    static bool IsSet();

private:
    bool m_held;
};
