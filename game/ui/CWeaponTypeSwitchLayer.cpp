/*
 * Builds the weapon-type chooser: one row of buttons for the normal, enhanced and confusion kinds
 * on a tiled plate. Each button carries a badge with its count, a mark or a bar, and the button of
 * the equipped kind carries a selection square. The chooser exists only in the one-player game
 * scene; init fails elsewhere. A tap equips the kind through the shared shell type, asks the HUD
 * port to refresh the backpack's shell button, and closes the chooser. It also moves the player's
 * special-cannon teaching step: opening the chooser at step 3 moves it to 5 and, on entry, points
 * a finger at the confusion button; choosing confusion sets 6, and closing while still at 5 sets
 * 2.
 */
#include "game/ui/CWeaponTypeSwitchLayer.h"

#include <cstdio>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "game/PlaySession.h"
#include "game/effects/CCMergerPictures.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/GameNoticeLayer.h"
#include "game/ui/TipPanels.h"
#include "game/weapons/EquippedShell.h"

using namespace engine2d;

namespace {

constexpr int kTeachingOpened = 3;
constexpr int kTeachingOpening = 4;
constexpr int kTeachingWaitsForChoice = 5;
constexpr int kTeachingChosen = 6;
constexpr int kTeachingStartsOver = 2;

// This is null when there is no session, the scene is not the game scene, or there is no main
// player.
PlayerActorBase* gamePlayer()
{
    PlaySession* play = PlaySession::current();
    if (!play || play->getSceneKind() != PlaySession::kGameScene) {
        return nullptr;
    }
    return play->getMainPlayer();
}

// Any kind other than enhanced counts toxic fog shells.
int shellsOfKind(PlayerActorBase& player, int kind)
{
    return kind == CWeaponTypeSwitchLayer::kEnhancedKind ? player.strengthenShells().intValue()
                                                         : player.toxicFogShells().intValue();
}

// The sprite comes either from the sprite frame cache or from an image file.
CCSprite* picture(const char* name, bool fromFrame)
{
    return fromFrame ? CCSprite::spriteWithSpriteFrameName(name) : CCSprite::spriteWithFile(name);
}

} // namespace

// m_buttons was retained in init, and that reference is released here.
CWeaponTypeSwitchLayer::~CWeaponTypeSwitchLayer()
{
    if (m_buttons) {
        m_buttons->release();
    }
}

