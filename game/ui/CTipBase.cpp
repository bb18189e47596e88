/*
 * Builds a text bubble. A centred label is sized to the given width, and a tip panel is tiled to
 * the label's size in corner tiles, with the label placed at the panel's centre. The sprite takes
 * the bubble's content size and a centre anchor. If the corner picture or the panel is missing,
 * the label stands alone as the bubble.
 */
#include "game/ui/CTipBase.h"

#include <cmath>

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "game/effects/CCMergerPictures.h"
#include "game/effects/ScreenPictures.h"
#include "game/ui/TipPanels.h"

using namespace engine2d;

CTipBase* CTipBase::createWithText(float width, const char* text, float fontSize)
{
    auto* tip = new CTipBase();
    // A height of 0 lets the label wrap to as many lines as the text needs.
    if (!tip->initWithText(CCSize(width, 0), text, fontSize)) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CTipBase::initWithText(const CCSize& size, const char* text, float fontSize)
{
    if (!CCSprite::init()) {
        return false;
    }
    // Null text becomes an empty label.
    CCLabelTTF* label = CCLabelTTF::labelWithString(
        text ? text : "", size, kCCTextAlignmentCenter, tip_panels::kFont, fontSize);
    // A missing label still counts as success, leaving an empty sprite with no content.
    if (!label) {
        return true;
    }
    label->setColor(tip_panels::kTextColour);
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    const CCSize textSize = label->getContentSize();
    CCSprite* corner = screenPicture(tip_panels::kCorner, false, "CTipBase");
    CCSize cell = corner ? corner->getContentSize() : CCSizeZero;
    CCSpriteMerger* panel = nullptr;
    // For example, a 130×40 text with 32×32 corners gives trunc(4.06+0.5) = 4 tiles across and
    // trunc(1.25+0.5) = 1 down. A zero-size corner gives no panel.
    if (cell.width > 0 && cell.height > 0) {
        panel = tip_panels::panel(static_cast<int>(std::trunc(textSize.width / cell.width + 0.5f)),
            static_cast<int>(std::trunc(textSize.height / cell.height + 0.5f)));
    }
    // Without its tiles the bubble is the text alone.
    CCNode* holder = panel ? static_cast<CCNode*>(panel) : static_cast<CCNode*>(label);
    const CCSize bubble = holder->getContentSize();
    if (panel) {
        label->setPosition(CCPoint(bubble.width / 2, bubble.height / 2));
        panel->addChild(label, 1);
    }
    holder->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The holder is centred in a box the size of the bubble, so the sprite's content box covers it
    // exactly.
    holder->setPosition(CCPoint(bubble.width / 2, bubble.height / 2));
    addChild(holder);
    setContentSize(bubble);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}
