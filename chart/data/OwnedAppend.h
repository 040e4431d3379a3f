#pragma once
// Handing a heap object to a list that owns what it holds (components, labels, points). The
// list takes the object only once it holds it: when the list cannot grow, the exception
// passes with the object still in `owned`, which frees it, so nothing is lost and nothing is
// freed twice.
#include <memory>

#include "core/Position.h"

template <class List, class T> POSITION AppendOwned(List& list, std::unique_ptr<T> owned)
{
    const POSITION pos = list.AddTail(owned.get());
    owned.release();
    return pos;
}
