/*
 * Builds the main menu scene and runs it frame by frame. init adds the splash (first menu of a
 * process only), the start menu, the water background and the demo-fish arrays, then loads and
 * filters the track library. Each update advances the process-wide ripple clock that drops
 * scripted touches into the water. When the wave timer reaches the interval, update starts one
 * factory per unit of the first screen, then advances the running factories and the fish.
 * Factories move between a running and an idle array so finished ones are reused. Touches from the
 * bound swipe control also drop into the water.
 */
#include "game/scenes/MainMenuSceneBase.h"

#include <iterator>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNControl.h"
#include "game/effects/SceneNode.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/FishFactoryManager.h"
#include "game/fish/MoveData.h"
#include "game/fish/ScreenWaveData.h"
#include "game/fish/ShipPerWaveData.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/MainMenuFish.h"
#include "game/scenes/MainMenuFishFactory.h"
#include "game/ui/StartMenuLayerBase.h"

using namespace engine2d;

namespace {

// Process-wide, so only the first scene built in a process shows the splash; resetProcessState
// clears it.
bool s_splashShown = false;
// Seconds into the drop timetable, shared by every main menu of the process and set back to 0 once
// past 10.
float s_rippleClock = 0;

// Seconds the splash takes to fade, and also how long the fallback image is held before it fades.
constexpr float kSplashFade = 1.0f;

// The demo library's "actorName" numbering, which is its own. Every demo
// fish draws through the small fishes' batch, so a fish drawn from another
// sheet would show the wrong pictures: its tracks are left out.
struct DemoFish {
    const char* sprite;
    // False for fish whose pictures are not in kFishSheet; keepDemoTracks drops the tracks that
    // name them.
    bool onSmallSheet;
};
// A track's actorName indexes this table, and releaseFish takes the sprite name from it; the four
// "shark" entries give four actorName values the same sprite.
constexpr DemoFish kDemoFish[] = {
    { "smallfishactor", true },
    { "croaker", true },
    { "angelfish", true },
    { "puffer", true },
    { "progy", false },
    { "amphiprion", true },
    { "bream", true },
    { "chelonian", false },
    { "lantern", false },
    { "ray", false },
    { "grouper", false },
    { "shark", false },
    { "shark", false },
    { "shark", false },
    { "shark", false },
};
// Bounds the actorName checks in both keepDemoTracks and releaseFish.
constexpr int kDemoFishCount = static_cast<int>(std::size(kDemoFish));
constexpr const char* kFishSheet = "FishActor-Small.png";

std::string resolved(const char* name) { return PlaySessionServices::shared().resolveResourceName(name); }

// Takes out the tracks the menu cannot swim, one line each.
void keepDemoTracks(ShipPerWaveData* wave, unsigned int waveIndex)
{
    CCArray* tracks = wave->shipArray;
    unsigned int i = 0;
    // The count is read again on each pass because removals shrink the array.
    while (i < tracks->count()) {
        auto* track = static_cast<ActorTrackData*>(tracks->objectAtIndex(i));
        const int name = track->actorName;
        const char* problem = nullptr;
        // The range test comes first so the table lookups below never read outside kDemoFish.
        if (name < 0 || name >= kDemoFishCount) {
            problem = "names no demo fish";
        } else if (!kDemoFish[name].onSmallSheet) {
            problem = "names a fish not drawn from FishActor-Small.png";
        } else if (!dynamic_cast<MoveDataBezier*>(track->moveData)) {
            problem = "is not a Bezier curve";
        }
        // The index advances only past a kept track, since a removal shifts the next track into
        // slot i; e.g. actorNames 0, 4, 1: 0 is kept (i becomes 1), 4 is not on the small sheet
        // and is removed, and 1 moves into slot 1 and is checked next.
        if (problem) {
            report("%s: track %u of wave %u (actorName %d) %s; it is left out",
                MainMenuSceneBase::kDemoLibrary, i, waveIndex, name, problem);
            tracks->removeObjectAtIndex(i);
        } else {
            ++i;
        }
    }
}

} // namespace

