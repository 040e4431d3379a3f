#pragma once
// A property a fuzz target asserts beyond "no crash": when it fails, the run stops as on a
// crash and libFuzzer keeps the input.
#include <cstdlib>

namespace netglass::fuzz {

inline void Expect(bool holds)
{
    if (!holds)
        std::abort();
}

}  // namespace netglass::fuzz
