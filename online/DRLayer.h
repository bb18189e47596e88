// The daily-reward board: over paused play it shows the days in a row on a
// bar that fills in six steps, each chest tier with its stretch of days, the
// chests left of the day's count, and nine chests to open. Once no chest is
// left the closed ones show what they held. Closing it releases the
// starfish won and play goes on.
#pragma once

#include "game/ui/BaseBoardLayer.h"

#include <memory>

namespace engine2d {
class CCArray;
class CCLabelAtlas;
}

class DRChestSprite;
class DRRewardModel;

class DRLayer : public BaseBoardLayer {
public:
    static constexpr int kChestZ = 1;
    static constexpr float kRevealDelay = 1.5f;

    // Autoreleased; null when the board cannot be built.
    static DRLayer* create(std::shared_ptr<DRRewardModel> model);
    ~DRLayer() override;

    bool initWithModel(std::shared_ptr<DRRewardModel> model);
    // The chests left and the day's chest count.
    void updateLabels();
    // A chest's prize display has ended: the labels follow, and once no
    // chest is left the closed ones are revealed, 1.5 s later and once.
    void checkFinished();

    // Play goes on as the board leaves.
    void hideBoard() override;
    // The starfish won are released as the board goes.
    void removeBoard() override;

    // The ordinal of the next chest opened or revealed on this board
    // (0 for the first), counted on.
    int takeOrdinal() { return m_counter++; }
    // Where among the reveals the third list's prize lies: chosen at the
    // first reveal, among the chests still closed.
    int jackpotPosition();

    DRRewardModel* getModel() const { return m_model.get(); }
    engine2d::CCArray* getChests() const { return m_chests; }
    engine2d::CCSprite* getBarFill() const { return m_barFill; }
    engine2d::CCLabelAtlas* getChestsLeftLabel() const { return m_chestsLeftLabel; }
    engine2d::CCLabelAtlas* getChestCountLabel() const { return m_chestCountLabel; }
    bool isRevealed() const { return m_revealed; }

    // The bar's step for the days in a row (0 to 5).
    static int barStep(int days);
    // The player's language as the board's captions are laid out for it.
    enum class Script { kOther, kChinese, kJapanese };
    static Script captionScript();

private:
    DRLayer();
    void layOut();
    void layOutLegend();
    void setBarStep();
    void revealChests();
    void logEvent(const char* name) const;

    std::shared_ptr<DRRewardModel> m_model;
    engine2d::CCSprite* m_barFill = nullptr; // a child
    engine2d::CCLabelAtlas* m_chestsLeftLabel = nullptr; // a child
    engine2d::CCLabelAtlas* m_chestCountLabel = nullptr; // a child
    engine2d::CCArray* m_chests = nullptr; // retained, the nine chests
    int m_counter = 0;
    int m_jackpot = 0;
    bool m_jackpotChosen = false;
    bool m_revealed = false;
};
