/*
 * Backs the root view controller with the player's own music and the shop view. The picked song
 * files persist in the Documents folder as a flat property list of a count and numbered items;
 * they are loaded in viewDidLoad and handed to the music player. A lazily made, retained music
 * picker is shown as the single modal view, and game touches are off while it is up. The shop
 * controller is likewise retained while presented and released when dismissed.
 */
#include "shell/RootViewControllerBase.h"

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/Report.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GamePreferenceBaseObjc.h"
#include "game/settings/MusicBridges.h"
#include "game/settings/UserMusicPlayer.h"
#include "shell/CCDirectorAddition.h"
#include "shell/GLViewSubviews.h"
#include "shell/goodsshop/EBProductViewController.h"

using namespace engine2d;

namespace {

constexpr const char* kCountKey = "count";

std::string itemKey(size_t index) { return "item" + std::to_string(index); }

void setGameTouches(bool on) { CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(on); }

} // namespace

RootViewControllerBase::RootViewControllerBase() = default;

RootViewControllerBase::~RootViewControllerBase()
{
    // Dismissed without animation so the retained modal layer is released and game touches come
    // back on.
    if (m_modal) {
        dismissModalViewControllerAnimated(false);
    }
    if (m_pPicker) {
        m_pPicker->setDelegate(nullptr);
        m_pPicker->release();
    }
    if (m_ebProductViewController) {
        m_ebProductViewController->setDelegate(nullptr);
        m_ebProductViewController->release();
    }
}

void RootViewControllerBase::viewDidLoad()
{
    // Every load starts in repeat-all; a mode set with ChangeLoopMode is not written to disk here.
    m_musicLoopStyle = kRepeatAll;
    loadMediaCollectionFromDisk();
    musicPlayer()->setRepeatMode(m_musicLoopStyle);
    if (!m_userMediaItemCollection.empty()) {
        musicPlayer()->setCollection(m_userMediaItemCollection);
    }
}

void RootViewControllerBase::ChangeLoopMode(int mode)
{
    m_musicLoopStyle = mode;
    musicPlayer()->setRepeatMode(mode);
}

void RootViewControllerBase::didReceiveMemoryWarning()
{
    // The picker is kept while it is on screen as the modal view; otherwise it is released and
    // rebuilt on the next pPicker call.
    if (m_pPicker && m_pPicker != m_modal) {
        m_pPicker->setDelegate(nullptr);
        m_pPicker->release();
        m_pPicker = nullptr;
    }
}

std::string RootViewControllerBase::appDocumentDirPath() { return AppFolders::documents(); }

std::string RootViewControllerBase::userMediaItemCollectionDiskPath()
{
    return appDocumentDirPath() + "/" + kCollectionFile;
}

void RootViewControllerBase::loadMediaCollectionFromDisk()
{
    m_userMediaItemCollection.clear();
    const std::string path = userMediaItemCollectionDiskPath();
    std::vector<unsigned char> bytes;
    if (!FileIO::readWholeFile(path, "rb", bytes)) {
        return;
    }
    PropertyList::LeafDictionary leaves;
    // A parse failure or a missing count leaves count null.
    const auto* count = PropertyList::parseLeaves(bytes.data(), bytes.size(), leaves) && leaves.count(kCountKey)
        ? std::get_if<int64_t>(&leaves[kCountKey])
        : nullptr;
    // The count must be a non-negative integer no larger than the number of leaves, since each
    // item needs its own leaf.
    if (!count || *count < 0 || static_cast<size_t>(*count) > leaves.size()) {
        report("the picked songs in %s cannot be read; none are picked", path.c_str());
        return;
    }
    // Items are read as item0 up to item(count-1); any gap or non-string item discards the whole
    // list rather than keeping part of it.
    for (size_t i = 0; i < static_cast<size_t>(*count); ++i) {
        auto found = leaves.find(itemKey(i));
        const std::string* file = found == leaves.end() ? nullptr : std::get_if<std::string>(&found->second);
        if (!file) {
            report("the picked songs in %s cannot be read; none are picked", path.c_str());
            m_userMediaItemCollection.clear();
            return;
        }
        m_userMediaItemCollection.push_back(*file);
    }
}

void RootViewControllerBase::saveMediaCollectionToDisk() const
{
    // An empty collection is never written, so an older file on disk stays as it was.
    if (m_userMediaItemCollection.empty()) {
        return;
    }
    PropertyList::LeafDictionary leaves;
    // Example: two songs write count 2, item0 and item1, the layout loadMediaCollectionFromDisk
    // expects.
    leaves[kCountKey] = static_cast<int64_t>(m_userMediaItemCollection.size());
    for (size_t i = 0; i < m_userMediaItemCollection.size(); ++i) {
        leaves[itemKey(i)] = m_userMediaItemCollection[i];
    }
    const std::string xml = PropertyList::xmlFromLeaves(leaves);
    const std::string path = userMediaItemCollectionDiskPath();
    // The Documents folder is created before writing; either failure is only reported.
    if (!AppFolders::makePath(appDocumentDirPath()) || !FileIO::writeFileAtomically(path, xml.data(), xml.size())) {
        report("cannot keep the picked songs in %s", path.c_str());
    }
}

