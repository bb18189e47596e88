// The controls of an ad-view builder's video: the full-screen movie player
// with the library's close button, a label of the seconds left, a replay
// button once the video has ended and a play button after a return from the
// background. The figures (`sbd`, `surl`, `pturl`, `replayNum`, `vbf`,
// `shouldReplay`) are the builder's; the close button asks the builder to
// close the video, which sends the statistics (TMCreateAdViewVideo.cpp).
//
// The label's 1 s timer runs on the director's scheduler, so it keeps the
// engine's time (and a test's fixed steps). The application's life cycle
// reaches every running video through the two class operations, which the ad
// manager calls when the application comes back and goes to the background.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"
#include "sdk/ads/TMMoviePlayer.h"

#include <string>

namespace engine2d {
class CCLabelTTF;
class CCMenuItem;
}
class TMAdButtons;
class TMCreateAdView;

class TMVideoController : public engine2d::CCObject, public TMMoviePlayerListener {
public:
    explicit TMVideoController(TMCreateAdView& builder);
    ~TMVideoController() override;

    // A player of the address over the whole screen, handed to the
    // application; false when no player could be made.
    bool start(const std::string& address);
    // Buttons, label, timer and player go. The player and the timer hold
    // this object until then.
    void stopVideo();

    // The buttons.
    void closeButtonTapped(engine2d::CCObject* sender);
    void repeatPlayVideo(engine2d::CCObject* sender = nullptr);
    void playVideo(engine2d::CCObject* sender = nullptr);

    void enterForeground();
    void enterBackground();
    static void applicationWillEnterForeground();
    static void applicationDidEnterBackground();

    // The new frame (points, top left of the screen) of the player; its
    // buttons are placed again.
    void changedFrame(const engine2d::CCRect& frame);

    // The 1 s label timer.
    void changedRemainTime(float dt = 0);

    // TMMoviePlayerListener
    void playerStateChanged() override;
    void playerDidFinish(int reason) override;
    // As the close button, once it is there.
    void playerBackKey() override;

    TMMoviePlayer* movieController() const { return m_movieController; }
    engine2d::CCLabelTTF* remainTime() const { return m_remainTime; }
    engine2d::CCMenuItem* closeButton() const { return m_closeButton; }
    engine2d::CCMenuItem* repeatPlayButton() const { return m_repeatPlayButton; }
    engine2d::CCMenuItem* playButton() const { return m_playButton; }

private:
    TMAdButtons* buttons();
    // The new button goes into its field before the buttons are placed.
    void addButton(engine2d::CCMenuItem*& button, const char* picture, engine2d::SEL_MenuHandler selector);
    void placeButtons();
    static void removeButton(engine2d::CCMenuItem*& button);
    void stopTimer();

    TMCreateAdView& m_builder;
    TMMoviePlayer* m_movieController = nullptr; // retained
    engine2d::CCLabelTTF* m_remainTime = nullptr;
    bool m_timerRunning = false;
    TMAdButtons* m_buttons = nullptr; // on the player's view
    engine2d::CCMenuItem* m_closeButton = nullptr;
    engine2d::CCMenuItem* m_repeatPlayButton = nullptr;
    engine2d::CCMenuItem* m_playButton = nullptr;
};
