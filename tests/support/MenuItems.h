// A layout panel's menu item pressed without a touch: the panel's click
// hook called with an item of the tag, as its menu calls it.
#pragma once

#include "engine2d/menu_nodes/CCMenuItem.h"

namespace velorin_test {

template <typename Panel> void pressItem(Panel* panel, int tag)
{
    engine2d::CCMenuItem item;
    item.setTag(tag);
    panel->onMenuItemClicked(&item);
}

} // namespace velorin_test
