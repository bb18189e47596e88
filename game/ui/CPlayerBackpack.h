// The backpack bar over the score bar of the one-player game scene: the gem
// count with the gem button, the laser button with the lasers in stock (a
// question mark instead when there are none), and the button of the
// equipped shell kind with its count, which opens the weapon-type chooser;
// a glow runs round it while the player holds any special shells. Its
// points are the score bar's layout members.
//
// While it lives it answers the HUD port's laser, gem and shell refreshes;
// the port's other questions go on to the score bar. Outside the one-player
// game scene only the shell label and mark are made, off screen, and the
// refreshes change nothing.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ports/HudPort.h"

namespace engine2d {
class CCLabelAtlas;
class CCMenu;
class CCMenuItem;
class CCSprite;
}

class ScoreBarLayer;

class CPlayerBackpack : public engine2d::CCLayer {
public:
    static constexpr int kShellMenuTag = 1;
    static constexpr int kLabelZ = 2;

    // Autoreleased, or null when the layer cannot initialise. The bar,
    // retained, gives the points and takes the laser and chooser buttons;
    // without one everything stands at the origin.
    static CPlayerBackpack* create(ScoreBarLayer* bar);
    // A count in the backpack's digits, anchored at its right middle;
    // autoreleased.
    static engine2d::CCLabelAtlas* countLabel(int n);
    ~CPlayerBackpack() override;

    // n of at least 1 shows the laser button and its count, else the
    // question mark.
    void setLaserNumber(int n);
    void setGemNumber(int n);
    // The button of the equipped kind, rebuilt.
    void refreshShellButtons();

    void onGemButton(engine2d::CCObject* sender);
    void onLaserButton(engine2d::CCObject* sender);
    void onShellButton(engine2d::CCObject* sender);

    engine2d::CCMenuItem* getGemButton() const { return m_gemButton; }
    engine2d::CCLabelAtlas* getGemLabel() const { return m_gemLabel; }
    engine2d::CCMenuItem* getLaserButton() const { return m_laserButton; }
    engine2d::CCLabelAtlas* getLaserLabel() const { return m_laserLabel; }
    // The question mark in the laser's place: a button that only takes its
    // taps.
    engine2d::CCMenuItem* getNoLaserMark() const { return m_noLaserMark; }
    engine2d::CCMenu* getShellMenu() const { return m_shellMenu; }
    engine2d::CCLabelAtlas* getShellLabel() const { return m_shellLabel; }
    engine2d::CCSprite* getNoCountMark() const { return m_noCountMark; }
    engine2d::CCNode* getSelectedGlow() const { return m_selectedGlow; }

private:
    class Hud : public HudPort {
    public:
        explicit Hud(CPlayerBackpack& backpack)
            : m_backpack(backpack)
        {
        }
        void setLaserNumber(int n) override { m_backpack.setLaserNumber(n); }
        void setGemNumber(int n) override { m_backpack.setGemNumber(n); }
        void refreshShellButtons() override { m_backpack.refreshShellButtons(); }
        void refreshWeaponTypeSwitch() override;
        void showJackpotBubble(int amount) override { next().showJackpotBubble(amount); }
        engine2d::CCPoint shellTipOrigin() override { return next().shellTipOrigin(); }
        engine2d::CCPoint laserButtonPoint() override { return next().laserButtonPoint(); }
        void showFreeWeapon(int cannonLevel) override { next().showFreeWeapon(cannonLevel); }
        void hideFreeWeapon() override { next().hideFreeWeapon(); }
        void resetFreeWeaponButton() override { next().resetFreeWeaponButton(); }
        void refreshMusicPanel(int state) override { next().refreshMusicPanel(state); }
        void hideStoredSuperWeaponMarker() override { next().hideStoredSuperWeaponMarker(); }
        void hideNormalWeaponButton() override { next().hideNormalWeaponButton(); }
        bool takeLaserArmedFromBackpack() override { return next().takeLaserArmedFromBackpack(); }
        engine2d::CCPoint gemCounterPoint() override { return next().gemCounterPoint(); }

    private:
        // The score bar's answers, or the empty ones without a bar.
        HudPort& next();
        CPlayerBackpack& m_backpack;
    };

    explicit CPlayerBackpack(ScoreBarLayer* bar);
    bool build();
    void buildGemPart();
    void buildLaserPart();
    void buildShellPart(bool inGame);
    void buildSelectedGlow();
    engine2d::CCPoint memberPosition(int member) const;

    ScoreBarLayer* m_bar = nullptr; // retained
    engine2d::CCMenuItem* m_gemButton = nullptr;
    engine2d::CCLabelAtlas* m_gemLabel = nullptr;
    engine2d::CCMenuItem* m_laserButton = nullptr;
    engine2d::CCLabelAtlas* m_laserLabel = nullptr;
    engine2d::CCMenuItem* m_noLaserMark = nullptr;
    engine2d::CCMenu* m_shellMenu = nullptr; // a child while it is built
    engine2d::CCLabelAtlas* m_shellLabel = nullptr;
    engine2d::CCSprite* m_noCountMark = nullptr;
    engine2d::CCNode* m_selectedGlow = nullptr; // retained
    Hud m_hud { *this };
};
