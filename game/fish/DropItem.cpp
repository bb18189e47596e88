/*
 * Calls the item's member callback on its target layer with the item's point.
 */
#include "game/fish/DropItem.h"

#include "game/fish/DropItemRegisterLayer.h"

bool triggerDropItem(DropItem* item)
{
    if (!item || !item->getCallback() || !item->getTarget()) {
        return false;
    }
    (item->getTarget()->*item->getCallback())(item->getPoint());
    return true;
}
