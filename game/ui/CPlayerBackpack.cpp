/*
 * Builds the backpack layer over the score bar and keeps its counts and buttons in step with the
 * game. Each node's position comes from a score bar layout member through memberPosition. The gem
 * and laser parts exist only in the one-player game scene; the shell label, mark and glow are
 * always made. The gem, laser and question-mark buttons share one menu, and the shell button has
 * its own tagged menu that each refresh rebuilds. Once built, the backpack installs its Hud as the
 * shared HudPort, so game code reaches setLaserNumber, setGemNumber and refreshShellButtons
 * through that port; the Hud passes every other call to the bar's port.
 */
#include "game/ui/CPlayerBackpack.h"

#include <cstdio>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/PlaySession.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/OnlinePort.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/DigitCellSizes.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ShopLayerBase.h"
#include "game/weapons/EquippedShell.h"

using namespace engine2d;

namespace {

// The shell label and mark are placed here outside the game scene, so they exist but cannot be
// seen.
const CCPoint kOffScreen(-200, -200);

// The one-player game scene's play, or null.
PlaySession* onePlayerScene()
{
    // This is null when there is no play session or the scene is not the game scene; the build
    // steps and the button handlers all check it.
    PlaySession* play = PlaySession::current();
    return play && play->getSceneKind() == PlaySession::kGameScene ? play : nullptr;
}

// A null label is ignored. Sixteen characters hold any int, for example "-2147483648" is eleven
// characters plus the terminator.
void setCount(CCLabelAtlas* label, int n)
{
    if (label) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        label->setString(text);
    }
}

void setShown(CCNode* node, bool shown)
{
    if (node) {
        node->setVisible(shown);
    }
}

// Both states come from the sprite frame cache. A null target and handler give an item that takes
// taps but does nothing.
CCMenuItemSprite* frameButton(
    const char* normal, const char* selected, CCObject* target, SEL_MenuHandler handler)
{
    return CCMenuItemSprite::create(CCSprite::spriteWithSpriteFrameName(normal),
        CCSprite::spriteWithSpriteFrameName(selected), target, handler);
}

} // namespace

// The atlas starts at '0', so each digit selects its glyph by its offset from '0'. The
// right-middle anchor makes a longer number grow leftward, so going from 9 to 10 adds the new
// digit on the left.
CCLabelAtlas* CPlayerBackpack::countLabel(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    CCLabelAtlas* label = CCLabelAtlas::labelWithString(
        text, "fonts_laser_num.png", laserNumberCharWidth(), laserNumberCharHeight(), '0');
    if (label) {
        label->setAnchorPoint(CCPoint(1, 0.5f));
        label->setScale(hudCountScale());
    }
    return label;
}

// The bar is retained here and released in the destructor, so it stays alive as long as the
// backpack does.
CPlayerBackpack::CPlayerBackpack(ScoreBarLayer* bar)
    : m_bar(bar)
{
    if (m_bar) {
        m_bar->retain();
    }
}

CPlayerBackpack::~CPlayerBackpack()
{
    // The port is handed back to the bar's own port (or to none) only if it still points at this
    // backpack's Hud. If another port has been installed since, it is left as it is.
    if (&HudPort::shared() == &m_hud) {
        HudPort::install(m_bar ? &m_bar->hudPort() : nullptr);
    }
    // The glow holds the reference it got from new, apart from the one its parent holds as a
    // child.
    if (m_selectedGlow) {
        m_selectedGlow->release();
    }
    if (m_bar) {
        m_bar->release();
    }
}

// If build fails, the object is deleted directly because it has not been autoreleased yet.
CPlayerBackpack* CPlayerBackpack::create(ScoreBarLayer* bar)
{
    auto* backpack = new CPlayerBackpack(bar);
    if (!backpack->build()) {
        delete backpack;
        return nullptr;
    }
    backpack->autorelease();
    return backpack;
}

CCPoint CPlayerBackpack::memberPosition(int member) const
{
    // The int is cast to the bar's member enum. With no bar, or no node for that member, the
    // position is the origin.
    CCNode* node = m_bar ? m_bar->member(static_cast<ScoreBarLayer::Member>(member)) : nullptr;
    return node ? node->getPosition() : CCPointZero;
}

// The order matters. The parts are built first, then one menu for whichever buttons exist, and the
// port is installed last, so refreshes that come through it find every node already made.
bool CPlayerBackpack::build()
{
    if (!CCLayer::init()) {
        return false;
    }
    const bool inGame = onePlayerScene() != nullptr;
    if (inGame) {
        buildGemPart();
        buildLaserPart();
    }
    buildShellPart(inGame);
    CCArray* buttons = CCArray::create();
    // Null buttons are skipped. Outside the game scene all three are null, so no menu is added.
    for (CCMenuItem* button : { m_gemButton, m_laserButton, m_noLaserMark }) {
        if (button) {
            buttons->addObject(button);
        }
    }
    if (buttons->count() > 0) {
        CCMenu* menu = CCMenu::createWithArray(buttons);
        menu->setPosition(CCPointZero);
        addChild(menu, 1);
    }
    HudPort::install(&m_hud);
    return true;
}

