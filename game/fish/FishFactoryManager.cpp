/*
 * Runs formation phases for the single shared manager, which is created on first use. update first
 * advances the phase logic and then ticks the factories. A phase begins only once the fish group
 * of the current scene is empty. It loads a track library and starts one factory for each unit of
 * that library's first screen. When the library's phase length has passed, the phase ends and
 * every fish is removed. Factories move between m_running and m_idle so they can be reused. Each
 * array holds a retained reference, so every move adds the factory to its new array before
 * removing it from the old one.
 */
#include "game/fish/FishFactoryManager.h"
#include "game/ActorGroups.h"
#include "game/PlaySession.h"

#include <cstdio>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/InputLimits.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "framework/actors/BaseActorBase.h"
#include "game/GameRandom.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/FishFactory.h"
#include "game/fish/FishGroupInfoData.h"
#include "game/fish/ScreenWaveData.h"
#include "game/fish/ShipPerWaveData.h"
#include "game/fish/TrackDataReader.h"
#include "game/player/PlayerActorBase.h"

using namespace engine2d;
using namespace TrackDataReader;

namespace {

FishFactoryManager* s_sharedManager = nullptr;

} // namespace

FishFactoryManager* FishFactoryManager::sharedFishFactoryManager()
{
    if (!s_sharedManager) {
        s_sharedManager = new FishFactoryManager();
    }
    return s_sharedManager;
}

void FishFactoryManager::purgeSharedFishFactoryManager()
{
    if (s_sharedManager) {
        // Releasing the manager runs its destructor, which stops the factories and releases the
        // four arrays.
        s_sharedManager->release();
        s_sharedManager = nullptr;
    }
    // The group records of the waves go with them; a fish still in play
    // keeps its own record.
    FishGroupInfoDataManager::purgeSharedManager();
}

void FishFactoryManager::forgetScene(QNScene* scene)
{
    if (!s_sharedManager) {
        return;
    }
    if (s_sharedManager->m_scene == scene) {
        s_sharedManager->m_scene = nullptr;
    }
    // Factories in both the running and the idle array are cleared, because an idle factory keeps
    // its scene until startFactory sets a new one.
    for (CCArray* factories : { s_sharedManager->m_running, s_sharedManager->m_idle }) {
        for (unsigned int i = 0; i < factories->count(); ++i) {
            auto* factory = static_cast<FishFactory*>(factories->objectAtIndex(i));
            if (factory->getScene() == scene) {
                factory->setScene(nullptr);
            }
        }
    }
}

FishFactoryManager::FishFactoryManager()
    : m_idle(new CCArray())
    , m_running(new CCArray())
    , m_waves(new CCArray())
    , m_screens(new CCArray())
{
}

FishFactoryManager::~FishFactoryManager()
{
    // The factories are stopped first, so that no running factory is left pointing into the waves
    // that m_waves is about to release.
    stopFactories();
    m_idle->release();
    m_running->release();
    m_waves->release();
    m_screens->release();
}

QNScene* FishFactoryManager::spawnScene() const { return m_scene ? m_scene : FishFactory::currentScene(); }

void FishFactoryManager::update(float dt)
{
    // A stopped manager neither advances the phase clock nor ticks its factories. Both resume
    // unchanged once the stop is lifted.
    if (m_stopped) {
        return;
    }
    updatePhase(dt);
    updateFactories(dt);
}

void FishFactoryManager::updatePhase(float dt)
{
    m_elapsed += dt;
    QNScene* scene = FishFactory::currentScene();
    if (!m_phaseRunning) {
        if (scene) {
            CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
            // Between phases the manager waits, frame by frame, until no fish is left in the
            // scene. m_elapsed still grows meanwhile but is zeroed below.
            if (fish && fish->count() > 0) {
                return;
            }
        }
        // For a unit draw below 1, this picks a library index from 1 to 4.
        loadTrackLibrary(1 + static_cast<int>(4.0 * GameRandom::unit()));
        m_currentScreen = 0;
        // Only the first screen of the library is played; m_currentScreen stays 0.
        auto* screen
            = static_cast<ScreenWaveData*>(m_screens->count() > 0 ? m_screens->objectAtIndex(0) : nullptr);
        if (screen) {
            for (unsigned int i = 0; i < screen->unitArray->count(); ++i) {
                startFactory(static_cast<ScreenWaveUnitData*>(screen->unitArray->objectAtIndex(i)), m_waves);
            }
        }
        // The phase is timed from its start: counting the wait for an
        // empty field as well would end a phase that waited longer than
        // its length on the next frame, before any of its fish came.
        m_elapsed = 0.0f;
        m_phaseRunning = true;
        return;
    }
    // If neither library could be read, m_phaseLength is 0, so the phase ends on the very next
    // frame.
    if (m_elapsed < m_phaseLength) {
        return;
    }
    m_elapsed = 0.0f;
    m_phaseRunning = false;
    m_phaseEnded = true;
    // The main player's formation flag is cleared only when there is a current session.
    if (PlaySession* session = PlaySession::current()) {
        session->getMainPlayer()->setFormationPhase(false);
    }
    // Every fish leaves play through its own deactivation, which takes it
    // off the scene and gives it back to its pool. A fish still in its death
    // animation has been caught: it ends that death at once, so that its
    // catch pays before it goes.
    if (scene) {
        CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        // The group array is re-read for its count on every step, and the fish pointer is checked
        // on each step too.
        for (unsigned int i = 0; fish && i < fish->count(); ++i) {
            auto* actor = dynamic_cast<BaseActorBase*>(fish->objectAtIndex(i));
            auto* dying = dynamic_cast<BaseFishActorBase*>(actor);
            if (dying && !dying->isAlive()) {
                dying->onCaptureFinished();
            } else if (actor) {
                actor->deactivate();
            }
        }
    }
}