MainMenuSceneBase::~MainMenuSceneBase()
{
    if (m_startMenu) {
        m_startMenu->release();
    }
    // Arrays that addDemoFish never created are still null and are skipped.
    for (CCArray* array : { m_fish, m_waves, m_idleFactories, m_runningFactories, m_screens }) {
        if (array) {
            array->removeAllObjects();
            array->release();
        }
    }
}

bool MainMenuSceneBase::splashShown() { return s_splashShown; }
float MainMenuSceneBase::rippleClock() { return s_rippleClock; }

void MainMenuSceneBase::resetProcessState()
{
    s_splashShown = false;
    s_rippleClock = 0;
}

bool MainMenuSceneBase::init(const std::string& sceneName)
{
    // Every later step adds to the main layer, so without one nothing is built.
    if (!QNSceneWithSessionController::init(sceneName) || !getMainLayer()) {
        return true;
    }
    if (!s_splashShown) {
        addSplash();
        s_splashShown = true;
    }
    addStartMenu();
    // Starts closed so setPanelOpen's change test has a known starting value.
    m_panelOpen = false;
    addWaterBackground();
    addDemoFish();
    bindControl(QNControl::kSwipe);
    return true;
}

void MainMenuSceneBase::addSplash()
{
    CCLayer* main = getMainLayer();
    // The opaque cover sits just under the splash (998 below 999) and stays until onSplashFaded
    // removes it by tag, so the menu stays hidden for the whole fade.
    if (CCLayerColor* cover = CCLayerColor::create(ccColor4B { 0, 0, 0, 255 })) {
        main->addChild(cover, kSplashCoverZ, kSplashCoverTag);
    }
    CCCallFunc* faded = CCCallFunc::create(this, callfunc_selector(MainMenuSceneBase::onSplashFaded));
    CCSprite* splash = CCSprite::spriteWithFile("Default-Landscape.png");
    CCFiniteTimeAction* run = CCSequence::createWithTwoActions(CCFadeOut::create(kSplashFade), faded);
    // With the fallback image, the sequence holds it for kSplashFade seconds before the fade, 2 s
    // in all instead of 1.
    if (!splash) {
        splash = CCSprite::spriteWithFile("MainBg.jpg");
        run = CCSequence::create(CCDelayTime::create(kSplashFade), CCFadeOut::create(kSplashFade), faded, nullptr);
    }
    // With neither image, onSplashFaded also takes away the cover added above.
    if (!splash) {
        // Nothing to fade: the session starts at once.
        onSplashFaded();
        return;
    }
    splash->setPosition(VisibleRect::center());
    main->addChild(splash, kSplashZ);
    splash->runAction(run);
}

void MainMenuSceneBase::onSplashFaded()
{
    // Runs as the last step of the splash sequence, or straight from addSplash when there is no
    // image.
    ShellPort::shared().startMainMenuSession();
    getMainLayer()->removeChildByTag(kSplashCoverTag, true);
}

void MainMenuSceneBase::addStartMenu()
{
    // A null menu leaves m_startMenu null; setPanelOpen, onTouchBegan and showStageSelect then do
    // nothing.
    CCNode* menu = StartMenuLayerBase::createFromLayout();
    if (!menu) {
        return;
    }
    setRetained(m_startMenu, menu);
    getMainLayer()->addChild(menu, kStartMenuZ, kStartMenuTag);
}

void MainMenuSceneBase::addWaterBackground()
{
    // Pads get double the phone value here and in the damping below.
    SceneNode* water = SceneNode::create(isPad() ? 8 : 4);
    if (!water) {
        return;
    }
    water->loadShader("Shader.vsh", "Shader.fsh");
    water->initWithTextureFile(resolved("ui_background_normal.png").c_str());
    water->setDamping(false, isPad() ? 32.0f : 16.0f);
    water->setAnchorPoint(CCPoint(0, 0));
    water->setPosition(CCPoint(0, 0));
    getCCScene()->addChild(water, kWaterZ, kWaterTag);
    // Set only once the node is added, so a failed create leaves m_water null and every touchAt
    // call is skipped.
    m_water = water;
}

