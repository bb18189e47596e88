/*
 * Runs the music panel that slides in from the left edge. init loads the sprite sheets, builds the
 * panel with its source toggles, play/pause and next buttons, and leaves the layer invisible at
 * hiddenX. showPanel and hidePanel move the panel between hiddenX and shownX and arm a scheduled
 * hidePanel that hides it after a delay. Each button call re-arms that timer. PanelMenu claims
 * every touch on the open panel, and refreshPanelState maps a state number from 1 to 6 to the
 * title, the status text and the toggles.
 */
#include "game/ui/MusicManagerLayerBase.h"

#include <cmath>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/UrlOpener.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GamePreference.h"
#include "game/settings/MusicBridges.h"
#include "game/ui/PanelActions.h"

using namespace engine2d;

namespace {

constexpr const char* kSheet = "IpodPlayer_ui.plist";
constexpr const char* kJapaneseSheet = "IpodPlayer_ui_1.plist";
constexpr const char* kFont = "Arial Rounded MT Bold";
// Compared with the shell's cached language; it chooses the extra sheet, pictures and handlers in
// init and makeSpecialTitle.
constexpr int kJapanese = 3;

bool japanese() { return ShellPort::shared().cachedLanguage() == kJapanese; }

// Phone coordinates come first, tablet ones second; the tablet values are used when isPad() is
// true.
CCPoint at(float x, float y, float padX, float padY) { return isPad() ? CCPoint(padX, padY) : CCPoint(x, y); }

float fontSize() { return isPad() ? 30 : 17; }

// A source button's picture: the image with its shadow, or lit with its glow,
// over it.
CCSprite* sourcePicture(const char* image, const char* overlay)
{
    // No picture when the base frame is missing. A missing overlay only leaves the picture bare,
    // and a found one is centred on it.
    CCSprite* picture = CCSprite::spriteWithSpriteFrameName(image);
    if (!picture) {
        return nullptr;
    }
    if (CCSprite* top = CCSprite::spriteWithSpriteFrameName(overlay)) {
        const CCSize size = picture->getContentSize();
        top->setPosition(CCPoint(size.width / 2, size.height / 2));
        picture->addChild(top);
    }
    return picture;
}

// The panel's buttons, asked before every other menu. A touch that begins on
// the panel where it stands on the screen is the panel's, on a button or
// between them: the backpack's buttons lie under the open panel and would
// otherwise hear a tap on its empty parts. Touches elsewhere pass on.
class PanelMenu : public CCMenu {
public:
    explicit PanelMenu(MusicManagerLayerBase& owner)
        : m_owner(owner)
    {
    }

    void registerWithTouchDispatcher() override
    {
        if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
            // One below the standard menu priority, and swallowing, so this menu is asked before
            // every standard menu and keeps the touches it claims.
            dispatcher->addTargetedDelegate(this, kCCMenuTouchPriority - 1, true);
        }
    }

    bool ccTouchBegan(CCTouch* touch, void* event) override
    {
        if (!onPanel(touch)) {
            return false;
        }
        // As any touch while the panel is out, this one keeps it out.
        if (m_owner.isPanelShown()) {
            m_owner.showPanel();
        }
        // m_buttonTouch is set only when a button took the touch. Touches on the panel's empty
        // parts are still claimed by returning true, but are never forwarded to CCMenu.
        if (CCMenu::ccTouchBegan(touch, event)) {
            m_buttonTouch = touch;
        }
        return true;
    }

    void ccTouchMoved(CCTouch* touch, void* event) override
    {
        if (touch == m_buttonTouch) {
            CCMenu::ccTouchMoved(touch, event);
        }
    }

    void ccTouchEnded(CCTouch* touch, void* event) override
    {
        if (touch == m_buttonTouch) {
            m_buttonTouch = nullptr;
            CCMenu::ccTouchEnded(touch, event);
        }
    }

    void ccTouchCancelled(CCTouch* touch, void* event) override
    {
        if (touch == m_buttonTouch) {
            m_buttonTouch = nullptr;
            CCMenu::ccTouchCancelled(touch, event);
        }
    }