UserMusicPlayer* RootViewControllerBase::musicPlayer() const
{
    return GamePreferenceBaseObjc::sharedPreference()->currentRootViewController();
}

MusicPickerView* RootViewControllerBase::pPicker()
{
    const std::vector<std::string> files = UserMusicPlayer::listMusicFiles();
    // A picker built for a different list of music files is rebuilt, except while it is showing as
    // the modal view.
    if (m_pPicker && m_pPicker != m_modal && m_pPicker->files() != files) {
        m_pPicker->setDelegate(nullptr);
        m_pPicker->release();
        m_pPicker = nullptr;
    }
    if (!m_pPicker) {
        m_pPicker = MusicPickerView::create(files, ShellPort::shared().getLocalizedString("Add songs to play"));
        if (m_pPicker) {
            // Retained here and released in the destructor, on a memory warning or when rebuilt,
            // each time after its delegate is cleared.
            m_pPicker->retain();
            m_pPicker->setDelegate(this);
        }
    }
    return m_pPicker;
}

bool RootViewControllerBase::UserSelectMusicFiles()
{
    MusicPickerView* picker = pPicker();
    if (!picker || !CCDirectorAddition::sharedDirectorAddition()->currentRootViewController()) {
        return false;
    }
    CCDirectorAddition::sharedDirectorAddition()->rootViewControllerPresentModalViewController(picker, true);
    return true;
}

void RootViewControllerBase::mediaPickerDidPickMediaItems(const std::vector<std::string>& files)
{
    // The modal view is dismissed after picking or cancelling alike.
    updatePlayerQueueWithMediaCollection(files);
    CCDirectorAddition::sharedDirectorAddition()->rootViewControllerDismissModalViewControllerAnimated(true);
}

void RootViewControllerBase::mediaPickerDidCancel()
{
    CCDirectorAddition::sharedDirectorAddition()->rootViewControllerDismissModalViewControllerAnimated(true);
}

void RootViewControllerBase::updatePlayerQueueWithMediaCollection(const std::vector<std::string>& files)
{
    if (files.empty()) {
        // Nothing picked changes nothing.
        return;
    }
    m_userMediaItemCollection = files;
    musicPlayer()->setCollection(files);
    // The repeat mode is set again after the new collection so the chosen loop style carries over.
    musicPlayer()->setRepeatMode(m_musicLoopStyle);
    saveMediaCollectionToDisk();
    changeToUseriPodMusic();
}

bool RootViewControllerBase::playMPMusic() { return musicPlayer()->playMPMusic(); }

void RootViewControllerBase::StopPlaying(bool pause)
{
    UserMusicPlayer* player = musicPlayer();
    // A stop request on a paused player still stops it; only pausing twice is skipped.
    if (player->playbackState() == UserMusicPlayer::kStopped
        || (pause && player->playbackState() == UserMusicPlayer::kPaused)) {
        return;
    }
    if (pause) {
        player->pause();
    } else {
        player->stop();
    }
}

// A paused player stays paused: only a stopped one starts.
void RootViewControllerBase::StartOrPause()
{
    UserMusicPlayer* player = musicPlayer();
    if (player->playbackState() == UserMusicPlayer::kStopped) {
        player->play();
    } else {
        player->pause();
    }
}

void RootViewControllerBase::showEBViewController()
{
    // Only one shop controller at a time; a second call while one is shown does nothing.
    if (m_ebProductViewController) {
        return;
    }
    m_ebProductViewController = EBProductViewController::create();
    if (!m_ebProductViewController) {
        return;
    }
    m_ebProductViewController->retain();
    m_ebProductViewController->setDelegate(this);
    m_ebProductViewController->presentProductView();
}

void RootViewControllerBase::dismissEBViewController()
{
    EBProductViewController* controller = m_ebProductViewController;
    // A dismissal during the controller's animation is ignored, and the controller stays owned so
    // a later call can dismiss it.
    if (!controller || controller->isAnimating()) {
        return;
    }
    m_ebProductViewController = nullptr;
    controller->dismissProductView();
    controller->setDelegate(nullptr);
    controller->release();
}

void RootViewControllerBase::presentModalViewController(BackKeySubview view, bool /*animated*/)
{
    // Only one modal view at a time: a second presentation while one is up, or a view without a
    // layer, is ignored.
    if (m_modal || !view.layer()) {
        return;
    }
    m_modal = view.layer();
    m_modal->retain();
    // Game touches are switched off for as long as the modal view is up.
    setGameTouches(false);
    GLViewSubviews::shared()->addSubview(view, 1);
}

void RootViewControllerBase::dismissModalViewControllerAnimated(bool /*animated*/)
{
    if (!m_modal) {
        return;
    }
    CCNode* modal = m_modal;
    // Cleared before removal; removal with cleanup and then release drop the retain taken when it
    // was presented.
    m_modal = nullptr;
    modal->removeFromParentAndCleanup(true);
    modal->release();
    setGameTouches(true);
}
