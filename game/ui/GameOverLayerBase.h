// The panel at the end of a two-player round ("GUI_GameOver.ccb"): both
// players' scores over two buttons, play again or back to the main menu. The
// panel only passes the taps on: the fight scene shown by the game
// controller does the work; under any other scene the buttons do nothing.
#pragma once

#include <array>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

namespace engine2d {
class CCLabelTTF;
}

class GameOverLayerBase : public engine2d::CObject {
public:
    static constexpr const char* kLayoutFile = "GUI_GameOver.ccb";
    enum Button { kRestart = 1, kMainMenu = 2 };
    enum Member { kRestartItem, kMainMenuItem, kMemberCount };
    static constexpr std::array<const char*, kMemberCount> kMemberNames = { "restartItem", "mainMenuItem" };

    // The creator registered as "GameOverLayer" and "GameOverLayerBase".
    static engine2d::CCObject* create();
    static void registerClasses();
    // The panel read from its layout, autoreleased; null (with one line)
    // when the layout is refused.
    static GameOverLayerBase* createFromLayout();

    void registerMemberSetters() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;

    // Each player's score over that player's side of the buttons (player 1
    // over restart, player 2 over main menu); the leader's in gold. The
    // leader is the one the result pictures name: player 1 for a positive
    // order, player 2 for a negative one, none for 0.
    void showResults(int firstScore, int secondScore, int order);
    engine2d::CCNode* member(Member which) const { return m_members[which]; }
    engine2d::CCLabelTTF* getResultLabel(int seat) const { return m_results[seat == 1 ? 1 : 0]; }

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);

    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
    std::array<engine2d::CCLabelTTF*, 2> m_results {}; // children of the panel
};
