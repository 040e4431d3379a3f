/*
 * A single exchange both tests and takes the flag, so of two draws starting together exactly one
 * holds it, and only the holder clears it.
 */
#include "chart/components/DrawingFlag.h"

#include <atomic>

namespace {

std::atomic<bool> g_drawing{false};

}  // namespace

GVGDrawingFlag::GVGDrawingFlag() : m_held(!g_drawing.exchange(true, std::memory_order_acq_rel)) {}

GVGDrawingFlag::~GVGDrawingFlag() { Release(); }

void GVGDrawingFlag::Release()
{
    if (m_held) {
        m_held = false;
        g_drawing.store(false, std::memory_order_release);
    }
}

bool GVGDrawingFlag::IsSet() { return g_drawing.load(std::memory_order_acquire); }