void CPlayerBackpack::buildGemPart()
{
    // This is called only from build after onePlayerScene has been checked. A missing main player
    // shows a gem count of 0.
    PlayerActorBase* player = onePlayerScene()->getMainPlayer();
    if ((m_gemLabel = countLabel(player ? player->gems().intValue() : 0))) {
        m_gemLabel->setPosition(memberPosition(ScoreBarLayer::kGemNumPoint));
        addChild(m_gemLabel, kLabelZ);
    }
    if ((m_gemButton = frameButton("button_prop_zidan_01_1.png", "button_prop_zidan_01_2.png", this,
             menu_selector(CPlayerBackpack::onGemButton)))) {
        m_gemButton->setPosition(memberPosition(ScoreBarLayer::kDiamondPoing));
    }
}

void CPlayerBackpack::buildLaserPart()
{
    // The laser button and the question mark share the prop point, and setLaserNumber shows
    // exactly one of them.
    const CCPoint prop = memberPosition(ScoreBarLayer::kPropPoing);
    if ((m_laserLabel = countLabel(0))) {
        m_laserLabel->setPosition(memberPosition(ScoreBarLayer::kLaserNumPoing));
        addChild(m_laserLabel, kLabelZ);
    }
    if ((m_laserButton = frameButton("button_prop_001_1.png", "button_prop_001_2.png", this,
             menu_selector(CPlayerBackpack::onLaserButton)))) {
        m_laserButton->setPosition(prop);
    }
    // The empty slot is a button that does nothing: a tap on it is the
    // slot's, never a shot at the fish behind it.
    if ((m_noLaserMark
            = frameButton("button_prop_wenhao_06_1.png", "button_prop_wenhao_06_1.png", nullptr, nullptr))) {
        m_noLaserMark->setPosition(prop);
    }
    // The stored LaserNum setting, which defaults to 0, decides at start whether the button or the
    // question mark is shown.
    setLaserNumber(getIntegerSetting("LaserNum", 0));
}

void CPlayerBackpack::buildShellPart(bool inGame)
{
    if ((m_shellLabel = countLabel(0))) {
        addChild(m_shellLabel, kLabelZ);
    }
    if ((m_noCountMark = CCSprite::spriteWithSpriteFrameName("fonts_laser_num_01.png"))) {
        addChild(m_noCountMark, kLabelZ);
    }
    // The glow must exist before refreshShellButtons runs, because that refresh sets whether the
    // glow is visible.
    buildSelectedGlow();
    refreshShellButtons();
    const CCPoint labelPoint = inGame ? memberPosition(ScoreBarLayer::kMaskSpLabel) : kOffScreen;
    for (CCNode* node : { static_cast<CCNode*>(m_shellLabel), static_cast<CCNode*>(m_noCountMark) }) {
        if (node) {
            node->setPosition(labelPoint);
        }
    }
    if (m_selectedGlow) {
        m_selectedGlow->setPosition(memberPosition(ScoreBarLayer::kMaskSp));
    }
}

void CPlayerBackpack::buildSelectedGlow()
{
    CCArray* frames = CCArray::create();
    // The frames are Selected_Effects_01 to _08, and any frame missing from the cache is skipped.
    // On a phone each frame is stretched 1.3 by 1.2 and shifted one point.
    for (int i = 1; i <= 8; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "Selected_Effects_%02d.png", i);
        if (CCSprite* frame = CCSprite::spriteWithSpriteFrameName(name)) {
            if (!isPad()) {
                frame->setScaleX(1.3f);
                frame->setScaleY(1.2f);
                frame->setPosition(CCPoint(-1, 1));
            }
            frames->addObject(frame);
        }
    }
    // Made with new rather than autoreleased, so the m_selectedGlow pointer keeps its own
    // reference.
    auto* glow = new CSpriteAnimationLayer(frames, 0.15f);
    glow->setAnchorPoint(CCPoint(0.5f, 0.5f));
    addChild(glow, 3);
    m_selectedGlow = glow;
}

void CPlayerBackpack::setLaserNumber(int n)
{
    // For example, n = 0 hides the button and its count and shows the question mark; the count is
    // still written, so it is up to date when n rises.
    const bool inStock = n >= 1;
    setShown(m_laserButton, inStock);
    setShown(m_laserLabel, inStock);
    setShown(m_noLaserMark, !inStock);
    setCount(m_laserLabel, n);
}

