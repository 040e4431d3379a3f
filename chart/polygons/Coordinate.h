#pragma once
// One point of a polygon as its text or a stock shape gives it, before it is compiled into
// device pixels.

class GVGCoordinate {
public:
    GVGCoordinate() = default;
    GVGCoordinate(float x, float y) : m_x(x), m_y(y) {}
    virtual ~GVGCoordinate() = default;

    // The int and double forms convert to float; a double beyond float range saturates.
    virtual void SetX(int x);
    virtual void SetX(double x);
    virtual void SetX(float x) { m_x = x; }
    virtual float GetX() const { return m_x; }
    virtual void SetY(int y);
    virtual void SetY(double y);
    virtual void SetY(float y) { m_y = y; }
    virtual float GetY() const { return m_y; }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
};
