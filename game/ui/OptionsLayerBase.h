// The options panel, laid out by "GUI_Setting.ccb": volume sliders for the
// sound effects and the music, on/off switches for both and for notices, the
// tutorial reset, the about screen and a back button. Switches and volumes
// act at once; a volume is stored when the finger lifts. It opens from the
// pause menu of a single-player game (its return menu) or from the start
// menu of the main menu.
//
// Its layout members are kept by the panel itself, as the loading panel
// keeps its own.
#pragma once

#include <array>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCSprite;
}

class PauseMenuLayerBase;

class OptionsLayerBase : public BackKeyPanel<engine2d::CObject> {
public:
    static constexpr const char* kLayoutFile = "GUI_Setting.ccb";
    // The about screen, a child of the panel.
    static constexpr int kAboutTag = 321;
    static constexpr int kAboutZ = 200;
    // The part of the layout that only the main menu shows.
    static constexpr int kMainMenuOnlyTag = 802;

    enum Slider { kNoSlider = -1, kEffectSlider = 1, kMusicSlider = 2 };
    // The tags of the sound-effect and music switches' halves.
    enum SwitchTag { kEffectOnTag = 5, kEffectOffTag = 6, kMusicOnTag = 7, kMusicOffTag = 8 };
    enum Member {
        kNoticeOffItem,
        kNoticeOnItem,
        kBtnOn,
        kBtnOff,
        kOptionalMenu,
        kSoundVolume,
        kMusicVolume,
        kSoundBj,
        kMusicBj,
        kVolumeMinX,
        kVolumeMaxX,
        kBackButton,
        kBackSp,
        kMemberCount
    };
    static constexpr std::array<const char*, kMemberCount> kMemberNames = { "noticeOffItem", "noticeOnItem",
        "m_btn_on", "m_btn_off", "optionalMenu", "m_Sound_Volume", "m_Music_Volume", "m_SoundBj", "m_MusicBj",
        "m_Volume_MinX", "m_Volume_MaxX", "m_backButton", "m_backSp" };

    // The creator registered as "OptionsLayer" and "OptionsLayerBase".
    static engine2d::CCObject* create();
    static void registerClasses();
    // The panel read from its layout, autoreleased; null when the layout is
    // refused.
    static OptionsLayerBase* createFromLayout();

    void registerMemberSetters() override;
    // Shows the stored volumes and notice switch and turns touches on.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    bool init() override;
    // Closes the panel, unless the about screen is up; opened from the
    // pause menu, the menu comes back instead of play.
    void keyBackClicked() override;

    void registerWithTouchDispatcher() override;
    // Claims the touch only on a slider's track or knob.
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;

    PauseMenuLayerBase* getReturnMenu() const { return m_returnMenu; }
    void setReturnMenu(PauseMenuLayerBase* menu) { m_returnMenu = menu; }
    // Takes away the part of the layout that play does not show.
    void removeChild802();

    void refreshFromPreferences();
    void showAbout();
    void close();
    void finishClose();

    bool isAboutOpen() const { return m_aboutOpen; }
    void setAboutOpen(bool open) { m_aboutOpen = open; }
    int getActiveSlider() const { return m_activeSlider; }
    engine2d::CCNode* member(Member which) const { return m_members[which]; }

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    void resetHelp();
    void setNoticeItems(bool onShown);
    void saveNotices();
    int hitVolumeSlider(const engine2d::CCPoint& point) const;
    // The active knob to x within the ends; the engine's volume follows.
    void moveVolumeKnob(float x);
    engine2d::CCSprite* activeKnob() const;
    float minX() const;
    float maxX() const;
    // Where x lies between the ends, from 0 to 1.
    float volumeAt(float x) const;
    void show(Member which, bool visible);
    // Lights the half of a switch that holds and dims the other.
    void lightSwitch(int onTag, int offTag, bool on);

    bool m_aboutOpen = false;
    PauseMenuLayerBase* m_returnMenu = nullptr; // not retained
    // The back key closed the panel: the return menu comes back.
    bool m_backToReturnMenu = false;
    bool m_moved = false;
    int m_activeSlider = kNoSlider;
    engine2d::CCPoint m_touchPoint;
    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
};