void CPlayerBackpack::setGemNumber(int n) { setCount(m_gemLabel, n); }

void CPlayerBackpack::refreshShellButtons()
{
    // With no main player nothing changes: the old shell menu and the label states stay as they
    // are.
    PlaySession* play = onePlayerScene();
    PlayerActorBase* player = play ? play->getMainPlayer() : nullptr;
    if (!player) {
        return;
    }
    // Asked first: an equipped kind that has run out is dropped, and the
    // drop refreshes these buttons itself.
    const int kind = useEquippedShell(sharedShellType(), false);
    // The old menu is removed by its tag on every call, so repeated refreshes leave a single shell
    // menu.
    removeChildByTag(kShellMenuTag, true);
    m_shellMenu = nullptr;
    const int enhanced = player->strengthenShells().intValue();
    const int confusion = player->toxicFogShells().intValue();
    // The glow shows while either special shell count is above zero.
    setShown(m_selectedGlow, enhanced > 0 || confusion > 0);
    setShown(m_shellLabel, false);
    setShown(m_noCountMark, false);

    // The kind picks the picture and the count. Kind 2 gives picture 03 with the enhanced count,
    // kind 1 gives 06 with the confusion count, and kind 0 gives 02 with the no-count mark unless
    // a free weapon is in use; any other kind gives 02 with neither. So kind 2 with 5 enhanced
    // shells shows button_prop_zidan_03_1.png and the label 5.
    int picture = 2;
    if (kind == 2) {
        picture = 3;
        setCount(m_shellLabel, enhanced);
        setShown(m_shellLabel, true);
    } else if (kind == 1) {
        picture = 6;
        setCount(m_shellLabel, confusion);
        setShown(m_shellLabel, true);
    } else if (kind == 0) {
        setShown(m_noCountMark, !OnlinePort::shared().isUsingFreeWeapon());
    }
    char normal[40];
    char selected[40];
    // The picture number is a single digit, so "0%d" makes names such as _03_1.png.
    std::snprintf(normal, sizeof normal, "button_prop_zidan_0%d_1.png", picture);
    std::snprintf(selected, sizeof selected, "button_prop_zidan_0%d_2.png", picture);
    CCMenuItemSprite* item
        = frameButton(normal, selected, this, menu_selector(CPlayerBackpack::onShellButton));
    // When the picture is missing, a report is written and m_shellMenu stays null, so there is no
    // shell button until a later refresh succeeds.
    if (!item) {
        report("backpack: the shell button's picture %s is missing; no shell button", normal);
        return;
    }
    item->setAnchorPoint(CCPoint(0.5f, 0.5f));
    item->setPosition(memberPosition(ScoreBarLayer::kMaskSp));
    CCMenu* menu = CCMenu::create(item, nullptr);
    // The menu's content size is set to the item's size.
    menu->setContentSize(item->getContentSize());
    menu->setPosition(CCPointZero);
    addChild(menu, 1, kShellMenuTag);
    m_shellMenu = menu;
}

// Taps are ignored while the game is paused, a notice is open or the tutorial is running. Both
// frame sheets are added to the cache before the shop opens over the play.
void CPlayerBackpack::onGemButton(CCObject*)
{
    PlaySession* play = onePlayerScene();
    if (!play || play->isPaused() || play->isNoticeOpen() || play->isTutorialRunning()) {
        return;
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("UI_GamePauseLayer.plist");
    frames->addSpriteFramesWithFile("UI_GameShopLayer.plist");
    ShopLayerBase::openOver(play, 1);
}

void CPlayerBackpack::onLaserButton(CCObject*)
{
    PlaySession* play = onePlayerScene();
    // The laser is used only in an unpaused game scene that has a bar.
    if (play && !play->isPaused() && m_bar) {
        m_bar->useLaserFromBackpack();
    }
}

void CPlayerBackpack::onShellButton(CCObject*)
{
    // The bar opens the weapon-type chooser.
    if (m_bar) {
        m_bar->openWeaponTypeSwitch();
    }
}

void CPlayerBackpack::Hud::refreshWeaponTypeSwitch()
{
    // The chooser is refreshed by the bar; without a bar nothing happens.
    if (m_backpack.m_bar) {
        m_backpack.m_bar->refreshWeaponTypeSwitch();
    }
}

HudPort& CPlayerBackpack::Hud::next()
{
    // A default-constructed static port stands in when there is no bar, so forwarded calls always
    // have a target.
    static HudPort nothing;
    return m_backpack.m_bar ? m_backpack.m_bar->hudPort() : nothing;
}
