// The ad carousel over play: made when a stage's game scene first shows,
// slid in over it whenever one shows (as soon as an ad is ready) and taken
// away when another scene shows. While play is paused (a hanging board, the
// pause menu and the panels opened from it) it slides away, and it comes
// back when play goes on: the shell hands the bridge each change of the
// shown scene's pause, and the bridge asks through the carousel's
// notifications. The list's address is the setting "AdCarouselList" (by
// default on the ad server). As the carousel's host it gives it the game's
// scene, the bundle's texts, the usage-event bridge and the engine-drawn
// alert.
#pragma once

#include "sdk/carousel/UIInfiniteAdCircleHost.h"

#include "engine2d/cocoa/CCObject.h"
#include "game/ui/CCAlertView.h"

#include <string>

class UIInfiniteAdCircleViewController;

class AdCarouselBridge : public UIInfiniteAdCircleHost {
public:
    static constexpr const char* kListSetting = "AdCarouselList";
    static constexpr const char* kDefaultListPath = "adcircle/list.json";
    // Cells (150 points) 20 below the top, and their titles under them.
    static constexpr float kCarouselHeight = 180.0f;

    AdCarouselBridge() = default;
    ~AdCarouselBridge() override;
    AdCarouselBridge(const AdCarouselBridge&) = delete;
    AdCarouselBridge& operator=(const AdCarouselBridge&) = delete;

    void gameSceneShown(bool shown);
    // The shown stage's play has paused (true) or gone on (false).
    void playPauseChanged(bool paused);
    // The carousel goes, while the scene it is over still lives.
    void purge();
    UIInfiniteAdCircleViewController* controller() const { return m_controller; }
    static std::string listURL();

    // The scene the game controller shows, which the director may not run yet.
    engine2d::CCNode* glView() override;
    std::string localizedString(const std::string& key) override;
    void logEvent(const std::string& name) override;
    void showAlert(const std::string& title, const std::string& message, const std::string& cancelButton,
        const std::string& otherButton, AlertAnswer answer) override;

private:
    // Hears the alert's button and hands it on.
    class AlertAnswerer : public engine2d::CCObject, public wrapper::CCAlertViewDelegate {
    public:
        engine2d::CCObject* getCCObject() override { return this; }
        void alertViewClickedButtonAtIndex(int index) override;
        AlertAnswer answer;
    };

    UIInfiniteAdCircleViewController* m_controller = nullptr; // retained
    AlertAnswerer* m_answerer = nullptr; // retained
    // A stage's game scene shows: the carousel follows its pause.
    bool m_overPlay = false;
};