CWeaponTypeSwitchLayer* CWeaponTypeSwitchLayer::create()
{
    auto* layer = new CWeaponTypeSwitchLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CWeaponTypeSwitchLayer::init()
{
    PlayerActorBase* player = gamePlayer();
    // Without a player init fails, so create returns null.
    if (!player || !CCLayer::init()) {
        return false;
    }
    m_buttons = CCArray::create();
    m_buttons->retain();
    m_buttonCount = 0;

    // When a free weapon is available for the cannon level, the normal button uses the zidan_05
    // pictures loaded as files; otherwise it uses zidan_02 from the frame cache.
    if (OnlinePort::shared().hasFreeWeapon(player->getCannonLevel())) {
        addTypeButton(kNormalKind, "button_prop_zidan_05_1.png", false, "button_prop_zidan_05_2.png", false,
            menu_selector(CWeaponTypeSwitchLayer::onNormalButton));
    } else {
        addTypeButton(kNormalKind, "button_prop_zidan_02_1.png", true, "button_prop_zidan_02_2.png", true,
            menu_selector(CWeaponTypeSwitchLayer::onNormalButton));
    }
    // The buttons are added in the order normal, enhanced, confusion, which fixes the indices 0, 1
    // and 2 that markSelection relies on.
    addTypeButton(kEnhancedKind, "button_prop_zidan_03_1.png", true, "button_prop_zidan_03_2.png", true,
        menu_selector(CWeaponTypeSwitchLayer::onEnhancedButton));
    addTypeButton(kConfusionKind, "button_prop_zidan_06_1.png", true, "button_prop_zidan_06_2.png", true,
        menu_selector(CWeaponTypeSwitchLayer::onConfusionButton));

    float plateWidth = 0;
    CCSprite* tile = CCSprite::spriteWithFile("tips2_bg_01.png");
    // The plate's tile count is the span from the first button's x to the last button's right
    // edge, divided by the tile width and truncated. With 80-wide phone buttons at x = 80, 173.3
    // and 266.7, the span is 266.7, so 64-wide tiles give 4.
    if (m_buttonCount > 0 && tile && tile->getContentSize().width > 0) {
        auto* first = static_cast<CCNode*>(m_buttons->objectAtIndex(0));
        auto* last = static_cast<CCNode*>(m_buttons->lastObject());
        const float span = last->getPosition().x - first->getPosition().x + last->getContentSize().width;
        const int n = static_cast<int>(span / tile->getContentSize().width);
        if (CCSpriteMerger* plate = tip_panels::plate(n)) {
            if (!isPad()) {
                plate->setScaleX(0.9f);
                plate->setScaleY(1.1f);
                const CCSize size = plate->getContentSize();
                // On a phone the content width is cut by the same 0.9 as the X scale, so
                // plateWidth follows the drawn width.
                plate->setContentSize(CCSize(size.width * 0.9f, size.height));
            }
            plate->setAnchorPoint(CCPoint(0, 0.5f));
            plate->setPosition(CCPointZero);
            addChild(plate, 1);
            plateWidth = plate->getContentSize().width;
        }
    }

    // The menu gets the buttons last-first. Their positions are already set, so only their order
    // inside the menu changes.
    CCArray* reversed = CCArray::create();
    for (int i = static_cast<int>(m_buttons->count()) - 1; i >= 0; --i) {
        reversed->addObject(m_buttons->objectAtIndex(i));
    }
    CCMenu* menu = CCMenu::createWithArray(reversed);
    menu->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The menu is shifted by half the difference between the plate width and the buttons' right
    // edge; for example, a plate 300 wide and a right edge of 346 put it at x = -23.
    menu->setPosition(CCPoint((plateWidth - m_rightEdge) / 2, 0));
    addChild(menu, 2);

    markSelection();

    // Only step 3 is advanced, so reopening the chooser at any other step leaves the teaching as
    // it is.
    if (player->getSpecialCannonTeaching() == kTeachingOpened) {
        player->setSpecialCannonTeaching(kTeachingOpening);
        // The finger moves to the confusion button once the chooser stands
        // where the bar puts it.
        m_confusionHintDue = true;
        player->setSpecialCannonTeaching(kTeachingWaitsForChoice);
    }
    return true;
}

void CWeaponTypeSwitchLayer::onEnter()
{
    CCLayer::onEnter();
    // The finger is placed on entry rather than in init, so the button's world position reflects
    // where the chooser was put.
    if (!m_confusionHintDue) {
        return;
    }
    m_confusionHintDue = false;
    PlaySession* play = PlaySession::current();
    CCLayer* hints = play ? play->getHintLayer() : nullptr;
    CCNode* button = nullptr;
    // The confusion button is found by its tag, which addTypeButton set to its kind.
    for (unsigned int i = 0; m_buttons && i < m_buttons->count() && !button; ++i) {
        auto* item = static_cast<CCNode*>(m_buttons->objectAtIndex(i));
        button = item->getTag() == kConfusionKind ? item : nullptr;
    }
    if (!hints || !button || !button->getParent()) {
        return;
    }
    // Old hints are cleared, then the button's point is converted from its parent's space to world
    // space and then into the hint layer's space.
    hints->removeAllChildrenWithCleanup(true);
    const CCPoint world = button->getParent()->convertToWorldSpace(button->getPosition());
    createFingerHint(hints, hints->convertToNodeSpace(world), 0);
}

void CWeaponTypeSwitchLayer::addTypeButton(int kind, const char* normal, bool normalFromFrame,
    const char* selected, bool selectedFromFrame, SEL_MenuHandler handler)
{
    CCMenuItemSprite* item = CCMenuItemSprite::create(
        picture(normal, normalFromFrame), picture(selected, selectedFromFrame), this, handler);
    if (!item) {
        return;
    }
    const float w = item->getContentSize().width;
    const int n = m_buttonCount;
    // Button n stands at w·(n+1) plus n gaps of w/4 on a pad or w/6 on a phone. For example, on a
    // pad with w = 80, button 1 stands at 160 + 20 = 180 and the right edge becomes 260.
    const float x = w * (n + 1) + n * w / (isPad() ? 4 : 6);
    item->setPosition(CCPoint(x, 0));
    m_rightEdge = static_cast<int>(x + w);
    m_buttons->addObject(item);
    ++m_buttonCount;
    item->setTag(kind);
    // The badge is added after the tag is set.
    addBadge(item, kind);
}

void CWeaponTypeSwitchLayer::addBadge(CCMenuItem* item, int kind)
{
    PlayerActorBase* player = gamePlayer();
    const CCSize size = item->getContentSize();
    // The normal kind counts free-weapon uses when a free weapon is available, otherwise 0; the
    // other kinds count their shells.
    int count = 0;
    if (player && kind == kNormalKind) {
        const int level = player->getCannonLevel();
        count = OnlinePort::shared().hasFreeWeapon(level) ? OnlinePort::shared().freeWeaponUses(level) : 0;
    } else if (player) {
        count = shellsOfKind(*player, kind);
    }
    // A positive count goes at the top right corner in the backpack's digits, at z 5.
    if (count > 0) {
        if (CCLabelAtlas* label = CPlayerBackpack::countLabel(count)) {
            label->setAnchorPoint(CCPoint(1, 0.8f));
            label->setPosition(CCPoint(size.width, size.height));
            item->addChild(label, 5);
        }
        return;
    }
    // At zero, the normal button gets the no-count mark and a special kind gets a bar across its
    // centre.
    if (kind == kNormalKind) {
        if (CCSprite* mark = CCSprite::spriteWithSpriteFrameName("fonts_laser_num_01.png")) {
            mark->setAnchorPoint(CCPoint(1, 0.8f));
            mark->setPosition(CCPoint(size.width, size.height));
            item->addChild(mark, 6);
        }
    } else if (CCSprite* bar = CCSprite::spriteWithSpriteFrameName("button_jinzhi.png")) {
        bar->setAnchorPoint(CCPoint(0.5f, 0.5f));
        bar->setPosition(CCPoint(size.width / 2, size.height / 2));
        item->addChild(bar, 6);
    }
}

void CWeaponTypeSwitchLayer::markSelection()
{
    // Squares are removed from every button first, so at most one button carries the selection
    // square.
    for (unsigned int i = 0; m_buttons && i < m_buttons->count(); ++i) {
        static_cast<CCNode*>(m_buttons->objectAtIndex(i))->removeChildByTag(kSelectionTag, true);
    }
    const int kind = useEquippedShell(sharedShellType(), false);
    // Enhanced maps to button 1 and confusion to button 2; every other kind maps to the normal
    // button, 0.
    const unsigned int index = kind == kEnhancedKind ? 1 : kind == kConfusionKind ? 2 : 0;
    // If fewer buttons were added than the index needs, no square is drawn.
    if (!m_buttons || index >= m_buttons->count()) {
        return;
    }
    CCSprite* square = CCSprite::spriteWithSpriteFrameName("ui_selectWeapon_square.png");
    if (!square) {
        return;
    }
    auto* button = static_cast<CCNode*>(m_buttons->objectAtIndex(index));
    square->setAnchorPoint(CCPoint(0.5f, 0.5f));
    const CCSize size = button->getContentSize();
    square->setPosition(CCPoint(size.width / 2, size.height / 2));
    button->addChild(square, 2, kSelectionTag);
}

void CWeaponTypeSwitchLayer::close()
{
    // The chooser may go with its parent; it must outlive its own removal.
    retain();
    // After the removal, a teaching still waiting for a choice is sent back to step 2.
    removeFromParentAndCleanup(true);
    if (PlayerActorBase* player = gamePlayer()) {
        if (player->getSpecialCannonTeaching() == kTeachingWaitsForChoice) {
            player->setSpecialCannonTeaching(kTeachingStartsOver);
        }
    }
    // This balances the retain above and may free the chooser, so nothing may touch it afterwards.
    release();
}

void CWeaponTypeSwitchLayer::onNormalButton(CCObject*)
{
    // When a free weapon is available, it is equipped alongside the normal kind.
    if (PlayerActorBase* player = gamePlayer()) {
        if (OnlinePort::shared().hasFreeWeapon(player->getCannonLevel())) {
            OnlinePort::shared().equipAvailableFreeWeapon();
        }
    }
    equipShellType(sharedShellType(), kNormalKind);
    // The backpack's shell button is rebuilt through the shared port before the chooser closes.
    HudPort::shared().refreshShellButtons();
    markSelection();
    close();
}

void CWeaponTypeSwitchLayer::chooseSpecialKind(int kind)
{
    PlayerActorBase* player = gamePlayer();
    // Without shells of the kind nothing is equipped, but the button handlers still close the
    // chooser.
    if (!player || shellsOfKind(*player, kind) < 1) {
        return;
    }
    // A free weapon in use is hidden and switched off before the special kind is equipped.
    if (OnlinePort::shared().isUsingFreeWeapon()) {
        HudPort::shared().hideFreeWeapon();
        OnlinePort::shared().setUsingFreeWeapon(false);
    }
    // Moving the teaching to step 6 first means close no longer finds it at step 5, so it does not
    // reset it to 2.
    if (kind == kConfusionKind && player->getSpecialCannonTeaching() == kTeachingWaitsForChoice) {
        player->setSpecialCannonTeaching(kTeachingChosen);
    }
    equipShellType(sharedShellType(), kind);
    HudPort::shared().refreshShellButtons();
    markSelection();
}

void CWeaponTypeSwitchLayer::onEnhancedButton(CCObject*)
{
    chooseSpecialKind(kEnhancedKind);
    close();
}

void CWeaponTypeSwitchLayer::onConfusionButton(CCObject*)
{
    chooseSpecialKind(kConfusionKind);
    close();
}