void MainMenuSceneBase::addDemoFish()
{
    m_fishBatch = batchNodeWithFile(kFishSheet, 1, kFishBatchZ);
    // The arrays are created even when the library is missing, so update passes its m_fish test
    // and never reads a null array.
    setRetained(m_fish, CCArray::create());
    setRetained(m_idleFactories, CCArray::create());
    setRetained(m_runningFactories, CCArray::create());
    setRetained(m_waves, CCArray::create());
    setRetained(m_screens, CCArray::create());
    loadDemoTracks();
}

void MainMenuSceneBase::loadDemoTracks()
{
    // A missing file leaves the waves and screens empty, so update finds no screen and starts
    // nothing.
    if (!CCFileUitlAddtion::isFileExist(kDemoLibrary)) {
        report("%s is missing: the main menu has no demo fish", kDemoLibrary);
        return;
    }
    // A failure for which the reader sets the flag is not reported a second time here.
    bool empty = false;
    float interval = m_waveInterval;
    if (!FishFactoryManager::readTrackLibrary(kDemoLibrary, m_waves, m_screens, interval, &empty)) {
        if (!empty) {
            report("%s holds no waves or no screens: the main menu has no demo fish", kDemoLibrary);
        }
        return;
    }
    // Each wave is filtered once, at load, with its index for the report lines.
    for (unsigned int i = 0; i < m_waves->count(); ++i) {
        keepDemoTracks(static_cast<ShipPerWaveData*>(m_waves->objectAtIndex(i)), i);
    }
    // The first screen starts on the first frame.
    m_waveInterval = m_waveTimer = interval;
}

ShipPerWaveData* MainMenuSceneBase::waveAt(int index) const
{
    // A negative or too large index from a screen unit yields null, which startFactory reports and
    // skips.
    if (!m_waves || index < 0 || index >= static_cast<int>(m_waves->count())) {
        return nullptr;
    }
    return static_cast<ShipPerWaveData*>(m_waves->objectAtIndex(static_cast<unsigned int>(index)));
}

void MainMenuSceneBase::update(float dt)
{
    QNSceneWithSessionController::update(dt);
    // m_fish is null only when init built nothing; then neither timer advances.
    if (!m_fish) {
        return;
    }
    m_waveTimer += dt;
    // Advanced only here, so the timetable stands still while no main menu is updating.
    s_rippleClock += dt;
    dropOnTimetable();
    // Only screen 0 is ever used, and each unit of it gets a factory every interval; e.g. an
    // interval of 20 s with 3 units starts 3 factories every 20 s. The timer goes to 0 rather than
    // down by the interval, so any overshoot is dropped.
    if (m_waveTimer >= m_waveInterval) {
        m_waveTimer = 0;
        if (m_screens->count() > 0) {
            CCArray* units = static_cast<ScreenWaveData*>(m_screens->objectAtIndex(0))->unitArray;
            for (unsigned int i = 0; i < units->count(); ++i) {
                startFactory(static_cast<ScreenWaveUnitData*>(units->objectAtIndex(i)));
            }
        }
    }
    updateFactories(dt);
    updateFish(dt);
}

void MainMenuSceneBase::dropOnTimetable()
{
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    const float w = window.width;
    const float h = window.height;
    // Each whole second of the clock drops all its frames at one point; the
    // 10 s drop falls in one frame only, as the clock then starts again.
    CCPoint point;
    // Truncation picks the case, e.g. a clock of 4.7 gives 4 and a drop at the bottom-left corner;
    // odd seconds fall to the default, which marks no drop.
    switch (static_cast<int>(s_rippleClock)) {
    case 2:
        point = CCPoint(w / 2, h / 2 + 50);
        break;
    case 4:
        point = CCPoint(0, 0);
        break;
    case 6:
        point = CCPoint(0, h);
        break;
    case 8:
        point = CCPoint(w, 0);
        break;
    case 10:
        point = CCPoint(w, h);
        break;
    default:
        point = CCPoint(-1, -1);
        break;
    }
    // Every real drop point has x at least 0, so this tells them from the no-drop marker.
    if (point.x >= 0 && m_water) {
        m_water->touchAt(point);
    }
    if (s_rippleClock > 10.0f) {
        s_rippleClock = 0;
    }
}

