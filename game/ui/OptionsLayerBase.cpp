/*
 * Runs the options panel read from its layout file. registerClasses and registerMemberSetters give
 * the layout reader creators and one setter per layout member, named "set" plus the member name,
 * and onNodeLoaded then dims and disables the fixed switch halves, shows the stored preferences
 * and turns on touches. Menu taps are handled by tag in onMenuItemClicked; volume drags come
 * through the targeted touch handlers, which move a knob and the engine volume live and store the
 * volume when the finger lifts. close bounces the panel away, and finishClose hands control back
 * to the pause menu or the menu under the panel before removing the panel.
 */
#include "game/ui/OptionsLayerBase.h"

#include <algorithm>
#include <utility>

#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/GamePreference.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/AboutLayer.h"
#include "game/ui/PanelActions.h"
#include "game/ui/PauseMenuLayerBase.h"

using namespace engine2d;

namespace {

// The knob's frame at rest; the next is its frame while held.
constexpr const char* kKnobFrame = "btn_music_sound_1.png";
constexpr const char* kHeldKnobFrame = "btn_music_sound_2.png";
// A switch's half that holds is drawn as it is; the other is dimmed.
const ccColor3B kLit { 255, 255, 255 };
const ccColor3B kDimmed { 105, 105, 105 };

// The preferences are saved first, then the settings storage is synchronised.
void savePreferences()
{
    GamePreference::sharedGamePreference()->save();
    synchronizeSettings();
}

void showFrame(CCSprite* sprite, const char* frame)
{
    // A missing sprite or an unknown frame name leaves the sprite as it is.
    CCSpriteFrame* picture = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
    if (sprite && picture) {
        sprite->setDisplayFrame(picture);
    }
}

} // namespace

// Returns a new panel that is neither initialised nor autoreleased.
CCObject* OptionsLayerBase::create() { return new OptionsLayerBase(); }

void OptionsLayerBase::registerClasses()
{
    // Both names map to the same creator, so a layout naming either class yields this panel.
    CClassFactory::getInstance()->registerClass("OptionsLayer", &OptionsLayerBase::create);
    CClassFactory::getInstance()->registerClass("OptionsLayerBase", &OptionsLayerBase::create);
}

OptionsLayerBase* OptionsLayerBase::createFromLayout()
{
    // Registered before reading so the layout's class names resolve.
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(kLayoutFile);
    auto* panel = dynamic_cast<OptionsLayerBase*>(root);
    // Only a root of another class is reported; a null root comes back as null without a report.
    if (root && !panel) {
        report("%s: its root is not an options panel; no options", kLayoutFile);
    }
    return panel;
}

template <int Which> void OptionsLayerBase::storeMember(CObject* owner, CCNode* node)
{
    // Only an owner of this panel type gets the node stored; any other owner is ignored.
    if (auto* panel = dynamic_cast<OptionsLayerBase*>(owner)) {
        panel->m_members[Which] = node;
    }
}

void OptionsLayerBase::registerMemberSetters()
{
    // Expands once per member index at compile time: index 5 maps "setm_Sound_Volume" to
    // storeMember<5>, which stores the node in m_members[kSoundVolume].
    [this]<int... Which>(std::integer_sequence<int, Which...>)
    {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]] = &OptionsLayerBase::storeMember<Which>),
            ...);
    }
    (std::make_integer_sequence<int, kMemberCount>());
}

bool OptionsLayerBase::init()
{
    // Clears the about flag; onNodeLoaded calls init again once the members are in place.
    m_aboutOpen = false;
    return CObject::init();
}

void OptionsLayerBase::onNodeLoaded()
{
    // A missing member is only reported; every later use checks its slot for null.
    for (int which = 0; which < kMemberCount; ++which) {
        if (!m_members[which]) {
            report("%s: the options panel has no %s; it goes without it", kLayoutFile, kMemberNames[which]);
        }
    }
    init();
    // The notice buttons show only while they offer the other state, so they
    // are always the dim half of their switch; the lit halves beside them
    // only show the state.
    for (Member which : { kNoticeOffItem, kNoticeOnItem }) {
        if (auto* item = dynamic_cast<CCMenuItemSprite*>(m_members[which])) {
            item->setColor(kDimmed);
        }
    }
    for (Member which : { kBtnOn, kBtnOff }) {
        // Disabled so a tap on a lit half sends no click.
        if (auto* item = dynamic_cast<CCMenuItem*>(m_members[which])) {
            item->setEnabled(false);
        }
    }
    refreshFromPreferences();
    setTouchEnabled(true);
}

