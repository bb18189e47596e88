// A two-player score bar, built in code: the player's coins on a rolling
// counter that starts at 500, the score ("%04d"), the round's remaining
// seconds ("%03d"), the laser gauge's needle and a pause button. It runs the
// 3, 2, 1, go countdown that starts a round and resumes the two-player scene
// at its end. In the last 30 seconds the time pulses, and the first
// player's bar plays the looping end-of-round music.
#pragma once

#include <string>

#include "game/ui/ScoreBarLayer.h"

namespace engine2d {
class CCLabelAtlas;
class CCSprite;
}

class PlaySession;

class ScoreBarLayerFight : public ScoreBarLayer {
public:
    static constexpr int kBarTag = 14;
    static constexpr int kCountdownTag = 777;
    static constexpr int kStartCoins = 500;
    // The time pulses and the end music plays below this many seconds.
    static constexpr int kFinalSeconds = 30;
    static constexpr float kCountdownTick = 1.0f;
    static constexpr int kCoinPlaces = 4;
    // The scene shrinks the bar to two thirds (three quarters on a tablet)
    // when it lays it along a side: the coin counter is drawn larger within
    // the bar, so that its digits stand a twentieth of the screen's height.
    static constexpr float kCoinCounterScale = 1.3f;

    ScoreBarLayerFight() = default;
    ~ScoreBarLayerFight() override;

    // A new bar for the scene, autoreleased, or null. The coin counter is
    // clipped to the rectangle; the second one is not used.
    static ScoreBarLayerFight* create(
        PlaySession* scene, const engine2d::CCRect& clipRect, const engine2d::CCRect& unused);

    virtual bool init(PlaySession* scene, const engine2d::CCRect& clipRect);
    // The coin counter's row of digits in the bar's own space, the space
    // its clip rectangle is read in: a clip of this row turns and shifts
    // with the bar.
    static engine2d::CCRect coinCounterRow();
    // One place of the counter, before its scale: the phone's 20 x 28 around
    // the counter's digits, doubled on a tablet as those digits are.
    static engine2d::CCSize coinDigitSize();
    // When the scene is the two-player scene: marks this bar and pauses it.
    virtual void onPauseButton(engine2d::CCObject* sender);
    virtual bool isPausedByBar() const { return m_pausedByBar; }
    virtual void setPausedByBar(bool paused) { m_pausedByBar = paused; }
    virtual int getPlayerIndex() const { return m_playerIndex; }
    virtual void setPlayerIndex(int index) { m_playerIndex = index; }

    // 3, 2, 1, go, a second each; the scene resumes after go.
    void startCountdown();
    void countdownTick(float dt);
    // Negative counts as 0.
    void setRemainingTime(int seconds);
    void setScoreNumber(int score);
    void stopEndMusic();

    int getCountdownStep() const { return m_countdownStep; }
    unsigned int getEndMusicHandle() const { return m_endMusicHandle; }
    engine2d::CCLabelAtlas* getTimeLabel() const { return m_timeLabel; }
    engine2d::CCLabelAtlas* getScoreLabel() const { return m_scoreLabel; }
    engine2d::CCSprite* getCountdownSprite() const;

private:
    void buildEnergyGauge();

    bool m_pausedByBar = false;
    int m_playerIndex = 0;
    int m_countdownStep = 0;
    unsigned int m_endMusicHandle = 0;
    engine2d::CCLabelAtlas* m_timeLabel = nullptr; // on the panel
    engine2d::CCLabelAtlas* m_scoreLabel = nullptr; // retained
};
