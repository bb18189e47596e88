// The player info panel in the top-left corner of play, laid out by
// "GUI_GameUserInfo.ccb": the level number on its slot with the experience
// fill over it, the current title's picture beside them, and a trophy
// button that opens the game centre's achievements (it gives a full turn
// every 15 s to be noticed). The game scene refreshes it every frame.
#pragma once

#include <array>
#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

namespace engine2d {
class CCLabelAtlas;
class CCSprite;
} // namespace engine2d

class GameSceneBase;
class ProcessSprite;

class UserInfoLayerBase : public engine2d::CObject {
public:
    static constexpr const char* kLayoutFile = "GUI_GameUserInfo.ccb";
    static constexpr const char* kLevelEffect = "lizi_exp.plist";
    static constexpr int kAchievementsButtonTag = 1;
    static constexpr int kSlotZ = 199;
    static constexpr int kLevelZ = 200;
    static constexpr int kFillZ = 201;
    static constexpr int kLevelEffectZ = 1000;

    enum Member { kAchievementsButton, kLevelPoint, kTitlePoint, kMemberCount };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "btnShowAchievements", "m_LevelPoint", "m_TitlePoint" };

    UserInfoLayerBase() = default;
    ~UserInfoLayerBase() override;

    // The creator registered as "UserInfoLayerBase".
    static engine2d::CCObject* createInstance();
    static void registerClasses();
    // The panel read from its layout and set up, autoreleased; null when
    // the layout is refused.
    static UserInfoLayerBase* createFromLayout();

    void registerMemberSetters() override;
    void onNodeLoaded() override;
    // The achievements button; nothing while the scene is paused, shows
    // its notice or teaches.
    void onMenuItemClicked(engine2d::CCObject* sender) override;

    void setGameScene(GameSceneBase* scene) { m_gameScene = scene; }
    GameSceneBase* getGameScene() const { return m_gameScene; }

    // The player's title, level and experience as they are now: a new title
    // replaces the picture, a new level plays the level effect once.
    void refreshLevelAndExp();

    engine2d::CCSprite* getTitleSprite() const { return m_titleSprite; }
    // The old picture leaves the panel; the new one joins it (retained).
    void setTitleSprite(engine2d::CCSprite* sprite);
    ProcessSprite* getExperienceFill() const { return m_experienceFill; }
    // Retains the new fill and lets go of the old one.
    void setExperienceFill(ProcessSprite* fill);

    engine2d::CCNode* member(Member which) const { return m_members[which]; }
    engine2d::CCLabelAtlas* getLevelLabel() const { return m_levelLabel; }
    const std::string& getTitleName() const { return m_titleName; }
    int getShownLevel() const { return m_shownLevel; }
    bool isInitialised() const { return m_initialised; }

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    engine2d::CCPoint memberPosition(Member which) const;
    void refreshTitle();
    void refreshLevel();
    void refreshExperience();

    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
    engine2d::CCSprite* m_titleSprite = nullptr; // retained, a child
    ProcessSprite* m_experienceFill = nullptr; // retained, a child
    GameSceneBase* m_gameScene = nullptr; // owns the panel's parent
    engine2d::CCLabelAtlas* m_levelLabel = nullptr; // a child
    std::string m_titleName;
    int m_shownLevel = 1;
    bool m_initialised = false;
};
