// The walk over a node's children that drawing, touch handling and menus share.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"

namespace engine2d {

// Children in order; a null entry ends the walk, and so does a missing array.
template <typename Visit> void forEachChild(CCArray* children, Visit visit)
{
    for (unsigned i = 0; children && i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (!child) {
            break;
        }
        visit(child);
    }
}

} // namespace engine2d
