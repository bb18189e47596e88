// The heads-up bar along the bottom of the playing screen, without its
// layout: the rolling coin counter, the refill countdown, the energy gauge,
// the low-coin glow, the button hint (a pulsing button with a finger and a
// circle), the laser-out panel, and the super-weapon button with the offer
// of the laser storage. Play reaches it through the game scene; the bar
// reaches play only through its PlaySession.
//
// Every button ignores taps while the scene is paused, shows a notice, is
// being left or runs the tutorial, as each button's handler says.
#pragma once

#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

namespace engine2d {
class CCLabelAtlas;
class CCMenuItem;
class CCSprite;
}

class CWeaponTypeSwitchLayer;
class NumberScrollLabel;
class PlaySession;
class TutorialConfirmLayer;

class ScoreBarLayerBase : public engine2d::CObject {
public:
    static constexpr int kBarTag = 14;
    static constexpr int kLaserOutPanelTag = 1001;
    static constexpr int kLaserOutPanelZ = 1000;
    static constexpr int kMaxShownCoins = 999999;
    static constexpr int kWeaponTypeSwitchTag = 9026;
    // The laser storage offered when no super weapon is stored.
    static constexpr const char* kStorageProduct = "com.tessimo.velorin.iap.storage.tier1";

    ScoreBarLayerBase() = default;
    ~ScoreBarLayerBase() override;

    // The creator registered as "ScoreBarLayerBase".
    static engine2d::CCObject* createInstance();

    // The base's button dispatch: 1 pause, 2 shop, 3 and 4 pause and the
    // super-weapon button; the others nothing.
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    // Back returns to the main menu unless the scene is paused; the menu key
    // pauses the game.
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // The scene whose play the bar shows; not retained (the scene owns the bar).
    PlaySession* getGameScene() const { return m_scene; }
    void setGameScene(PlaySession* scene) { m_scene = scene; }

    // Shows min(coins, 999999) on the counter, which rolls to it.
    void setMoneyNumber(int coins);
    // The seconds left to the next free-coin refill, "%02d"; below 0 is 0.
    void setRefillCountdown(int seconds);
    int getCountdownValue() const { return m_shownCountdown; }

    // The low-coin glow: endless blinking, the one-off blink of a band, off.
    void startLowCoinGlow();
    void blinkLowCoinGlow();
    void stopLowCoinGlow();
    // The glow for the coins against the stage's multiplier: endless up to
    // 50 times it, a one-off blink on entering the bands up to 100 and 150
    // times it, off above.
    void applyLowCoinGlow(int coins, int multiplier);
    bool isConstantBlink() const { return m_constantBlink; }
    bool isBlinkBandHigh() const { return m_blinkBandHigh; }
    void setBlinkBandHigh(bool set) { m_blinkBandHigh = set; }
    bool isBlinkBandLow() const { return m_blinkBandLow; }
    void setBlinkBandLow(bool set) { m_blinkBandLow = set; }

    // The energy dial and its needle under the bar.
    void buildEnergyGauge();
    float getNeedleAngle() const { return m_needleAngle; }
    void setNeedleAngle(float degrees);

    // A looping pulse on the button and the finger and circle at the point;
    // once until hidden.
    virtual void showButtonHint(const engine2d::CCPoint& point, engine2d::CCNode* button);
    void hideButtonHint(engine2d::CCNode* button);
    virtual void showFingerHint(const engine2d::CCPoint& point);
    bool isHintShown() const { return m_hintShown; }
    void setHintShown(bool shown) { m_hintShown = shown; }

    // Arms the laser from the backpack's stock, or opens the laser-out panel
    // at the point when the stock is empty.
    virtual void checkLaserStock(const engine2d::CCPoint& point);
    void showLaserOutPanel(const engine2d::CCPoint& point);
    void closeLaserOutPanel();
    bool isLaserOutShown() const { return m_laserOutShown; }

    virtual void buildSpecialWeaponButtons() { }
    // Arms the stored super weapon, brings the cannon back when it is armed,
    // or, with none stored, offers the laser storage.
    virtual void onSpecialWeaponButton(engine2d::CCObject* sender);
    // The store's purchase of the laser storage, and the offer's close.
    void buyLaserStorage();
    void closeConfirmDialog();
    TutorialConfirmLayer* getConfirmDialog() const { return m_confirmDialog; }

    // The weapon-type chooser: closed (true) when it is open; rebuilt in
    // place when it is open, so that it shows the shells the player holds.
    bool closeWeaponTypeSwitch();
    void refreshWeaponTypeSwitch();
    CWeaponTypeSwitchLayer* getWeaponTypeSwitch() const { return m_weaponTypeSwitch; }

    // The more-games and shop buttons.
    void openMoreGames();
    void openShopFromBar();

    NumberScrollLabel* getMoneyCounter() const { return m_moneyCounter; }
    engine2d::CCLabelAtlas* getCountdownLabel() const { return m_countdownLabel; }
    engine2d::CCSprite* getNeedle() const { return m_needle; }
    engine2d::CCSprite* getFinger() const { return m_finger; }
    engine2d::CCSprite* getCircle() const { return m_circle; }
    engine2d::CCSprite* getGlow() const { return m_glow; }
    engine2d::CCNode* getDownTimePanel() const { return m_downTimePanel; }
    engine2d::CCMenuItem* getNormalWeaponButton() const { return m_normalWeaponButton; }
    engine2d::CCNode* getSelectedEffect() const { return m_selectedEffect; }
    bool isLaserArmedFromBackpack() const { return m_laserArmedFromBackpack; }

protected:
    // The scene when it is set and none of its flags asks buttons to wait.
    PlaySession* sceneTakingTaps(bool checkLeaving) const;
    // The tooltips of the super-weapon button, placed by language.
    void showSuperWeaponTip(const char* key, bool changeTip);
    // A new chooser at the point, kept and shown; nothing outside the game
    // scene.
    void showWeaponTypeSwitch(const engine2d::CCPoint& point);

    PlaySession* m_scene = nullptr;
    int m_shownCountdown = 0;
    bool m_constantBlink = false;
    bool m_blinkBandHigh = false;
    bool m_blinkBandLow = false;
    float m_needleAngle = -90;
    bool m_hintShown = false;
    bool m_laserOutShown = false;
    bool m_laserArmedFromBackpack = false;

    // Retained.
    NumberScrollLabel* m_moneyCounter = nullptr;
    engine2d::CCSprite* m_needle = nullptr;
    engine2d::CCLabelAtlas* m_countdownLabel = nullptr;
    engine2d::CCSprite* m_finger = nullptr;
    engine2d::CCSprite* m_circle = nullptr;
    engine2d::CCSprite* m_glow = nullptr;
    CWeaponTypeSwitchLayer* m_weaponTypeSwitch = nullptr;
    // Children of the bar.
    engine2d::CCNode* m_needleTip = nullptr;
    engine2d::CCMenuItem* m_normalWeaponButton = nullptr;
    engine2d::CCNode* m_selectedEffect = nullptr;
    engine2d::CCNode* m_downTimePanel = nullptr;
    // The open offer; retained while it is open.
    TutorialConfirmLayer* m_confirmDialog = nullptr;

private:
    void laserOutPanelTapped(engine2d::CCObject* sender);
};
