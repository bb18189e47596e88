// The root view controller: it stands for the GL view's own controller and
// carries two things game code asks of it. It plays the player's own music
// (the game's UserMusicPlayer) from songs picked in the music picker, kept
// in "userMediaCollection" in the Documents folder, and it presents and
// dismisses the goods shop. Modal views (the picker) go over the GL view
// with the game's touches off until they are dismissed.
#pragma once

#include <string>
#include <vector>

#include "shell/GLViewSubviews.h"
#include "shell/MusicPickerView.h"
#include "shell/goodsshop/EBProductViewControllerBase.h"

namespace engine2d {
class CCNode;
}

class EBProductViewController;
class UserMusicPlayer;

class RootViewControllerBase : public MusicPickerDelegate, public EBProductViewControllerDelegate {
public:
    static constexpr const char* kCollectionFile = "userMediaCollection";
    // The platform's repeat mode "all".
    static constexpr int kRepeatAll = 3;

    RootViewControllerBase();
    virtual ~RootViewControllerBase();
    RootViewControllerBase(const RootViewControllerBase&) = delete;
    RootViewControllerBase& operator=(const RootViewControllerBase&) = delete;

    // Loads the saved songs into the music player.
    void viewDidLoad();
    void didReceiveMemoryWarning();

    static std::string appDocumentDirPath();
    static std::string userMediaItemCollectionDiskPath();
    void loadMediaCollectionFromDisk();
    void saveMediaCollectionToDisk() const;

    // The picker of the music folder's songs; null when it cannot be made.
    // The folder is listed each time: a kept picker whose list is no longer
    // the folder's is made anew.
    MusicPickerView* pPicker();
    // Shows the picker; false when none can be made.
    bool UserSelectMusicFiles();
    void mediaPickerDidPickMediaItems(const std::vector<std::string>& files) override;
    void mediaPickerDidCancel() override;
    void updatePlayerQueueWithMediaCollection(const std::vector<std::string>& files);

    bool playMPMusic();
    void StopPlaying(bool pause);
    void StartOrPause();
    void ChangeLoopMode(int mode);
    int musicLoopStyle() const { return m_musicLoopStyle; }
    UserMusicPlayer* musicPlayer() const;
    const std::vector<std::string>& userMediaItemCollection() const { return m_userMediaItemCollection; }

    void showEBViewController();
    void dismissEBViewController() override;
    EBProductViewController* ebProductViewController() const { return m_ebProductViewController; }

    // The modal view shown over the GL view, if any.
    engine2d::CCNode* modalViewController() const { return m_modal; }
    void presentModalViewController(BackKeySubview view, bool animated);
    void dismissModalViewControllerAnimated(bool animated);

private:
    int m_musicLoopStyle = kRepeatAll;
    std::vector<std::string> m_userMediaItemCollection;
    MusicPickerView* m_pPicker = nullptr;                          // retained
    EBProductViewController* m_ebProductViewController = nullptr; // retained
    engine2d::CCNode* m_modal = nullptr;                           // retained
};