    void onExit() override
    {
        // Forgets the tracked touch so a stale pointer is not matched after the menu comes back.
        m_buttonTouch = nullptr;
        CCMenu::onExit();
    }

private:
    bool onPanel(CCTouch* touch)
    {
        CCNode* panel = getParent();
        // A panel that sits at its hidden position, or a layer that is invisible, claims nothing.
        // A panel still sliding does claim touches.
        if (!panel || m_owner.isPanelHidden() || !m_owner.isVisible()) {
            return false;
        }
        const CCSize size = panel->getContentSize();
        // The test is in the panel's own space, from its origin to its content size, so it follows
        // the panel while it slides.
        return CCRect(0, 0, size.width, size.height).containsPoint(panel->convertTouchToNodeSpace(touch));
    }

    MusicManagerLayerBase& m_owner;
    CCTouch* m_buttonTouch = nullptr; // the touch a button of the panel tracks
};

CCMenuItemSprite* frameItem(const char* frame, CCObject* listener = nullptr, SEL_MenuHandler handler = nullptr)
{
    CCSprite* picture = CCSprite::spriteWithSpriteFrameName(frame);
    return picture ? CCMenuItemSprite::create(picture, nullptr, listener, handler) : nullptr;
}

} // namespace

MusicManagerLayerBase::~MusicManagerLayerBase()
{
    if (m_specialAlbum) {
        m_specialAlbum->release();
    }
    // Only the main sheet is removed here.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

float MusicManagerLayerBase::hiddenX() const { return isPad() ? -250 : -125; }

// With the sprite's default centred anchor, x = width/2 puts the panel's left edge at the screen
// edge. Example: a 250-wide panel stands at 125.
float MusicManagerLayerBase::shownX() const { return m_panel ? m_panel->getContentSize().width / 2 : 0; }

CCMenuItemToggle* MusicManagerLayerBase::makeSourceToggle(
    const char* image, const char* shadow, const char* glow, SEL_MenuHandler handler)
{
    CCSprite* normal = sourcePicture(image, shadow);
    CCSprite* lit = sourcePicture(image, glow);
    if (!normal || !lit) {
        return nullptr;
    }
    // Index 0 shows the picture with its shadow and index 1 the lit one with its glow. Either
    // picture missing gives no toggle.
    return CCMenuItemToggle::create(this, handler, CCMenuItemSprite::create(normal, nullptr, nullptr),
        CCMenuItemSprite::create(lit, nullptr, nullptr), nullptr);
}

bool MusicManagerLayerBase::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kSheet);
    const bool jp = japanese();
    if (jp) {
        frames->addSpriteFramesWithFile(kJapaneseSheet);
    }
    CCMenuItemSprite* play = frameItem("play_cd.png");
    CCMenuItemSprite* pause = frameItem("pause_cd.png");
    if (play && pause) {
        // Index 0 shows the play picture and index 1 the pause picture, which is shown while music
        // plays (see refreshPanelState).
        m_playPause = CCMenuItemToggle::create(
            this, menu_selector(MusicManagerLayerBase::onPlayPause), play, pause, nullptr);
    }
    CCMenuItemSprite* next = frameItem("next_cd.png", this, menu_selector(MusicManagerLayerBase::onNext));
    // This toggle is never added to the menu, so the retain balanced in the destructor is its only
    // owner beyond the autorelease pool.
    m_specialAlbum
        = makeSourceToggle("tm33_bg.png", "shadow.png", "glow.png", menu_selector(MusicManagerLayerBase::onSpecialAlbum));
    if (m_specialAlbum) {
        m_specialAlbum->retain();
    }
    // In Japanese this button gets the other picture and the store handler, and the "OST" label
    // below is left out.
    m_soundtrack = makeSourceToggle(jp ? "ISO_bg_jp.png" : "ISO_bg.png", "shadow.png", "glow.png",
        jp ? menu_selector(MusicManagerLayerBase::onSpecialAlbumStore) : menu_selector(MusicManagerLayerBase::onSoundtrack));
    m_ownMusic = makeSourceToggle(
        "ipod.png", "ipod_shadow.png", "ipod_glow.png", menu_selector(MusicManagerLayerBase::onOwnMusic));

    m_menu = new PanelMenu(*this);
    // An empty menu whose items are added one by one below, each only when its pictures loaded.
    m_menu->initWithArray(nullptr);
    m_menu->autorelease();
    m_menu->setPosition(CCPointZero);
    if (m_ownMusic) {
        m_ownMusic->setPosition(at(110, 160, 215, 315));
        // The first selections, soundtrack lit and own music plain, match setSourceToggles(false).
        m_ownMusic->setSelectedIndex(0);
        m_menu->addChild(m_ownMusic);
    }
    if (m_playPause) {
        m_playPause->setPosition(at(45, 50, 90, 100));
        m_menu->addChild(m_playPause);
    }
    if (next) {
        next->setPosition(at(82, 50, 164, 100));
        m_menu->addChild(next);
    }
    if (m_soundtrack) {
        m_soundtrack->setPosition(at(45, 171, 95, 328));
        m_soundtrack->setSelectedIndex(1);
        m_menu->addChild(m_soundtrack);
    }

    m_panel = CCSprite::spriteWithSpriteFrameName("cd_bg.png");
    if (!m_panel) {
        // The fallback keeps m_panel non-null for the rest of init and for setTitle.
        m_panel = CCSprite::emptySprite();
    }
    const CCSize size = m_panel->getContentSize();
    for (const char* decoration : { "cd_upbg_0.png", "cd_upbg_2.png" }) {
        if (CCSprite* picture = CCSprite::spriteWithSpriteFrameName(decoration)) {
            picture->setPosition(CCPoint(size.width / 2, size.height / 2));
            m_panel->addChild(picture);
        }
    }
    m_panel->addChild(m_menu, 1);
    setTitle(makeSoundtrackTitle());
    if (!jp) {
        if (CCLabelTTF* label = CCLabelTTF::labelWithString("OST", kFont, fontSize() * 0.7f)) {
            label->setPosition(CCPoint(at(45, 145, 95, 280)));
            m_panel->addChild(label, 1);
        }
    }
    if (CCLabelTTF* label = CCLabelTTF::labelWithString("iPod", kFont, fontSize() * 0.7f)) {
        label->setPosition(CCPoint(at(110, 134, 215, 265)));
        m_panel->addChild(label, 1);
    }
    m_status = CCLabelTTF::labelWithString("Playing", kFont, fontSize());
    if (m_status) {
        m_status->setPosition(at(65, 105, 130, 200));
        m_panel->addChild(m_status, 1);
    }
    // It starts at hiddenX with the layer invisible, so isPanelHidden holds and togglePanel's
    // first call shows it.
    m_panel->setPosition(CCPoint(hiddenX(), 0));
    addChild(m_panel);
    setVisible(false);
    setTouchEnabled(true);
    refreshCurrentMusicState();
    return true;
}

