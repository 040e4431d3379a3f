#pragma once
// CUnknownImpl<Interfaces...>: the reference counting and interface lookup that every object of
// this layer shares. A class derives from it with the interfaces it implements, is created
// with `new` holding one reference, and deletes itself when its count falls to zero. The
// count is atomic, so references may be taken and given back on any thread.
#include "wmi/Unknown.h"

#include <atomic>

template <class First, class... Rest> class CUnknownImpl : public First, public Rest... {
public:
    CUnknownImpl() = default;
    CUnknownImpl(const CUnknownImpl&) = delete;
    CUnknownImpl& operator=(const CUnknownImpl&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(static_cast<First*>(this));
        } else if (riid == First::kIid) {
            *ppv = static_cast<First*>(this);
        } else {
            (void)((riid == Rest::kIid ? (*ppv = static_cast<Rest*>(this), true) : false) || ...);
        }
        if (*ppv == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG AddRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }

    ULONG Release() override
    {
        const ULONG left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~CUnknownImpl() = default;

private:
    std::atomic<ULONG> m_refs{1};
};
