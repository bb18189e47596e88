#include "game/player/CountLimits.h"

#include <algorithm>

int CountLimits::held(long long count)
{
    return static_cast<int>(std::clamp<long long>(count, 0, kMaxCount));
}

int CountLimits::added(long long count, long long more)
{
    // Each side held to the bound first, so the sum itself cannot overflow.
    return held(held(count) + std::clamp<long long>(more, -kMaxCount, kMaxCount));
}