void MusicManagerLayerBase::onEnter()
{
    CCLayer::onEnter();
    refreshCurrentMusicState();
}

void MusicManagerLayerBase::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Priority 0 and not swallowing: this layer sees touches after PanelMenu and passes every
        // one on.
        dispatcher->addTargetedDelegate(this, 0, false);
    }
}

CCSprite* MusicManagerLayerBase::makeLabelledTitle(const char* text)
{
    const std::string logo = resolvedName("logo_title.png");
    CCSprite* title = CCSprite::spriteWithFile(logo.c_str());
    if (!title) {
        return nullptr;
    }
    title->setScale(0.6f);
    if (CCLabelTTF* label = CCLabelTTF::labelWithString(text, kFont, fontSize())) {
        const CCSize size = title->getContentSize();
        // The label is put just right of the logo's unscaled width; it scales with the 0.6 logo as
        // its child.
        label->setPosition(CCPoint(size.width + (isPad() ? 30 : 15), size.height / 2 - 1));
        title->addChild(label);
    }
    return title;
}

CCSprite* MusicManagerLayerBase::makeSoundtrackTitle() { return makeLabelledTitle("OST"); }

CCSprite* MusicManagerLayerBase::makeOwnMusicTitle() { return makeLabelledTitle("iPod"); }

