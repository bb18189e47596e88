/*
 * Keeps track of the special shell kind the player has equipped and uses it up shot by shot.
 * equipShellType checks the kind and the game mode, shows the kind's tip, then stores it.
 * useEquippedShell checks the player's shell counts on each shot; it uses one up when asked and
 * falls back to no shell through runOut once none are left. Both functions work on a reference,
 * usually sharedShellType's static value.
 */
#include "game/weapons/EquippedShell.h"

#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "game/PlaySession.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CTipBase.h"
#include "game/weapons/BulletActor.h"

using namespace engine2d;

namespace {

// The main player's game mode while the one-player game scene plays.
constexpr int kPlayingGameMode = 2;
// Below this teaching step confusion shells are equipped without a tip.
constexpr int kConfusionTipTeachingStep = 14;
// Up to this teaching step the confusion shots are counted for the teaching.
constexpr int kLastCountedTeachingStep = 15;

// One key for the confusion tip, the one the game scene's teaching uses.
const char* const kConfusionTipKey = "Confusion Shells already equipped";
const char* const kFirstEnhancedEquipKey = "KFirstEquipStrengthenCannon";
const char* const kEnhancedTipKey = "Enhanced shells already equipped.";
constexpr float kConfusionTipRise = 1.0f;
constexpr float kEnhancedTipRise = 0.5f;
constexpr float kTipStay = 2.0f;
constexpr float kTipSink = 1.0f;

// Exactly 0, 1 and 2 pass.
bool isShellKind(int kind) { return kind >= BulletActor::kNoShell && kind <= BulletActor::kEnhancedShell; }

// A shell tip that takes itself off the screen when its last action ends.
class ShellTip : public CTipBase {
public:
    void removeSelf(CCNode*) { removeFromParentAndCleanup(true); }
};

// Rises from under the score bar's mask, stays, sinks back and goes; the
// only tip in the scene's tip layer.
void showShellTip(const char* key, float riseSeconds)
{
    PlaySession* session = PlaySession::current();
    CCLayer* tipLayer = session ? session->getEffectLayer() : nullptr;
    if (!tipLayer) {
        return;
    }
    const bool pad = isPad();
    // If init fails, the tip is released right away; once it succeeds it is autoreleased, and the
    // layer keeps it.
    auto* tip = new ShellTip();
    if (!tip->initWithText(CCSize(pad ? 200.0f : 150.0f, 0), ShellPort::shared().getLocalizedString(key).c_str(),
            pad ? 20.0f : 12.0f)) {
        tip->release();
        return;
    }
    tip->autorelease();
    const float height = tip->getContentSize().height;
    const CCPoint origin = HudPort::shared().shellTipOrigin();
    tip->setAnchorPoint(CCPoint(0.5f, 0));
    // The tip starts one tip height below its resting point, so the rise of that height brings it
    // up to the origin plus the offset, and the sink takes it back down.
    tip->setPosition(CCPoint(origin.x + (pad ? 30.0f : 17.0f), origin.y + (pad ? 32.0f : 16.0f) - height));
    tip->runAction(CCSequence::create(CCEaseIn::create(CCMoveBy::create(riseSeconds, CCPoint(0, height)), 1.0f),
        CCDelayTime::create(kTipStay), CCEaseOut::create(CCMoveBy::create(kTipSink, CCPoint(0, -height)), 1.0f),
        CCCallFuncN::create(tip, callfuncN_selector(ShellTip::removeSelf)), nullptr));
    // Every child of the effect layer is removed before the tip is added.
    tipLayer->removeAllChildrenWithCleanup(true);
    tipLayer->addChild(tip);
}

void equipEnhancedShells()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // After the first time, the usual tip shows. The first time instead sets the flag, saves it as
    // a setting, and lets the session show its own enhanced-shell tip.
    if (player->getFirstEquipStrengthenCannon()) {
        showShellTip(kEnhancedTipKey, kEnhancedTipRise);
        return;
    }
    player->setFirstEquipStrengthenCannon(1);
    setBoolSetting(kFirstEnhancedEquipKey, true);
    if (PlaySession* session = PlaySession::current()) {
        session->showEnhancedShellTip();
    }
}

// The equipped kind drops to none; the backpack and the free cannon follow.
int runOut(int& kind)
{
    kind = BulletActor::kNoShell;
    // The kind is cleared before the HUD refresh and the free-weapon step, so both of them see no
    // shell equipped.
    HudPort::shared().refreshShellButtons();
    OnlinePort::shared().equipAvailableFreeWeapon();
    return kind;
}

} // namespace

int& sharedShellType()
{
    // The kind lives for the whole process and starts as no shell.
    static int kind = BulletActor::kNoShell;
    return kind;
}

void equipShellType(int& kind, int newKind)
{
    if (!isShellKind(newKind)) {
        report("special shell kind %d refused: only 0, 1 and 2 exist", newKind);
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // Outside the playing mode the request is dropped, and the reference is cleared to no shell.
    if (player->getGameMode() != kPlayingGameMode) {
        kind = BulletActor::kNoShell;
        return;
    }
    // The confusion tip shows only from teaching step 14 on. Tips are shown before the kind is
    // stored.
    if (newKind == BulletActor::kConfusionShell && player->getSpecialCannonTeaching() >= kConfusionTipTeachingStep) {
        showShellTip(kConfusionTipKey, kConfusionTipRise);
    } else if (newKind == BulletActor::kEnhancedShell) {
        equipEnhancedShells();
    }
    kind = newKind;
}

// With consume false, the shell counts are only checked: an empty kind is still unequipped, but
// nothing is used up.
int useEquippedShell(int& kind, bool consume)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    switch (kind) {
    case BulletActor::kNoShell:
        return kind;
    case BulletActor::kEnhancedShell:
        if (player->strengthenShells().intValue() < 1) {
            return runOut(kind);
        }
        if (consume) {
            player->useStrengthen(1);
        }
        return kind;
    case BulletActor::kConfusionShell:
        if (player->toxicFogShells().intValue() < 1) {
            return runOut(kind);
        }
        if (consume) {
            player->useToxicFog(1);
            // Confusion shots count toward the teaching only up to step 15.
            if (player->getSpecialCannonTeaching() <= kLastCountedTeachingStep) {
                player->setToxicFogShootNum(CountLimits::added(player->getToxicFogShootNum(), 1));
            }
        }
        return kind;
    default:
        // An unknown stored kind is reset to no shell, so the next shot does not report it again.
        report("special shell kind %d refused: the shot is an ordinary one", kind);
        kind = BulletActor::kNoShell;
        return kind;
    }
}