void FishFactoryManager::updateFactories(float dt)
{
    unsigned int i = 0;
    // The index advances only when nothing was removed, because removing a finished factory shifts
    // the next one into slot i.
    while (i < m_running->count()) {
        auto* factory = static_cast<FishFactory*>(m_running->objectAtIndex(i));
        if (factory->advance(dt) == 1) {
            // The factory is added to m_idle before it is removed from m_running, so it always has
            // at least one retaining array and is never freed in between.
            m_idle->addObject(factory);
            m_running->removeObjectAtIndex(i);
        } else {
            ++i;
        }
    }
}

void FishFactoryManager::stopFactories()
{
    // The factories point into the library's waves: none may run on once
    // the library they play is replaced.
    while (m_running->count() > 0) {
        // The running array is emptied from the end, with the same add-then-remove order that
        // keeps each factory retained.
        auto* factory = static_cast<FishFactory*>(m_running->lastObject());
        factory->reset();
        m_idle->addObject(factory);
        m_running->removeLastObject();
    }
}

bool FishFactoryManager::readTrackLibrary(
    const std::string& name, CCArray* waves, CCArray* screens, float& delayBetweenScreens, bool* empty)
{
    CCDictionary* library = CCFileUtils::dictionaryWithContentsOfFile(name.c_str());
    CCArray* waveEntries = readArray(library, "shipTrack");
    CCArray* screenEntries = readArray(library, "screenData");
    const bool found = waveEntries && screenEntries;
    if (empty) {
        *empty = library->count() == 0;
    }
    // The return value says only whether both arrays were present. A library refused by the caps
    // still returns true but appends nothing and leaves delayBetweenScreens unchanged.
    if (found && InputLimits::withinLimit(waveEntries->count(), InputLimits::kMaxLibraryWaves, "waves", name)
        && InputLimits::withinLimit(screenEntries->count(), InputLimits::kMaxLibraryWaves, "screens", name)) {
        for (unsigned int i = 0; i < waveEntries->count(); ++i) {
            auto* wave = new ShipPerWaveData();
            wave->initWithDictionary(dictionaryAt(waveEntries, i));
            waves->addObject(wave);
            // The array holds its own reference, so the reference from new is given up right after
            // the object is added.
            wave->release();
        }
        for (unsigned int i = 0; i < screenEntries->count(); ++i) {
            auto* screen = new ScreenWaveData();
            screen->initWithDictionary(dictionaryAt(screenEntries, i));
            screens->addObject(screen);
            screen->release();
        }
        delayBetweenScreens = readFloat(library, "delayBetweenScreen");
    }
    library->release();
    return found;
}

void FishFactoryManager::loadTrackLibrary(int index)
{
    stopFactories();
    // The old waves and screens are dropped only after the factories stop, because the factories
    // point into them.
    m_waves->removeAllObjects();
    m_screens->removeAllObjects();
    m_phaseLength = 0.0f;
    PlaySession* session = PlaySession::of(FishFactory::currentScene());
    const int stage = session ? session->getStage() : 1;
    char name[64];
    // For example, stage 2 with index 3 gives "track203.tracklib". With no session, the stage is
    // taken as 1.
    std::snprintf(name, sizeof name, "track%d%02d.tracklib", stage, index);
    if (readTrackLibrary(name, m_waves, m_screens, m_phaseLength)) {
        return;
    }
    report("%s holds no track library; playing %s", name, kFallbackLibrary);
    if (!readTrackLibrary(kFallbackLibrary, m_waves, m_screens, m_phaseLength)) {
        report("%s holds no track library; the formation phase has no fish", kFallbackLibrary);
    }
}

void FishFactoryManager::startFactory(ScreenWaveUnitData* unit, CCArray* waves)
{
    // A unit whose wave index is outside the library's waves is reported and skipped, and no
    // factory is taken for it.
    if (unit->fishWaveIdx < 0 || unit->fishWaveIdx >= static_cast<int>(waves->count())) {
        report("formation unit names wave %d of %u; it is skipped", unit->fishWaveIdx, waves->count());
        return;
    }
    FishFactory* factory;
    if (m_idle->count() > 0) {
        factory = static_cast<FishFactory*>(m_idle->lastObject());
        // A reused factory is retained before it leaves m_idle so it is not freed in between. A
        // new factory already starts with one reference. Either way, the release at the end leaves
        // m_running as its only owner.
        factory->retain();
        m_idle->removeLastObject();
    } else {
        factory = new FishFactory();
    }
    factory->setManager(this);
    factory->start(unit, static_cast<ShipPerWaveData*>(waves->objectAtIndex(unit->fishWaveIdx)));
    // The scene is set after start, from this manager's scene if it has one, or else from the
    // current framework scene.
    factory->setScene(spawnScene());
    m_running->addObject(factory);
    factory->release();
}
