/*
 * Gives null for every input; the bytes and the length are never read.
 */
#include "engine2d/cocoa/CCData.h"

namespace engine2d {

CCObject* dataObjectFromBytes(const unsigned char*, unsigned long)
{
    return nullptr;
}

} // namespace engine2d
