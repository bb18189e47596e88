// The share panel over the game after a snapshot ("GUI_ShareImage.ccb"): a
// preview of the snapshot and buttons to share it on Facebook, Twitter or
// Sina Weibo, and to close. The snapshot is never saved anywhere on its own
// account: a share keeps it with the text (see ShellBridges::share). The
// panel takes every touch that reaches it, so nothing below it is touched
// while it is up; its owner registers it with the touch dispatcher.
#pragma once

#include <array>

#include "engine2d/cocoa/CCGeometry.h"

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCSprite;
}

class ShareImageLayer : public BackKeyPanel<engine2d::CObject> {
public:
    static constexpr const char* kLayoutFile = "GUI_ShareImage.ccb";
    // The frames the panel's art comes from, let go of when it closes.
    static constexpr const char* kFrames = "UI_GameTipText.plist";
    // The preview's scale against the snapshot.
    static constexpr float kPreviewScaleX = 0.433f;
    static constexpr float kPreviewScaleY = 0.407f;
    enum Button { kClose = 0, kFacebook = 1, kTwitter = 2, kSinaWeibo = 3 };
    enum Member { kItemTwiter, kItemFacebook, kItemCancel, kPreview, kMemberCount };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "itemTwiter", "itemFacebook", "itemCancel", "pPreview" };

    // The creator registered as "ShareImageLayer".
    static engine2d::CCObject* create();
    static void registerClasses();
    // The panel read from its layout, autoreleased; null (with one line)
    // when the layout is refused.
    static ShareImageLayer* createFromLayout();

    void registerMemberSetters() override;
    // The preview shows the snapshot; without one it stays empty.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    // Leaving the screen any way, the panel stops taking touches.
    void onExit() override;
    // The back key: as the close button.
    void keyBackClicked() override;

    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;

    void shareToFacebook();
    void shareToTwitter();
    // Five texts in turn; the turn ("WeiBoAdd") is kept across runs.
    void shareToWeibo();
    void close();

    // Puts the panel wholly inside the visible rectangle, centred a little
    // below its middle (a little above on a tablet): shrunk when the
    // pictures it draws are larger than the rectangle, never enlarged.
    void placeOnScreen(const engine2d::CCRect& visible, bool tablet);
    // What the panel draws, in the coordinates of its parent.
    engine2d::CCRect drawnBounds();

    engine2d::CCNode* member(Member which) const { return m_members[which]; }
    // The snapshot's file, in the Documents folder.
    static std::string snapshotPath();

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    void showSnapshot();

    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
};
