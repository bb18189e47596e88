// The notice board the game scene's notice button opens: the new notice from
// the game server (which it marks as seen), the stored one, or the built-in
// default text, on a board that springs open in the scene's root and shrinks
// away when its OK button is pressed. The text is shown as plain text. The
// layer holds the board and stays in the scene's root while the board is up.
//
// Also the finger-and-circle hint the special-shell teaching shows.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"

class GameNoticeLayer : public BackKeyPanel<engine2d::CCLayer> {
public:
    // The layer in the scene's root.
    static constexpr int kBoardZ = 100;
    static constexpr int kBoardTag = 7127;
    // A stored notice shorter than this, once seen, gives way to the default.
    static constexpr std::size_t kShortestNotice = 6;

    GameNoticeLayer() = default;

    // Opens the board in the current game scene (replacing one still open
    // there); nothing without a scene.
    void initNoticeBoard();
    // Once: the board shrinks away, then goes.
    void closeNoticeBoard(engine2d::CCObject* sender);
    // The back key: as the OK button.
    void keyBackClicked() override;

    // The text the board shows now, marking a new notice as seen.
    static std::string takeNoticeText();

    engine2d::CCLayer* getBoard() const { return m_board; }
    bool isClosing() const { return m_closing; }

private:
    void onBoardClosed();

    engine2d::CCLayer* m_board = nullptr; // a child
    bool m_closing = false;
};

// Adds the looping circle and finger hint animations to the parent at the
// point.
void createFingerHint(engine2d::CCNode* parent, const engine2d::CCPoint& point, int z);