void OptionsLayerBase::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Priority 0 without swallowing, so a touch this panel claims still reaches other targeted
        // handlers.
        dispatcher->addTargetedDelegate(this, 0, false);
    }
}

void OptionsLayerBase::show(Member which, bool visible)
{
    // A member missing from the layout is skipped.
    if (m_members[which]) {
        m_members[which]->setVisible(visible);
    }
}

float OptionsLayerBase::minX() const
{
    // The track's ends are the x positions of two layout markers; a missing marker counts as 0.
    return m_members[kVolumeMinX] ? m_members[kVolumeMinX]->getPositionX() : 0;
}

float OptionsLayerBase::maxX() const
{
    return m_members[kVolumeMaxX] ? m_members[kVolumeMaxX]->getPositionX() : 0;
}

float OptionsLayerBase::volumeAt(float x) const
{
    const float low = minX(), high = maxX();
    // If the max marker is not right of the min, the volume is 0 rather than a division by zero or
    // by a negative span.
    if (high <= low) {
        return 0;
    }
    // With ends 100 and 300, x = 250 gives 150 / 200 = 0.75, and x = 50 clamps to 100 and gives 0.
    return (std::clamp(x, low, high) - low) / (high - low);
}

void OptionsLayerBase::refreshFromPreferences()
{
    GamePreference* preferences = GamePreference::sharedGamePreference();
    const float low = minX(), high = maxX();
    for (const auto& [knob, volume] : { std::pair(kSoundVolume, preferences->effectVolume),
             std::pair(kMusicVolume, preferences->musicVolume) }) {
        if (m_members[knob]) {
            // The inverse of volumeAt: volume 0.75 on a 100 to 300 track puts the knob at 250, and
            // a stored volume outside 0 to 1 pins it to an end.
            m_members[knob]->setPosition(
                CCPoint(low + std::clamp(volume, 0.0f, 1.0f) * (high - low), m_members[knob]->getPositionY()));
        }
    }
    const bool closed = preferences->colseLocalPush;
    show(kNoticeOffItem, !closed);
    show(kNoticeOnItem, closed);
    // The lit halves of the notice switch go with the button beside them, as
    // the notice buttons leave them: showing the "on" half whatever the
    // setting would tell the player the opposite of what holds.
    show(kBtnOn, closed);
    show(kBtnOff, !closed);
    lightSwitch(kEffectOnTag, kEffectOffTag, preferences->playEffect);
    lightSwitch(kMusicOnTag, kMusicOffTag, preferences->playMusic);
}

void OptionsLayerBase::lightSwitch(int onTag, int offTag, bool on)
{
    // Switch halves are found by tag under the optional menu; without that menu nothing is lit.
    CCNode* menu = m_members[kOptionalMenu];
    if (!menu) {
        return;
    }
    for (const auto& [tag, holds] : { std::pair(onTag, on), std::pair(offTag, !on) }) {
        if (auto* item = dynamic_cast<CCMenuItemSprite*>(menu->getChildByTag(tag))) {
            // With on false for the effects, tag 6 is lit and tag 5 dimmed.
            item->setColor(holds ? kLit : kDimmed);
        }
    }
}

// Removes the main-menu-only part of the layout by its tag.
void OptionsLayerBase::removeChild802() { removeChildByTag(kMainMenuOnlyTag, true); }

void OptionsLayerBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    if (!item) {
        return;
    }
    const int tag = item->getTag();
    // While the about screen is up, tags 2 to 8 (help reset, notices, effect and music switches)
    // are ignored; tag 1 reaches showAbout, which refuses a second screen, and tag 9 still closes.
    if (m_aboutOpen && tag >= 2 && tag <= 8) {
        return;
    }
    GamePreference* preferences = GamePreference::sharedGamePreference();
    switch (tag) {
    case 1:
        showAbout();
        break;
    case 2:
        resetHelp();
        break;
    case 3:
    case 4:
        // setNoticeItems must come first because saveNotices reads the off button's visibility:
        // tag 3 shows the on button, hides the off one and so stores notices closed.
        setNoticeItems(tag == 3);
        saveNotices();
        break;
    case kEffectOnTag:
    case kEffectOffTag:
        preferences->setPlayEffect(tag == kEffectOnTag);
        // The effects switch sets the engine's effect volume to full or 0, not to the stored
        // slider volume.
        SimpleAudioEngine::sharedEngine()->setEffectsVolume(tag == kEffectOnTag ? 1.0f : 0.0f);
        savePreferences();
        lightSwitch(kEffectOnTag, kEffectOffTag, tag == kEffectOnTag);
        break;
    case kMusicOnTag:
    case kMusicOffTag:
        preferences->setPlayMusic(tag == kMusicOnTag);
        preferences->setMusicEnable(tag == kMusicOnTag, false);
        savePreferences();
        lightSwitch(kMusicOnTag, kMusicOffTag, tag == kMusicOnTag);
        break;
    case 9:
        // Closing this way leaves m_backToReturnMenu as it stands, and finishClose follows it.
        close();
        show(kBackButton, false);
        show(kBackSp, true);
        break;
    default:
        break;
    }
}

void OptionsLayerBase::keyBackClicked()
{
    // Does nothing while the about screen is a child of the panel.
    if (!getChildByTag(kAboutTag)) {
        // Back from the options opened in the pause menu is back in that
        // menu, as from the stage map; the close button resumes play.
        m_backToReturnMenu = m_returnMenu != nullptr;
        close();
    }
}

void OptionsLayerBase::showAbout()
{
    // A second request is refused; the same flag also blocks tags 2 to 8.
    if (m_aboutOpen) {
        return;
    }
    m_aboutOpen = true;
    auto* about = new AboutLayer();
    about->initWithOwner(this);
    addChild(about, kAboutZ, kAboutTag);
    // addChild holds the about screen, so the reference from new is dropped here.
    about->release();
}

void OptionsLayerBase::resetHelp()
{
    ShellPort& shell = ShellPort::shared();
    // The alert is only shown; the tutorial flag is cleared whatever the player taps.
    shell.showAlert(shell.getLocalizedString("ResetHelp"), "", shell.getLocalizedString("cancel"));
    setBoolSetting("TutorialPlayed", false);
    synchronizeSettings();
}

void OptionsLayerBase::setNoticeItems(bool onShown)
{
    show(kNoticeOnItem, onShown);
    show(kBtnOn, onShown);
    show(kNoticeOffItem, !onShown);
    show(kBtnOff, !onShown);
}

void OptionsLayerBase::saveNotices()
{
    GamePreference* preferences = GamePreference::sharedGamePreference();
    // Stored as closed unless the off button is present and visible.
    preferences->setCloseLocalPush(!(m_members[kNoticeOffItem] && m_members[kNoticeOffItem]->isVisible()));
    savePreferences();
}

int OptionsLayerBase::hitVolumeSlider(const CCPoint& point) const
{
    // Tracks and knobs are tried in this order, and the first bounding box holding the point picks
    // the slider.
    const std::pair<Member, int> order[] = { { kSoundBj, kEffectSlider }, { kSoundVolume, kEffectSlider },
        { kMusicBj, kMusicSlider }, { kMusicVolume, kMusicSlider } };
    for (const auto& [which, slider] : order) {
        if (m_members[which] && m_members[which]->boundingBox().containsPoint(point)) {
            return slider;
        }
    }
    return kNoSlider;
}

CCSprite* OptionsLayerBase::activeKnob() const
{
    switch (m_activeSlider) {
    case kEffectSlider:
        return dynamic_cast<CCSprite*>(m_members[kSoundVolume]);
    case kMusicSlider:
        return dynamic_cast<CCSprite*>(m_members[kMusicVolume]);
    default:
        return nullptr;
    }
}

