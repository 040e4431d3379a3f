#pragma once
// A block from the runtime's malloc with one owner, which frees it: memory files hand out such
// blocks and packed DIBs live in them.
#include "core/WinTypes.h"

#include <cstdlib>
#include <memory>

namespace netglass {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

using MallocBlock = std::unique_ptr<BYTE, FreeDeleter>;

}  // namespace netglass
