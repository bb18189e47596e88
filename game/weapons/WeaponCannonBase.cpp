/*
 * Builds a level cannon on top of WeaponBase: it loads the two frames named after the level, then
 * adds a menu with a minus and a plus button placed for the pad, phone and two-player layouts. The
 * buttons start disabled. switchIn enables them and, like switchInFromBelow, first sets the main
 * player's cannon level. Both buttons call onLevelButton, which subclasses supply, and are told
 * apart by their tags. The buttons are retained through keep and released in the destructor.
 */
#include "game/weapons/WeaponCannonBase.h"

#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/PlaySession.h"
#include "game/player/PlayerActorBase.h"

#include <cstdio>

using namespace engine2d;

namespace {

// The main player plays with the cannon switched in.
void setPlayerCannonLevel(int level)
{
    // Does nothing outside a play session.
    if (PlaySession* session = PlaySession::current()) {
        session->getMainPlayer()->setCannonLevel(level);
    }
}

// Retains before releasing, so keeping the same button again does not free it; null just empties
// the slot.
void keep(CCMenuItem*& slot, CCMenuItem* button)
{
    if (button) {
        button->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = button;
}

// A level button of the image with its icon; null when an image is missing.
CCMenuItemImage* levelButton(CCObject* target, SEL_MenuHandler action, const char* icon, int tag)
{
    CCMenuItemImage* button = CCMenuItemImage::create("ui_button_63.png", "ui_button_63.png", target, action);
    CCSprite* picture = CCSprite::spriteWithFile(icon);
    if (!button || !picture) {
        return nullptr;
    }
    CCSize size = button->getContentSize();
    // The icon sits at 40% of the button's width and at 30% (pad) or 40% of its height.
    picture->setPosition(CCPoint(0.4f * size.width, size.height * (isPad() ? 0.3f : 0.4f)));
    button->addChild(picture);
    button->setTag(tag);
    return button;
}

} // namespace

WeaponCannonBase::~WeaponCannonBase()
{
    keep(m_minusButton, nullptr);
    keep(m_plusButton, nullptr);
}

void WeaponCannonBase::setMinusButton(CCMenuItem* button) { keep(m_minusButton, button); }

void WeaponCannonBase::setPlusButton(CCMenuItem* button) { keep(m_plusButton, button); }

bool WeaponCannonBase::initWithLevel(int level, const CCPoint& position, int /*seat*/)
{
    if ((level < 1 || level > 7) && level != 10) {
        return false;
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("effect.plist");
    char first[32], second[32];
    // Level 3 gives "actor_cannon1_31.png" and "actor_cannon1_32.png"; level 10 gives
    // "actor_cannon1_101.png", well within 32 bytes.
    std::snprintf(first, sizeof first, "actor_cannon1_%d1.png", level);
    std::snprintf(second, sizeof second, "actor_cannon1_%d2.png", level);
    if (!initWithFrames(first, second, position, 0.1f)) {
        return false;
    }
    setLevel(level);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    SEL_MenuHandler action = menu_selector(WeaponCannonBase::onLevelButton);
    CCMenuItemImage* minus = levelButton(this, action, "ui_button_65.png", kMinusTag);
    CCMenuItemImage* plus = levelButton(this, action, "ui_button_66.png", kPlusTag);
    if (!minus || !plus) {
        return false;
    }
    // Mirrors the shared arrow image so it points the other way.
    minus->setScaleX(-1);
    bool twoPlayers = isTwoPlayerMode();
    if (isPad()) {
        minus->setPosition(twoPlayers ? CCPoint(54, 38) : CCPoint(50, 55));
        plus->setPosition(twoPlayers ? CCPoint(186, 38) : CCPoint(190, 55));
    } else {
        minus->setPosition(CCPoint(25, 50));
        plus->setPosition(CCPoint(110, 50));
    }
    CCMenu* menu = CCMenu::create(minus, plus, nullptr);
    addChild(menu, kMenuZ, kMenuTag);
    // The menu sits at the cannon node's origin, so the button positions are relative to the
    // cannon.
    menu->setPosition(CCPoint(0, 0));
    setMinusButton(minus);
    setPlusButton(plus);
    setButtonsEnabled(false);
    return true;
}

bool WeaponCannonBase::isTwoPlayerMode()
{
    PlaySession* session = PlaySession::current();
    // False outside a play session.
    return session && session->getMainPlayer()->getGameMode() == 3;
}

void WeaponCannonBase::switchIn()
{
    setPlayerCannonLevel(getLevel());
    WeaponBase::switchIn();
    // Enabled as the switch-in animation starts, not when it ends; switchInFromBelow leaves the
    // buttons as they are.
    setButtonsEnabled(true);
}

void WeaponCannonBase::switchInFromBelow(float duration)
{
    setPlayerCannonLevel(getLevel());
    WeaponBase::switchInFromBelow(duration);
}

void WeaponCannonBase::setButtonsEnabled(bool enabled)
{
    for (CCMenuItem* button : { m_minusButton, m_plusButton }) {
        if (button) {
            button->setEnabled(enabled);
        }
    }
}

void WeaponCannonBase::setWeaponVisible(bool visible)
{
    WeaponBase::setWeaponVisible(visible);
    for (CCMenuItem* button : { m_minusButton, m_plusButton }) {
        if (button) {
            button->setVisible(visible);
        }
    }
}
