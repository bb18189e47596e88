// One chest of the daily-reward board. Touched while chests are left, it
// opens: the prize is drawn and paid at once, the chest plays its opening
// with sounds, shows the prize and carries it to where it takes effect
// (coins to the counter, a free cannon to the cannon, fish prizes to the
// fish, shells to the backpack). Once the board has no chest left, a closed
// chest shows what it held without paying it.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "online/DRPrize.h"

#include <string>

namespace engine2d {
class CCMenu;
class CCSprite;
}

class DRLayer;

class DRChestSprite : public engine2d::CCNode {
public:
    // Tags of the base's children.
    static constexpr int kFrameTag = 7198;
    static constexpr int kButtonTag = 7998;
    static constexpr int kOpeningChestTag = 7999;
    static constexpr int kCoinsTag = 8001;
    static constexpr int kEffectTag = 8009;
    // Tags of the board panel's children.
    static constexpr int kFlyingIconTag = 881;
    static constexpr int kPrizePanelTag = 991;

    // Autoreleased; null when it cannot be built.
    static DRChestSprite* create(DRLayer* board);

    bool initWithBoard(DRLayer* board);
    // The chest button's action.
    void onChestTouched(engine2d::CCObject* sender);
    // Shows what a chest left closed held.
    void reveal();

    // The picture of a prize: by its kind, for coins also by the amount; for
    // a try-again the tier's chest.
    static std::string prizeIconName(const DRPrize& prize, int tier);

    const DRPrize& getPrize() const { return m_prize; }
    bool isOpened() const { return m_opened; }
    bool isRevealed() const { return m_revealed; }
    engine2d::CCSprite* getBase() const { return m_base; }
    engine2d::CCSprite* getFrame() const { return m_frame; }
    engine2d::CCSprite* getIcon() const { return m_icon; }
    engine2d::CCMenu* getButton() const { return m_button; }

private:
    DRChestSprite() = default;

    void playOpenAnimation();
    void onChestAnimationDone(engine2d::CCNode* chest);
    void showPrize();
    void flyCoins();
    void onCoinsArrived(engine2d::CCNode* coins);
    void showGemDrop();
    void showBigPrize(const char* caption);
    void onBigPrizeShown();
    void removeBigPrize(engine2d::CCNode* panel);
    void flyPrizeIcon();
    void onIconArrived(engine2d::CCNode* icon);
    // The prize's amount and picture on the chest.
    void showPrizeOnChest();
    // The board's panel, where flights and the prize panel happen.
    engine2d::CCNode* boardPanel() const;
    void removeButton();

    int m_pendingCannonLevel = 0;
    bool m_pendingCannonSwitch = false;
    engine2d::CCSprite* m_base = nullptr; // a child
    engine2d::CCSprite* m_frame = nullptr; // a child of the base
    engine2d::CCSprite* m_icon = nullptr; // a child of the base
    engine2d::CCMenu* m_button = nullptr; // a child of the base until opened
    DRLayer* m_board = nullptr; // the chest's grandparent
    DRPrize m_prize;
    bool m_opened = false;
    bool m_revealed = false;
    engine2d::CCPoint m_iconStart;
};
