/*
 * Puts the free-cannon button, its shots label and a pulsing glow into the game scene's HUD layer,
 * and takes them down again. show keeps the count that useEquippedShell returns for the shared
 * shell type, then equips zero of that type. hide equips the kept count again, drops the nodes,
 * refreshes the shell buttons and clears the controller's in-use flag. Each node is retained on
 * top of the HUD's own hold and released when it is dropped, so the pointers stay valid after the
 * scene goes. m_shown tells whether the button is up.
 */
#include "online/DRFreeWeaponSprite.h"

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"
#include "game/scenes/GameSceneBase.h"
#include "game/weapons/EquippedShell.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponManager.h"
#include "online/DRFreeWeaponController.h"

#include <string>

using namespace engine2d;

namespace {

constexpr int kTwoPlayerGameMode = 3;
constexpr int kFreeButtonZ = 3;
constexpr int kFreeEffectZ = 5;
constexpr int kShotsLabelZ = 20;
constexpr float kFreePulseSeconds = 0.7f;

void retainButtonNode(CCNode* node)
{
    if (node) {
        node->retain();
    }
}

// Takes the pointer by reference so that it is nulled after removal and release, and a second call
// does nothing.
template <typename Node> void dropButtonNode(Node*& node)
{
    if (node) {
        node->removeFromParentAndCleanup(true);
        node->release();
        node = nullptr;
    }
}

} // namespace

DRFreeWeaponSprite& DRFreeWeaponSprite::sharedSprite()
{
    static DRFreeWeaponSprite sprite;
    return sprite;
}

void DRFreeWeaponSprite::show()
{
    // A button left over from a scene that has gone is forgotten.
    if (m_shown && !(m_button && m_button->isRunning())) {
        // reset drops the stale nodes and forgets the kept shell count without equipping it back.
        reset();
    }
    // The two-player mode never gets the button.
    if (m_shown || PlayerActorBase::sharedPlayerActor()->getGameMode() == kTwoPlayerGameMode) {
        return;
    }
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    CCLayer* hud = scene ? scene->getHudLayer() : nullptr;
    if (!hud) {
        return;
    }
    const int saved = useEquippedShell(sharedShellType(), false);
    // Putting spent shells aside may have equipped a free cannon and shown
    // the button already.
    if (m_shown) {
        // In that case the count returned here is dropped, and the inner show's kept count stands.
        return;
    }
    m_savedShell = saved;
    equipShellType(sharedShellType(), 0);

    const bool pad = isPad();
    // Tablets and phones use different positions. The label, anchored at its right edge, sits over
    // the button's upper right.
    m_button = CCSprite::spriteWithFile("button_prop_zidan_05_1.png");
    if (m_button) {
        m_button->setPosition(pad ? CCPoint(736, 27.5f) : CCPoint(355, 15.5f));
        hud->addChild(m_button, kFreeButtonZ);
        retainButtonNode(m_button);
    }
    // Digits are cut from the atlas in cells of 14x17 on tablets and 11x16 on phones, starting at
    // the character '0'.
    m_label = CCLabelAtlas::labelWithString("0", "fonts_laser_num.png", pad ? 14 : 11, pad ? 17 : 16, '0');
    if (m_label) {
        m_label->setPosition(pad ? CCPoint(758, 44) : CCPoint(368, 29));
        m_label->setAnchorPoint(CCPoint(1, 0.5f));
        hud->addChild(m_label, kShotsLabelZ);
        retainButtonNode(m_label);
    }
    updateCount();
    HudPort::shared().refreshShellButtons();

    m_effect = CCSprite::spriteWithFile("texiao_mianfeipao.png");
    if (m_effect) {
        // Additive blending, so the glow brightens whatever lies under it.
        m_effect->setBlendFunc({ GL_ONE, GL_ONE });
        WeaponManager* weapons = scene->getWeaponManager();
        WeaponBase* cannon = weapons ? weapons->getCurrentWeapon() : nullptr;
        CCNode* holder = cannon ? cannon->getParent() : nullptr;
        // The cannon's position goes through its parent into world space. With no current weapon
        // or no parent, the glow sits at the origin.
        m_effect->setPosition(holder ? holder->convertToWorldSpace(cannon->getPosition()) : CCPointZero);
        hud->addChild(m_effect, kFreeEffectZ);
        // Scaling by 0.01 and then by 100 brings the glow back to its own size, so each 1.4-second
        // cycle shrinks and regrows it, with no end.
        m_effect->runAction(CCRepeatForever::create(
            static_cast<CCActionInterval*>(CCSequence::create(CCScaleBy::create(kFreePulseSeconds, 0.01f),
                CCScaleBy::create(kFreePulseSeconds, 100.0f), nullptr))));
        retainButtonNode(m_effect);
    }
    // A missing picture does not stop the show. The flag is still set, so that hide later gives
    // the shells back.
    if (!m_button || !m_label || !m_effect) {
        report("the free-cannon button's pictures are missing; the free cannon shoots without its button");
    }
    m_shown = true;
}

void DRFreeWeaponSprite::updateCount()
{
    if (m_label) {
        m_label->setString(
            std::to_string(DRFreeWeaponController::sharedController().getCurrentFreeUses()).c_str());
    }
}

void DRFreeWeaponSprite::hide()
{
    // Also without its pictures: the shells come back and the flag clears.
    if (!m_shown) {
        return;
    }
    // Equips the count that show kept, or 0 after a reset.
    equipShellType(sharedShellType(), m_savedShell);
    m_savedShell = 0;
    dropNodes();
    m_shown = false;
    HudPort::shared().refreshShellButtons();
    DRFreeWeaponController::sharedController().setUsingFreeWeapon(false);
}

void DRFreeWeaponSprite::reset()
{
    dropNodes();
    m_savedShell = 0;
    m_shown = false;
}

void DRFreeWeaponSprite::dropNodes()
{
    // Each pointer is nulled, so a later hide or reset finds nothing left to drop.
    dropButtonNode(m_label);
    dropButtonNode(m_button);
    dropButtonNode(m_effect);
}