void MainMenuSceneBase::startFactory(ScreenWaveUnitData* unit)
{
    if (!waveAt(unit->fishWaveIdx)) {
        report("%s: a screen names wave %d of %u; it is skipped", kDemoLibrary, unit->fishWaveIdx,
            m_waves->count());
        return;
    }
    MainMenuFishFactory* factory = nullptr;
    // The idle factory is retained before it leaves the array, matching the reference a new
    // factory starts with, so the one release at the end leaves either kind held only by
    // m_runningFactories.
    if (m_idleFactories->count() > 0) {
        factory = static_cast<MainMenuFishFactory*>(m_idleFactories->lastObject());
        factory->retain();
        m_idleFactories->removeLastObject();
    } else {
        factory = new MainMenuFishFactory();
    }
    // Active flag and scene are set before start.
    factory->setActive(true);
    factory->setScene(this);
    factory->start(unit);
    m_runningFactories->addObject(factory);
    factory->release();
}

void MainMenuSceneBase::updateFactories(float dt)
{
    unsigned int i = 0;
    while (i < m_runningFactories->count()) {
        auto* factory = static_cast<MainMenuFishFactory*>(m_runningFactories->objectAtIndex(i));
        // A finished factory is added to the idle array before it is removed from the running one,
        // so one array holds it throughout.
        if (factory->advance(dt)) {
            m_idleFactories->addObject(factory);
            m_runningFactories->removeObjectAtIndex(i);
        } else {
            ++i;
        }
    }
}

void MainMenuSceneBase::updateFish(float dt)
{
    unsigned int i = 0;
    while (i < m_fish->count()) {
        // The index advances only past a fish that is still swimming, as a removal shifts the next
        // fish into slot i.
        if (static_cast<MainMenuFish*>(m_fish->objectAtIndex(i))->advance(dt)) {
            m_fish->removeObjectAtIndex(i);
        } else {
            ++i;
        }
    }
}

void MainMenuSceneBase::releaseFish(ActorTrackData* track)
{
    // The library's tracks were checked when it was read.
    auto* move = dynamic_cast<MoveDataBezier*>(track->moveData);
    // Returns without a fish when the sheet's batch was not made.
    if (!move || track->actorName < 0 || track->actorName >= kDemoFishCount || !m_fishBatch) {
        return;
    }
    if (MainMenuFish* fish = MainMenuFish::create(kDemoFish[track->actorName].sprite, m_fishBatch)) {
        fish->start(*move);
        m_fish->addObject(fish);
    }
}

void MainMenuSceneBase::setPanelOpen(bool open)
{
    // Setting the flag it already has changes nothing.
    if (open == m_panelOpen) {
        return;
    }
    m_panelOpen = open;
    // The cast gives null when the child is missing or is not a layer, and then nothing is
    // toggled.
    if (auto* menu = dynamic_cast<CCLayer*>(m_startMenu ? m_startMenu->getChildByTag(kStartMenuMenuTag) : nullptr)) {
        menu->setTouchEnabled(!open);
    }
}

void MainMenuSceneBase::onTouchBegan(const CCPoint& point)
{
    // Kept so onTouchMoved, which gets only deltas, can rebuild the position: a touch at (100,50)
    // then deltas (5,0) and (5,-2) drop at (105,50) and (110,48).
    m_touchPoint = point;
    if (m_water) {
        m_water->touchAt(point);
    }
    if (auto* menu = dynamic_cast<StartMenuLayerBase*>(m_startMenu)) {
        menu->closeSideMenus();
    }
}

void MainMenuSceneBase::onTouchMoved(const CCPoint& delta)
{
    m_touchPoint = CCPoint(m_touchPoint.x + delta.x, m_touchPoint.y + delta.y);
    if (m_water) {
        m_water->touchAt(m_touchPoint);
    }
}

// The bound control's callbacks go to the virtual touch handlers, which subclasses can override.
void MainMenuSceneBase::controlBegan(QNControl*, const CCPoint& point) { onTouchBegan(point); }

void MainMenuSceneBase::controlMoved(QNControl*, const CCPoint& movement) { onTouchMoved(movement); }

void MainMenuSceneBase::showStageSelect()
{
    // Does nothing when the start menu is missing or is not a StartMenuLayerBase.
    if (auto* menu = dynamic_cast<StartMenuLayerBase*>(m_startMenu)) {
        menu->onStageSelect();
    }
}
