// The more-games panel: a dimmed backdrop and, sliding up from below, a
// cream board with the title, the close button, the busy indicator until
// the list arrives, and the list of games. While it is there it takes
// every touch, so nothing reaches the game beneath: a tap on a download
// button or on the close button acts, a drag scrolls the list, and the back
// key (once the panel is among the keypad's receivers) closes it as the
// close button does. Owned by the node it was added to; it removes itself
// once it has slid out.
#pragma once

#include "sdk/moregames/TMMTableView.h"
#include "sdk/moregames/TMMoreGameViewProtocol.h"

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

#include <functional>

namespace engine2d {
class CCLayerColor;
class CCSprite;
}
class TMMCellItem;
class TMMIndicatorView;

class TMMoreGameView : public engine2d::CCLayer, public TMMoreGameViewProtocol {
public:
    // Ahead of the game's menus and of the ad panels, behind the engine's
    // alerts (-1024), which may stand over it.
    static constexpr int kTouchPriority = -1000;
    static constexpr float kSlideSeconds = 0.3f;
    // A touch that moves this far is a drag, not a tap.
    static constexpr float kTapSlop = 10;

    // Autoreleased; orientation 1 landscape, 0 portrait. The root view's
    // size is kept; the panel's own size comes from the device and the
    // orientation.
    static TMMoreGameView* create(bool isPad, int orientation, const engine2d::CCSize& winSize);

    // Runs once as the panel starts to go, sliding out or at once (the shell
    // asks for its banner again).
    void setWillClose(std::function<void()> willClose) { m_willClose = std::move(willClose); }

    void show() override;
    // Asked while the panel slides in, it closes the panel once it is in;
    // while it slides out, there is nothing left to do.
    void close() override;
    // Goes at once, sliding or not, and tells the controller: the scene it
    // stood over has gone.
    void closeAtOnce();
    // As the close button.
    void keyBackClicked() override;
    void loadViewByADData(
        const std::vector<std::shared_ptr<TMMAdObject>>& ads, const std::shared_ptr<TMMPublisher>& publisher) override;
    void addAdsDisplayedCount() override;

    // Two games a row in landscape, one in portrait.
    static TMMAdRows handleAdData(const std::vector<std::shared_ptr<TMMAdObject>>& ads, int orientation);

    bool isAnimating() const { return m_animating; }
    TMMTableView* tableView() const { return m_tableView; }
    TMMIndicatorView* indicator() const { return m_indicator; }
    // The close button's rectangle in world points.
    engine2d::CCRect closeButtonRect() const;

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void ccTouchCancelled(engine2d::CCTouch* touch, void* event) override;

    ~TMMoreGameView() override;

private:
    bool init(bool isPad, int orientation, const engine2d::CCSize& winSize);
    void didShow();
    void didClose();
    void tellWillClose();
    void releaseTouch();

    bool m_isPad = false;
    int m_orientation = 1;
    bool m_animating = false;
    // A close was asked for while the panel was sliding in.
    bool m_closeWhenShown = false;
    engine2d::CCSize m_winSize;
    engine2d::CCLayerColor* m_background = nullptr;
    engine2d::CCNode* m_baseView = nullptr;
    engine2d::CCSprite* m_closeNormal = nullptr;
    engine2d::CCSprite* m_closeClicked = nullptr;
    TMMTableView* m_tableView = nullptr;
    TMMIndicatorView* m_indicator = nullptr;
    std::vector<std::shared_ptr<TMMAdObject>> m_flatList;
    std::function<void()> m_willClose;

    // The touch in hand: where it began and what it began on.
    engine2d::CCPoint m_touchStart;
    engine2d::CCPoint m_touchLast;
    bool m_dragging = false;
    bool m_onClose = false;
    TMMCellItem* m_pressedItem = nullptr; // retained while pressed
};
