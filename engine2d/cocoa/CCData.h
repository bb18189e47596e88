// Byte buffers as engine objects.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

// There is no data-object class: received bytes handed through here give null.
CCObject* dataObjectFromBytes(const unsigned char* bytes, unsigned long length);

} // namespace engine2d