CCSprite* MusicManagerLayerBase::makeSpecialTitle()
{
    const bool jp = japanese();
    // Loads the sheet that holds the chosen frames before they are looked up.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(jp ? kJapaneseSheet : kSheet);
    CCSprite* title = CCSprite::spriteWithSpriteFrameName(jp ? "CD-1.png" : "tm33.png");
    if (!title) {
        return nullptr;
    }
    if (CCSprite* name = CCSprite::spriteWithSpriteFrameName(jp ? "CD-2.png" : "lonely.png")) {
        name->setPosition(at(75, 9, 150, 18));
        title->addChild(name);
    }
    title->setScale(0.6f);
    return title;
}

void MusicManagerLayerBase::setTitle(CCSprite* title)
{
    if (!m_panel) {
        return;
    }
    // The old title goes by tag. A null title just leaves the slot empty.
    m_panel->removeChildByTag(kTitleTag, true);
    if (title) {
        title->setPosition(at(48, 80, 96, 160));
        m_panel->addChild(title, 1, kTitleTag);
    }
}

void MusicManagerLayerBase::refreshPanelState(int state)
{
    // States 1 to 6 code both the playback and the source. Odd means playing, and (state - 1) / 2
    // gives source 0 soundtrack, 1 special album, 2 own music. Example: 4 is paused on the special
    // album, 5 is playing own music. Any other value changes nothing.
    if (state < 1 || state > 6) {
        return;
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    const bool playing = state % 2 == 1;
    if (m_status) {
        m_status->setString(playing ? "Playing" : "Pause");
    }
    const int source = (state - 1) / 2;
    setTitle(source == 0 ? makeSoundtrackTitle() : source == 1 ? makeSpecialTitle() : makeOwnMusicTitle());
    if (m_playPause) {
        m_playPause->setSelectedIndex(playing ? 1 : 0);
    }
    // Only the own-music source lights that toggle; both other sources light the soundtrack one.
    setSourceToggles(source == 2);
}

void MusicManagerLayerBase::setSourceToggles(bool ownMusic)
{
    if (m_soundtrack) {
        m_soundtrack->setSelectedIndex(ownMusic ? 0 : 1);
    }
    if (m_ownMusic) {
        m_ownMusic->setSelectedIndex(ownMusic ? 1 : 0);
    }
}

bool MusicManagerLayerBase::isPanelShown() const
{
    // The position must match within 0.001, so a panel still sliding counts as neither shown nor
    // hidden.
    return m_panel && std::fabs(m_panel->getPositionX() - shownX()) < 0.001f;
}

bool MusicManagerLayerBase::isPanelHidden() const
{
    return !m_panel || std::fabs(m_panel->getPositionX() - hiddenX()) < 0.001f;
}

void MusicManagerLayerBase::togglePanel()
{
    m_hold = false;
    if (!m_panel) {
        return;
    }
    // Mid-slide neither test holds and the toggle does nothing.
    if (isPanelHidden()) {
        showPanel();
    } else if (isPanelShown()) {
        hidePanel();
    }
}

void MusicManagerLayerBase::showPanel()
{
    if (!m_hold) {
        // Unless held, each show restarts the countdown to the scheduled hidePanel.
        retimeHide(kShownSeconds);
    }
    if (!isVisible()) {
        // Coming out, it stands in front of the views shown before it (the
        // tutorial's, which play beside it): the key is its own first.
        setVisible(true);
        // Turning the keypad off and on again is what places this layer first for the back key, as
        // the comment above says.
        setKeypadEnabled(false);
        setKeypadEnabled(true);
    }
    // Stops a running slide so the move starts from wherever the panel stands now.
    m_panel->stopAllActions();
    m_panel->runAction(CCEaseIn::create(CCMoveTo::create(kSlideSeconds, CCPoint(shownX(), 0)), 0.6f));
}

void MusicManagerLayerBase::hidePanel(float /*dt*/)
{
    if (m_panel) {
        m_panel->stopAllActions();
        m_panel->runAction(CCSequence::createWithTwoActions(
            CCEaseOut::create(CCMoveTo::create(kSlideSeconds, CCPoint(hiddenX(), 0)), 0.6f),
            CCCallFunc::create(this, callfunc_selector(MusicManagerLayerBase::onPanelHidden))));
    }
    // The scheduled call is removed at once, so the timer hides the panel one time only.
    // onPanelHidden makes the layer invisible when the slide ends.
    unschedule(schedule_selector(MusicManagerLayerBase::hidePanel));
}

void MusicManagerLayerBase::onPanelHidden() { setVisible(false); }

void MusicManagerLayerBase::keyBackClicked() { hidePanel(); }

void MusicManagerLayerBase::retimeHide(float seconds)
{
    // Replaces any pending hide, so only the latest delay counts.
    unschedule(schedule_selector(MusicManagerLayerBase::hidePanel));
    schedule(schedule_selector(MusicManagerLayerBase::hidePanel), seconds);
}

void MusicManagerLayerBase::keepPanelShown(float seconds)
{
    // Does nothing unless m_hold is set; togglePanel clears it.
    if (!m_hold || !m_panel) {
        return;
    }
    m_panel->runAction(CCEaseOut::create(CCFadeTo::create(0.5f, 255), 0.6f));
    retimeHide(seconds);
}

void MusicManagerLayerBase::onPlayPause(CCObject* /*sender*/)
{
    if (!m_hold) {
        retimeHide(kAfterButtonSeconds);
    }
    // The toggle has already flipped on the tap, so index 1 (the pause picture) means the player
    // asked for music on.
    const unsigned index = m_playPause ? m_playPause->getSelectedIndex() : 0;
    GamePreference* preferences = GamePreference::sharedGamePreference();
    const float volume = preferences->musicVolume;
    setMusicEnableNeedSave(index == 1, true);
    // The volume read before the switch is written back after music is turned on or off.
    preferences->setMusicVolume(volume);
    if (m_playPause) {
        m_playPause->setSelectedIndex(index);
    }
    keepPanelShown(kShownSeconds);
}

void MusicManagerLayerBase::onNext(CCObject* /*sender*/)
{
    // The timer is re-armed before playNextMusic runs.
    if (!m_hold) {
        retimeHide(kAfterButtonSeconds);
    }
    keepPanelShown(kShownSeconds);
    playNextMusic();
}

void MusicManagerLayerBase::onOwnMusic(CCObject* /*sender*/)
{
    if (!m_hold) {
        retimeHide(kAfterButtonSeconds);
    }
    // The state is refreshed right after the pick so the panel shows the new source.
    selectUserMusicFiles();
    refreshCurrentMusicState();
    keepPanelShown(kShownSeconds);
}

void MusicManagerLayerBase::onSoundtrack(CCObject* /*sender*/) { playOSTMusic(); }

void MusicManagerLayerBase::onSpecialAlbum(CCObject* /*sender*/) { playTM33Music(); }

void MusicManagerLayerBase::onSpecialAlbumStore(CCObject* /*sender*/)
{
    playTM33Music();
    // The page comes from the app settings, with a built-in default.
    const std::string page = AppSettings::text("SpecialAlbumStorePage", "https://store.invalid/album");
    UrlOpener::open(page.c_str());
}

bool MusicManagerLayerBase::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    // While the panel is fully out, any touch restarts its hide timer and is passed on unclaimed.
    if (isPanelShown()) {
        showPanel();
        return false;
    }
    // The handle is a strip at the left edge, checked in GL coordinates; there keepPanelShown acts
    // only while the panel is held.
    const CCRect handle = isPad() ? CCRect(0, 386, 150, 200) : CCRect(0, 100, 75, 100);
    if (handle.containsPoint(CCDirector::sharedDirector()->convertToGL(touch->getViewPoint()))) {
        keepPanelShown(kShownSeconds);
        return true;
    }
    return false;
}
