/*
 * Builds a shop cell's tappable menu. Two faces are made from the same ShopItem and wrapped in a
 * sprite menu item that calls ItemForSaleBase::onItemTapped. The menu is placed in the list at the
 * item's truncated position, under a tag taken from the item's index.
 */
#include "game/ui/GoldCoin.h"

#include <cmath>

#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "game/ui/HelpPurchaeItemLayer.h"

using namespace engine2d;

namespace {

HelpPurchaeItemLayer* makeFace(const std::string& image, const ShopItem& item)
{
    auto* face = new HelpPurchaeItemLayer();
    if (!face->initWithItem(image, item)) {
        face->release();
        return nullptr;
    }
    face->autorelease();
    return face;
}

} // namespace

bool GoldCoin::draw(const std::string& normalFace, const std::string& selectedFace)
{
    HelpPurchaeItemLayer* normal = makeFace(normalFace, m_item);
    // The pressed face is built only if the normal one succeeded, and the menu item only if both
    // did. A failure at any step returns false with nothing added.
    HelpPurchaeItemLayer* selected = normal ? makeFace(selectedFace, m_item) : nullptr;
    CCMenuItemSprite* item = selected
        ? CCMenuItemSprite::create(normal, selected, this, menu_selector(ItemForSaleBase::onItemTapped))
        : nullptr;
    if (!item || !m_list) {
        return false;
    }
    CCMenu* menu = CCMenu::createWithItem(item);
    menu->setPosition(CCPoint(std::trunc(m_item.x), std::trunc(m_item.y)));
    // Item 3 gets tag kFirstItemTag + 3, so each cell's tag follows from its index.
    m_list->addChild(menu, ShopUserInterface::kItemZ, ShopUserInterface::kFirstItemTag + m_item.index);
    return true;
}
