/*
 * Creates integer objects and hands the creator's reference to the autorelease pool.
 */
#include "engine2d/cocoa/CCInteger.h"

namespace engine2d {

CCInteger* CCInteger::create(int value)
{
    return static_cast<CCInteger*>((new CCInteger(value))->autorelease());
}

} // namespace engine2d
