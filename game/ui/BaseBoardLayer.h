// The base of the hanging-board dialogs: a full-screen layer that takes every
// touch while it is in the scene, over a board hanging on two chains. The
// board waits above the screen until the layer enters, drops in, and bounces
// away upwards when its close button is pressed, removing the dialog.
// Subclasses add their content to the board. The back key is the board's
// from the moment it enters, as its close button.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCMenuItemSprite;
class CCSprite;
}

class BaseBoardLayer : public BackKeyPanel<engine2d::CCLayerColor> {
public:
    static constexpr int kTouchPriority = -128;

    BaseBoardLayer();

    void onEnter() override;
    void registerWithTouchDispatcher() override;
    // Every touch is the board's, wherever it lands.
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* /*touch*/, void* /*event*/) override { }
    void ccTouchEnded(engine2d::CCTouch* /*touch*/, void* /*event*/) override { }

    virtual void showBoard();
    // Also the close button's action.
    virtual void hideBoard();
    // As the close button, also while the board drops in; once.
    void keyBackClicked() override;
    virtual void removeBoard();

    bool isShown() const { return m_shown; }
    engine2d::CCLayer* getBoard() const { return m_board; }
    engine2d::CCSprite* getBackground() const { return m_background; }
    engine2d::CCMenuItemSprite* getCloseButton() const { return m_closeButton; }

private:
    // The part of a chain's height behind the board, and how far each chain
    // stands from the middle, in chain widths: close enough that on the
    // tablet the left one clears the rank title beside the level badge.
    static constexpr float kChainHidden = 0.15f;
    static constexpr float kChainSpread = 0.56f;

    void buildBoard();
    void hangChains();
    void onCloseButton(engine2d::CCObject* sender);
    void onShown();
    // Where the board waits and where it leaves to: above the screen.
    engine2d::CCPoint abovePoint() const;

    engine2d::CCSprite* m_background = nullptr; // a child of the board
    engine2d::CCLayer* m_board = nullptr; // a child
    engine2d::CCMenuItemSprite* m_closeButton = nullptr; // a child of the board
    bool m_shown = false;
    bool m_leaving = false;
};
