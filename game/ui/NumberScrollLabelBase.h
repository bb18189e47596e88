// The rolling digit counter: an integer shown as a row of single-digit
// labels, ones on the right, leading places 0. When the number changes the
// shown value steps toward it, and in each step every place whose digit
// changes slides its old digit out and the new one in (downward when
// counting up, upward when counting down). A change of d takes min(|d|, about 60)
// steps of 1/|d| s each, and each step waits for the ones digit to come to
// rest, so a roll lasts about a second. Drawing is clipped to the row.
//
// The counter starts at the main player's coins. A negative number shows as 0.
#pragma once

#include <string>
#include <vector>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/player/ScatterValue.h"

namespace engine2d {
class CCLabelAtlas;
}

class NumberScrollLabelBase : public engine2d::CCLayer {
public:
    // More places would need powers of ten past an int.
    static constexpr int kMaxDigitCount = 10;

    NumberScrollLabelBase() = default;
    ~NumberScrollLabelBase() override;

    // "ui_text_01.png", one place, digit size 6 x 20, the counter's cells.
    bool init() override;
    bool initWithImage(
        const char* image, const engine2d::CCSize& digitSize, float cellWidth, float cellHeight);

    // Both rebuild the row. A count outside 1 to 10 is refused.
    void setDigitCount(int count);
    void setDigitSize(const engine2d::CCSize& size);
    // Starts a roll toward the number; the number already aimed at changes
    // nothing.
    void setNumber(int number);
    // Target and shown value 0, without touching the row.
    void resetNumber();

    // Zero until the first draw, which takes the position and content size.
    virtual const engine2d::CCRect& getClipRect() const { return m_clipRect; }
    virtual void setClipRect(const engine2d::CCRect& rect) { m_clipRect = rect; }

    void update(float dt) override;
    void visit() override;

protected:
    void rebuildDigits();
    void computeScrollStep();
    // The ones label sits in the middle of the row.
    bool isAtRest() const;

    engine2d::CCRect m_clipRect;
    int m_digitCount = 1;
    ScatterValue m_target;
    ScatterValue m_current;
    float m_cellWidth = 0;
    float m_cellHeight = 0;
    int m_step = 0;
    float m_stepTime = 0;
    engine2d::CCSize m_digitSize;
    std::vector<engine2d::CCLabelAtlas*> m_digits; // retained, ones first
    std::string m_image;

private:
    // The number the player's coins stand at, where a counter starts.
    static int startingNumber();
    engine2d::CCLabelAtlas* makeDigit(int digit);
    void slideDigit(int place, int digit, bool up);
    void removeDigit(engine2d::CCNode* label);
};
