// The score bar of the playing screen as "GUI_GameScoreBar.ccb" lays it out:
// the layout's members place the counter, the countdown, the glow, the
// super-weapon buttons and their count, and carry the menu wheels. While it
// lives the bar answers what the HUD port asks of the score bar (where the
// special-shell tips rise from); the laser and gem counts the port shows
// belong to the backpack bar.
//
// A member missing from the layout is reported once and what it places
// stays at the bar's origin; the bar works on.
#pragma once

#include <array>

#include "game/ports/HudPort.h"
#include "game/ui/ScoreBarLayerBase.h"

namespace engine2d {
class CCMenu;
}

class ScoreBarLayer : public ScoreBarLayerBase {
public:
    // The layout's members, in the order the layout lists them.
    enum Member {
        kMoneyItem,
        kMenuItemPause,
        kMoreGameMenu,
        kMoreGame,
        kArmsPoint,
        kPropPoing,
        kLaserNumPoing,
        kDiamondPoing,
        kGemNumPoint,
        kMaskSpLabel,
        kBulletsPoint,
        kDownTimePoint,
        kTiShiPoint,
        kButtonItem,
        kButtonItem1,
        kButtonItem2,
        kSuperLabel,
        kMaskSp,
        kSpriteAndPoint,
        kLiZiPoint0,
        kYaLun0,
        kYaLun1,
        kYaLun2,
        kTieLian,
        kYaLun00,
        kYaLun11,
        kYaLun22,
        kTieLian1,
        kMemberCount
    };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "moneyItem", "menuItemPause", "m_moreGameMenu", "m_moreGame", "m_ArmsPoint", "m_PropPoing",
              "m_LaserNumPoing", "m_DiamondPoing", "m_GemNumPoint", "m_maskSpLabel", "m_BulletsPoint",
              "m_DownTimePoint", "m_TiShiPoint", "m_ButtonItem", "m_ButtonItem1", "m_ButtonItem2",
              "m_SuperLabel", "m_maskSp", "m_spriteAndPoint", "m_liZiPoint0", "m_yaLun0", "m_yaLun1",
              "m_yaLun2", "m_tieLian", "m_yaLun00", "m_yaLun11", "m_yaLun22", "m_tieLian1" };
    static constexpr const char* kLayoutFile = "GUI_GameScoreBar.ccb";
    static constexpr int kMusicPanelZ = 400;
    // On the refill countdown's panel: the coin and the "+5" after its digits.
    static constexpr int kRefillCoinTag = 1;
    static constexpr int kRefillAmountTag = 2;

    ScoreBarLayer() = default;
    // Gives the HUD back when it is the installed one, and the hint frames.
    ~ScoreBarLayer() override;

    // The creator registered as "ScoreBarLayer".
    static engine2d::CCObject* createInstance();
    // Registers both bar classes with the class registry.
    static void registerClasses();
    // The bar read from its layout, autoreleased; null when the layout is
    // refused.
    static ScoreBarLayer* createFromLayout();

    void registerMemberSetters() override;
    // The set-up once the layout's members are bound; from then on the bar
    // is the HUD's score bar.
    void onNodeLoaded() override;
    // 1 pause, 2 more games, 3 shop, 8 weapon type; the others nothing.
    void onMenuItemClicked(engine2d::CCObject* sender) override;

    // The layout's member, or null when the layout had none.
    engine2d::CCNode* member(Member which) const { return m_members[which]; }
    // The member's place in the scene's coordinates; the origin when it is
    // missing or not on the screen.
    engine2d::CCPoint memberInScene(Member which) const;
    bool isInitialised() const { return m_initialised; }
    // The bar's answers to the HUD port, for the panels that answer beside it.
    HudPort& hudPort() { return m_hud; }

    // The stored super-weapon count.
    void setLaserNumber(int n);
    engine2d::CCLabelAtlas* getSuperWeaponLabel() const { return m_superWeaponLabel; }

    void showCoinButtonHint();
    void hideCoinButtonHint();
    // Turns the wheels and slides the chains: forward when pausing, back
    // when resuming.
    void rotateMenuButtons(bool back);
    // Arms the laser from the backpack's stock.
    void useLaserFromBackpack();
    // Slides the music panel in or out.
    void onMusicButton(engine2d::CCObject* sender);
    // Opens the weapon-type chooser at its point, or closes it when it is
    // open; not while the scene waits or the cannons are being switched.
    void openWeaponTypeSwitch();

    void buildSpecialWeaponButtons() override;
    engine2d::CCMenu* getSpecialWeaponMenu() const { return m_specialWeaponMenu; }

    // The one-player bar lays the music panel over itself and the backpack
    // on its own parent.
    void onEnter() override;

private:
    void placeMusicPanel();

    // The bar's part of the HUD port, installed while the bar lives.
    class Hud : public HudPort {
    public:
        explicit Hud(ScoreBarLayer& bar)
            : m_bar(bar)
        {
        }
        // The mask member in the scene's coordinates.
        engine2d::CCPoint shellTipOrigin() override;
        engine2d::CCPoint laserButtonPoint() override;
        void hideStoredSuperWeaponMarker() override;
        void hideNormalWeaponButton() override;
        bool takeLaserArmedFromBackpack() override;
        // The gem counter's member in the scene's coordinates.
        engine2d::CCPoint gemCounterPoint() override;
        // The shared music panel, once it exists.
        void refreshMusicPanel(int state) override;
        // The shop's bubble over play with the jackpot's payout.
        void showJackpotBubble(int amount) override;
        // The online services' free-cannon button, which stands on the bar.
        void showFreeWeapon(int cannonLevel) override;
        void hideFreeWeapon() override;
        void resetFreeWeaponButton() override;

    private:
        ScoreBarLayer& m_bar;
    };

    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    // The member's position; the origin, once reported, when it is missing.
    engine2d::CCPoint memberPosition(Member which) const;
    void buildSuperWeaponCounter();
    void buildSelectedEffect();
    void buildSinglePlayerParts();
    void addRefillMark(engine2d::CCNode* panel, engine2d::CCNode* plate, float cellWidth);

    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
    engine2d::CCMenu* m_specialWeaponMenu = nullptr; // retained
    engine2d::CCLabelAtlas* m_superWeaponLabel = nullptr; // a child
    bool m_initialised = false;
    bool m_holdsMusicPanel = false; // the one-player bar's
    Hud m_hud { *this };
};
