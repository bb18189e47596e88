/*
 * Loads a copied list of resource entries on the main thread, one entry per loadOneResource call,
 * driven by loadStep each frame; m_loaded is both the count and the index of the next entry.
 * updateProgress shows the count on the panel, when there is one. Once the list is complete, it
 * replaces the per-frame step with a single delayed finishLoading that hands over to the delegate.
 * The delegate is required at init, because the hand-over calls it without a check.
 */
#include "game/scenes/LoadingScene.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/PlaySessionServices.h"
#include "game/fish/FishFactoryManager.h"
#include "game/scenes/LoadingDelegate.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SceneSettingDataModel.h"
#include "game/ui/LoadingLayer.h"

using namespace engine2d;

namespace {

// The entry's file: its name as it stands, or the device's variant of it.
std::string fileOf(const ResourceEntry& entry)
{
    return entry.resolve ? PlaySessionServices::shared().resolveResourceName(entry.name) : entry.name;
}

} // namespace

LoadingScene* LoadingScene::create(const std::vector<ResourceEntry>& entries, LoadingDelegate* delegate)
{
    auto* scene = new LoadingScene();
    if (!scene->initWithResources(entries, delegate)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LoadingScene::initWithResources(const std::vector<ResourceEntry>& entries, LoadingDelegate* delegate)
{
    // A null delegate fails here, because finishLoading calls it without checking.
    if (!CCScene::init() || !delegate) {
        return false;
    }
    m_delegate = delegate;
    m_total = static_cast<int>(entries.size());
    m_loaded = 0;
    m_entries = entries;

    // Registered before the layout is read, so the reader can build the panel's class; a root of
    // any other class leaves m_panel null.
    LoadingLayer::registerClass();
    const std::string layout = PlaySessionServices::shared().resolveResourceName(kPanelLayout);
    CCNode* panel = CCBReader::sharedReader()->nodeGraphFromFile(layout.c_str());
    m_panel = dynamic_cast<LoadingLayer*>(panel);
    if (!m_panel) {
        report("layout %s gives no loading panel; loading goes on without one", layout.c_str());
        return true;
    }
    m_panel->setProgressTotal(m_total);
    addChild(m_panel);
    return true;
}

void LoadingScene::onEnter()
{
    CCScene::onEnter();
    // Dropping unused textures and cached data first means this list is not loaded on top of what
    // the previous scene left behind.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    CCDirector::sharedDirector()->purgeCachedData();
    // With no interval given, loadStep runs once every frame.
    schedule(schedule_selector(LoadingScene::loadStep));
}

void LoadingScene::loadStep(float)
{
    // Whatever a load costs, one entry goes in each frame; then entries go
    // in while the frame's share of loading time lasts.
    double t0 = 0;
    FrameClock::now(t0);
    double spent = 0;
    while (m_loaded < m_total) {
        loadOneResource();
        double t1 = t0;
        FrameClock::now(t1);
        spent += t1 - t0;
        // Example: entries costing 0.02 s each give totals of 0.02, 0.04 and 0.06 s; the third
        // passes 0.05, so three entries go in that frame.
        if (spent > kFrameBudget) {
            break;
        }
        t0 = t1;
    }
    updateProgress();
}

void LoadingScene::updateProgress()
{
    if (m_panel) {
        m_panel->setProgress(m_loaded);
    }
    // The integer percentage reaches 100 only when every entry is counted (99 of 100 gives 99); an
    // empty list hands over on the first step, having loaded nothing.
    if (m_total == 0 || m_loaded * 100 / m_total >= 100) {
        unschedule(schedule_selector(LoadingScene::loadStep));
        // The step is replaced rather than kept, so no entry is ever read past the end of the
        // list.
        schedule(schedule_selector(LoadingScene::finishLoading), kHandOverDelay);
    }
}

void LoadingScene::finishLoading(float)
{
    // Unscheduled first, so the hand-over happens only once.
    unschedule(schedule_selector(LoadingScene::finishLoading));
    // The delegate replaces this scene; it stays alive until the call is over.
    retain();
    m_delegate->enterNextScene();
    release();
}

void LoadingScene::loadOneResource()
{
    // loadStep calls this only while m_loaded is below the total, so the index stays in range.
    const ResourceEntry& entry = m_entries[static_cast<size_t>(m_loaded)];
    GameSetting* settings = GameSetting::sharedGameSetting();
    switch (entry.type) {
    case ResourceEntry::kTexture:
        loadTexture(entry);
        break;
    case ResourceEntry::kSpriteFrames:
        loadSpriteFrames(entry);
        break;
    case ResourceEntry::kSoundEffect:
        SimpleAudioEngine::sharedEngine()->preloadEffect(entry.name);
        break;
    case ResourceEntry::kBackgroundMusic:
        SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(entry.name);
        break;
    case ResourceEntry::kTrackFile:
        addTrackFile(entry.name);
        break;
    case ResourceEntry::kFormationWaves:
        // Only the shared manager is fetched here; nothing is done with the result.
        FishFactoryManager::sharedFishFactoryManager();
        break;
    case ResourceEntry::kSceneSettings:
        loadSceneSettings(entry);
        break;
    case ResourceEntry::kAttackTable:
        settings->loadAttackTable();
        break;
    case ResourceEntry::kFishTable:
        settings->loadFishTable();
        break;
    case ResourceEntry::kIncentiveTable:
        settings->loadIncentiveTable();
        break;
    default:
        break;
    }
    // Counted whatever the outcome, so a failed or unknown entry still moves loading on.
    ++m_loaded;
}

void LoadingScene::loadSpriteFrames(const ResourceEntry& entry)
{
    // The frame cache says nothing of a list that is not there.
    const std::string file = fileOf(entry);
    std::error_code error;
    // The file is checked on disk first; passing an error code makes a filesystem failure read as
    // a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(CCFileUtils::fullPathFromRelativePath(file.c_str()), error)) {
        report("loading: frame list %s cannot be found; it is skipped", file.c_str());
        return;
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(file.c_str());
}

void LoadingScene::loadTexture(const ResourceEntry& entry)
{
    const std::string file = fileOf(entry);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = nullptr;
    // A format of 0 keeps the current default. Any other value swaps the default alpha format for
    // this one load and then restores it, so later textures are not made in that format.
    if (entry.pixelFormat == 0) {
        texture = cache->addImage(file.c_str());
    } else {
        const TexturePixelFormat previous = CCTexture2D::defaultAlphaPixelFormat();
        CCTexture2D::setDefaultAlphaPixelFormat(static_cast<TexturePixelFormat>(entry.pixelFormat));
        texture = cache->addImage(file.c_str());
        CCTexture2D::setDefaultAlphaPixelFormat(previous);
    }
    if (!texture) {
        report("loading: texture %s cannot be loaded; it is skipped", file.c_str());
    }
}

void LoadingScene::loadSceneSettings(const ResourceEntry& entry)
{
    // A stage without its settings keeps the previous ones.
    CCDictionary* settings = CCDictionary::createWithContentsOfFile(entry.name);
    // The dictionary is read from the entry's name as given, without device resolution; an empty
    // dictionary fails just as a missing one does.
    if (!settings || settings->count() == 0
        || !SceneSettingDataModel::sharedSceneSettingDataModel()->initWithDictionary(settings)) {
        report("loading: scene settings %s cannot be loaded; the previous ones stay", entry.name);
    }
}
