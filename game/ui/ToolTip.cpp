/*
 * Builds a tip: a tiled panel sized to the requested box, with a centred label on it. The panel
 * goes under the parent by one tag, with an optional timed removal. The object retains the panel
 * and label until it is destroyed, while the parent keeps the panel on screen.
 */
#include "game/ui/ToolTip.h"

#include <cmath>

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "game/effects/CCMergerPictures.h"
#include "game/ui/TipPanels.h"

using namespace engine2d;

ToolTip::~ToolTip()
{
    if (m_label) {
        m_label->release();
    }
    if (m_panel) {
        m_panel->release();
    }
}

ToolTip* ToolTip::create(const CCSize& size, const CCPoint& position, const char* text, float fontSize,
    int delaySeconds, CCNode* parent, bool replace)
{
    auto* tip = new ToolTip();
    if (!tip->initWithText(size, position, text, fontSize, delaySeconds, parent, replace)) {
        // Releases the half-built tip; its destructor releases whatever panel it had already
        // retained.
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool ToolTip::initWithText(const CCSize& size, const CCPoint& position, const char* text, float fontSize,
    int delaySeconds, CCNode* parent, bool replace)
{
    if (!parent) {
        report("a tip '%s' has no parent to show in; it is not shown", text ? text : "");
        return false;
    }
    m_parent = parent;
    // Tiles are counted whole. A 200-wide tip on a phone makes 12 columns, a panel 14 tiles wide,
    // and setContentSize then gives it the exact size.
    const float tile = isPad() ? 32 : 16;
    m_panel = tip_panels::panel(
        static_cast<int>(std::trunc(size.width / tile)), static_cast<int>(std::trunc(size.height / tile)));
    if (!m_panel) {
        return false;
    }
    m_panel->retain();
    m_panel->setContentSize(size);
    // The text box is 10 points smaller than the panel each way on a pad, and 10 larger elsewhere.
    const CCSize box
        = isPad() ? CCSize(size.width - 10, size.height - 10) : CCSize(size.width + 10, size.height + 10);
    m_label = CCLabelTTF::labelWithString(
        text ? text : "", box, kCCTextAlignmentCenter, tip_panels::kFont, fontSize);
    if (m_label) {
        m_label->retain();
        m_label->setColor(tip_panels::kTextColour);
        m_label->setPosition(CCPoint(size.width, size.height / 2));
        m_panel->addChild(m_label, 1);
    }
    m_panel->setPosition(position);
    if (replace) {
        // Removes the earlier tip under the same tag, so the new one takes its place.
        parent->removeChildByTag(kTipTag, true);
    }
    parent->addChild(m_panel, kTipZ, kTipTag);
    if (delaySeconds > 0) {
        // The action keeps this object for the call and hands it the panel.
        m_panel->runAction(
            CCSequence::createWithTwoActions(CCDelayTime::create(static_cast<float>(delaySeconds)),
                CCCallFuncN::create(this, callfuncN_selector(ToolTip::removeTip))));
    }
    return true;
}

void ToolTip::setTipPosition(const CCPoint& point)
{
    if (m_label) {
        m_label->setPosition(point);
    }
}

void ToolTip::removeTip(CCNode* panel)
{
    if (panel) {
        panel->removeFromParentAndCleanup(true);
    }
}
