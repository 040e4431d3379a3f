#pragma once
// CComPtr<T>: holds one reference to a COM interface and gives it back when it goes out of
// scope, so every interface of a query is released on every path.
#include "wmi/Unknown.h"

#include <memory>
#include <utility>

template <class T> class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* p) : p(p)  // NOLINT: takes a new reference like a plain pointer copy
    {
        if (p != nullptr)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~CComPtr() { Release(); }

    CComPtr& operator=(const CComPtr& other)
    {
        if (this != std::addressof(other)) {
            T* old = std::exchange(p, other.p);
            if (p != nullptr)
                p->AddRef();
            if (old != nullptr)
                old->Release();
        }
        return *this;
    }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != std::addressof(other)) {
            T* old = std::exchange(p, std::exchange(other.p, nullptr));
            if (old != nullptr)
                old->Release();
        }
        return *this;
    }

    // The address of the held pointer, for calls that return a new reference through T**;
    // whatever was held before is given back first, so nothing leaks.
    T** operator&()
    {
        Release();
        return &p;
    }

    T* operator->() const { return p; }
    operator T*() const { return p; }  // NOLINT: stands in for the raw pointer in calls
    bool operator!() const { return p == nullptr; }

    // Gives the held reference back and empties the pointer.
    void Release()
    {
        if (T* old = std::exchange(p, nullptr))
            old->Release();
    }
    // Takes over a reference the caller already owns.
    void Attach(T* q)
    {
        T* old = std::exchange(p, q);
        if (old != nullptr)
            old->Release();
    }
    // Hands the held reference to the caller and empties the pointer.
    [[nodiscard]] T* Detach() { return std::exchange(p, nullptr); }

    // Asks the held object for interface Q; E_POINTER when nothing is held.
    template <class Q> HRESULT QueryInterface(Q** pp) const
    {
        if (pp == nullptr)
            return E_POINTER;
        *pp = nullptr;
        if (p == nullptr)
            return E_POINTER;
        return p->QueryInterface(Q::kIid, reinterpret_cast<void**>(pp));
    }

    T* p = nullptr;
};