bool OptionsLayerBase::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    m_moved = false;
    m_activeSlider = kNoSlider;
    m_touchPoint = convertTouchToNodeSpace(touch);
    m_activeSlider = hitVolumeSlider(m_touchPoint);
    if (m_activeSlider == kNoSlider) {
        // An unclaimed touch is left to other handlers; no move or end for it arrives here.
        return false;
    }
    // The knob shows its held frame and jumps to the finger at once.
    showFrame(activeKnob(), kHeldKnobFrame);
    moveVolumeKnob(m_touchPoint.x);
    return true;
}

void OptionsLayerBase::ccTouchMoved(CCTouch* touch, void* /*event*/)
{
    m_moved = true;
    m_touchPoint = convertTouchToNodeSpace(touch);
    moveVolumeKnob(m_touchPoint.x);
}

void OptionsLayerBase::ccTouchEnded(CCTouch* /*touch*/, void* /*event*/)
{
    if (!m_moved) {
        moveVolumeKnob(m_touchPoint.x);
    }
    // The stored volume comes from the last touch point: lifting at x = 250 on a 100 to 300 track
    // stores 0.75.
    const float volume = volumeAt(m_touchPoint.x);
    showFrame(activeKnob(), kKnobFrame);
    GamePreference* preferences = GamePreference::sharedGamePreference();
    // Began claims only touches on a slider, so one of these two branches is taken for each touch
    // that gets here.
    if (m_activeSlider == kMusicSlider) {
        preferences->setMusicVolume(volume);
    } else if (m_activeSlider == kEffectSlider) {
        preferences->setEffectVolume(volume);
    }
    m_moved = false;
    m_activeSlider = kNoSlider;
}

void OptionsLayerBase::moveVolumeKnob(float x)
{
    CCSprite* knob = activeKnob();
    if (!knob) {
        return;
    }
    const float volume = volumeAt(x);
    // The upper bound max(minX, maxX) keeps the clamp's range valid when the markers are reversed,
    // pinning the knob at the min.
    knob->setPosition(CCPoint(std::clamp(x, minX(), std::max(minX(), maxX())), knob->getPositionY()));
    if (m_activeSlider == kMusicSlider) {
        // The engine follows the finger; the preference is written only when the finger lifts.
        SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(volume);
    } else {
        SimpleAudioEngine::sharedEngine()->setEffectsVolume(volume);
    }
}

void OptionsLayerBase::close()
{
    // Opened from a pause menu with a game scene, the score bar's menu is turned back on before
    // the panel leaves.
    if (m_returnMenu && m_returnMenu->getGameScene()) {
        m_returnMenu->getGameScene()->turnScoreBarMenu(true);
    }
    const CCRect visible = VisibleRect::getVisibleRect();
    // Moves the panel up to half the visible height plus half its own height; finishClose runs
    // when the move ends.
    runBounceAwayAction(this, getPosition(),
        CCPoint(getPositionX(), visible.size.height / 2 + getContentSize().height / 2),
        CCCallFunc::create(this, callfunc_selector(OptionsLayerBase::finishClose)), false);
}

void OptionsLayerBase::finishClose()
{
    removeAllChildrenWithCleanup(true);
    if (PauseMenuLayerBase* menu = m_returnMenu) {
        // Cleared before the menu is used, so the panel no longer points at it.
        m_returnMenu = nullptr;
        if (m_backToReturnMenu) {
            // The back key path reopens the pause menu instead of resuming play.
            menu->reopen();
        } else {
            // The game resumes: the scene lets go of the menu on the way.
            menu->retain();
            // The retain around these calls keeps the menu alive until setLeaving has run.
            menu->finishResume();
            menu->setLeaving(false);
            menu->release();
        }
    } else {
        // Opened from the main menu, the menu under the panel is restored.
        restoreMenuUnderPanel();
    }
    // Keeps the panel alive past its removal from the parent so the frame unload can run; the
    // final release may free it.
    retain();
    removeFromParentAndCleanup(true);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("UI_GamePauseLayer.plist");
    release();
}
