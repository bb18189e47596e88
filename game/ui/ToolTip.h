// A text on a tip panel of a given size, put into a parent under one tag so
// that a later tip can replace it, and removed after a delay when one is
// given. The ToolTip object only builds the panel; the panel then lives in
// the parent and removes itself.
#pragma once

#include "engine2d/base_nodes/CCNode.h"

namespace engine2d {
class CCLabelTTF;
}

class CCSpriteMerger;

class ToolTip : public engine2d::CCNode {
public:
    static constexpr int kTipTag = 2356;
    static constexpr int kTipZ = 999;

    ToolTip() = default;
    ~ToolTip() override;

    // Autoreleased, or null when there is no parent to show the tip in.
    static ToolTip* create(const engine2d::CCSize& size, const engine2d::CCPoint& position, const char* text,
        float fontSize, int delaySeconds, engine2d::CCNode* parent, bool replace);

    // With replace, the parent's earlier tip goes first. A delay of 0 keeps
    // the tip until it is replaced or its parent goes.
    bool initWithText(const engine2d::CCSize& size, const engine2d::CCPoint& position, const char* text,
        float fontSize, int delaySeconds, engine2d::CCNode* parent, bool replace);
    // Moves the text within the panel.
    void setTipPosition(const engine2d::CCPoint& point);
    // Takes the panel the removal ran on out of its parent.
    void removeTip(engine2d::CCNode* panel);

    CCSpriteMerger* getPanel() const { return m_panel; }
    engine2d::CCLabelTTF* getLabel() const { return m_label; }

private:
    engine2d::CCNode* m_parent = nullptr; // not retained
    engine2d::CCLabelTTF* m_label = nullptr; // retained
    CCSpriteMerger* m_panel = nullptr; // retained
};
