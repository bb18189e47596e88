// The music panel: a small player that slides in from the left edge of the
// playing screen to choose the background music among the game's soundtrack
// and the player's own music, with play/pause, next and a status line. The
// preferences' music player plays the music and reports its state (1 to 6)
// back through refreshPanelState. While out, the panel takes every touch
// that begins on it, between its buttons too, before any other menu, and
// the back key, which slides it back. The layer is shown only while the
// panel is out of its place beside the screen: hidden there, it leaves the
// key to the screen.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCLabelTTF;
class CCMenu;
class CCMenuItemToggle;
class CCSprite;
}

class MusicManagerLayerBase : public BackKeyPanel<engine2d::CCLayer> {
public:
    // The source's title in the panel.
    static constexpr int kTitleTag = 1;
    // The automatic hide after the panel shows, and after a button.
    static constexpr float kShownSeconds = 5.0f;
    static constexpr float kAfterButtonSeconds = 4.0f;
    static constexpr float kSlideSeconds = 0.6f;

    ~MusicManagerLayerBase() override;

    bool init() override;
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;

    // The score bar's music button: in when hidden, out when shown, nothing
    // while it slides.
    void togglePanel();
    bool isPanelShown() const;
    // At the hidden x, wholly left of the screen; also when there is no panel.
    bool isPanelHidden() const;
    void showPanel();
    void hidePanel(float dt = 0);
    // Slides the panel back, as its automatic hide does; play goes on.
    void keyBackClicked() override;
    void keepPanelShown(float seconds);
    // Shows a state of the music player: 1/2 soundtrack playing/paused,
    // 3/4 special album, 5/6 own music. Other numbers change nothing.
    void refreshPanelState(int state);

    void onPlayPause(engine2d::CCObject* sender);
    void onNext(engine2d::CCObject* sender);
    void onOwnMusic(engine2d::CCObject* sender);
    void onSoundtrack(engine2d::CCObject* sender);
    void onSpecialAlbum(engine2d::CCObject* sender);
    void onSpecialAlbumStore(engine2d::CCObject* sender);

    engine2d::CCSprite* getPanel() const { return m_panel; }
    engine2d::CCMenuItemToggle* getPlayPause() const { return m_playPause; }
    engine2d::CCMenuItemToggle* getOwnMusicButton() const { return m_ownMusic; }
    engine2d::CCMenuItemToggle* getSoundtrackButton() const { return m_soundtrack; }
    engine2d::CCLabelTTF* getStatusLabel() const { return m_status; }
    engine2d::CCMenu* getMenu() const { return m_menu; }
    bool getHold() const { return m_hold; }
    void setHold(bool hold) { m_hold = hold; }
    float hiddenX() const;
    float shownX() const;

private:
    engine2d::CCMenuItemToggle* makeSourceToggle(
        const char* image, const char* shadow, const char* glow, engine2d::SEL_MenuHandler handler);
    engine2d::CCSprite* makeSoundtrackTitle();
    engine2d::CCSprite* makeOwnMusicTitle();
    engine2d::CCSprite* makeSpecialTitle();
    engine2d::CCSprite* makeLabelledTitle(const char* text);
    void setTitle(engine2d::CCSprite* title);
    void setSourceToggles(bool ownMusic);
    // Re-times the automatic hide, unless hold is set.
    void retimeHide(float seconds);
    // The panel has slid back to its hidden place.
    void onPanelHidden();

    engine2d::CCSprite* m_panel = nullptr; // a child
    engine2d::CCMenuItemToggle* m_playPause = nullptr;
    engine2d::CCMenuItemToggle* m_ownMusic = nullptr;
    engine2d::CCMenuItemToggle* m_specialAlbum = nullptr; // retained, never shown
    engine2d::CCMenuItemToggle* m_soundtrack = nullptr;
    engine2d::CCLabelTTF* m_status = nullptr;
    engine2d::CCMenu* m_menu = nullptr;
    bool m_hold = false;
};
