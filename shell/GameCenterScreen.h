// The local Game Center's screens, drawn by the engine: the screen dimmed,
// a rounded panel with a title, a "Done" button and a list of rows that a
// drag scrolls. Leaderboard rows show a rank badge, the player and the
// score; achievement rows show the icon, the title, a progress bar and
// under them what earns the achievement.
// The screen claims every touch ahead of the scene's menus (alerts still go
// ahead of it), so nothing below can be touched while it is up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCSprite;
}

class GameCenterScreen : public BackKeyPanel<engine2d::CCLayerColor> {
public:
    // Ahead of the scene's menus (-128), behind the alerts (-1024).
    static constexpr int kTouchPriority = -1000;
    // Over the game's layers, under the alerts (10000).
    static constexpr int kScreenZ = 9000;

    struct Row {
        int rank = 0;           // a leaderboard row's place; 0 for none
        std::string iconFrame;  // an achievement row's icon frame; empty for none
        std::string title;      // the player or the achievement
        std::string detail;     // a line under the title (what earns an achievement); empty for none
        std::string value;      // the score or the percent
        float progress = -1.0f; // 0..1 draws a progress bar; below 0 none
    };

    // Autoreleased; null when it cannot be built. `onDone` runs when the
    // "Done" button is tapped or the back key pressed; the screen stays
    // until it is taken off.
    static GameCenterScreen* create(const std::string& title, const std::string& subtitle,
        const std::vector<Row>& rows, const std::string& emptyText, std::function<void()> onDone);

    // Where the "Done" button and a row's middle are on the screen.
    engine2d::CCPoint doneCentre() const;
    engine2d::CCPoint rowCentre(int index) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // How far the list is scrolled, 0 at its top, and how far it can go.
    float scrollOffset() const { return m_offset; }
    float maxScrollOffset() const;
    engine2d::CCSprite* getPanel() const { return m_panel; }

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void ccTouchCancelled(engine2d::CCTouch* touch, void* event) override;
    // As "Done".
    void keyBackClicked() override;

private:
    GameCenterScreen() = default;
    bool initScreen(const std::string& title, const std::string& subtitle, const std::vector<Row>& rows,
        const std::string& emptyText, std::function<void()> onDone);
    engine2d::CCNode* makeRow(const Row& row, int index, float width);
    void scrollTo(float offset);
    bool onDone(const engine2d::CCPoint& panelPoint) const;
    void done();

    engine2d::CCSprite* m_panel = nullptr;  // a child
    engine2d::CCSprite* m_done = nullptr;   // the panel's child
    engine2d::CCNode* m_list = nullptr;     // the rows, scrolled inside the clip
    std::vector<engine2d::CCNode*> m_rows;  // the list's children
    engine2d::CCRect m_listFrame;           // the clip, in the panel
    float m_rowHeight = 0.0f;
    float m_offset = 0.0f;
    std::function<void()> m_onDone;
    engine2d::CCPoint m_touchStart;
    float m_offsetAtTouch = 0.0f;
    bool m_dragging = false;
    bool m_pressingDone = false;
};
