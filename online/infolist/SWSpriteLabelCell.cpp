/*
 * Draws one info-list row into the cell from its data model. setRow removes every child, adds a
 * background panel and, when there is a row, the picture and two labels, all sized from the cell's
 * height. reset clears the row, so a reused cell shows only the panel.
 */
#include "online/infolist/SWSpriteLabelCell.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/sprite_nodes/CCSprite.h"

#include <algorithm>

using namespace engine2d;

namespace {

constexpr ccColor4B kRowPanelColour = { 24, 32, 56, 255 };
constexpr const char* kRowTitleFont = "Helvetica-Bold";
constexpr const char* kRowSummaryFont = "Helvetica";

void addRowLabel(CCNode* cell, const std::string& text, const char* font, float fontSize, const ccColor3B& colour,
    const CCRect& box)
{
    // A label that cannot be made is skipped; it is positioned at the box's centre because labels
    // are placed by their centre point.
    CCLabelTTF* label = CCLabelTTF::labelWithString(text.c_str(), box.size, kCCTextAlignmentLeft, font, fontSize);
    if (!label) {
        return;
    }
    label->setColor(colour);
    label->setPosition(CCPoint(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    cell->addChild(label);
}

} // namespace

SWSpriteLabelCell* SWSpriteLabelCell::create(const CCSize& size)
{
    auto* cell = new SWSpriteLabelCell();
    cell->setContentSize(size);
    cell->autorelease();
    return cell;
}

void SWSpriteLabelCell::reset()
{
    SWTableViewCell::reset();
    setRow(nullptr);
}

void SWSpriteLabelCell::setRow(std::shared_ptr<SWSpriteLabelCellDataModel> row)
{
    m_row = std::move(row);
    // Clearing first lets a cell be redrawn for another row without old children piling up.
    removeAllChildrenWithCleanup(true);
    const CCSize size = getContentSize();
    // One point between rows.
    if (CCLayerColor* panel = CCLayerColor::create(kRowPanelColour)) {
        // The max keeps the height at 0 for a cell less than one point tall.
        panel->setContentSize(CCSize(size.width, std::max(0.0f, size.height - 1)));
        panel->setPosition(CCPoint(0, 1));
        addChild(panel);
    }
    if (!m_row) {
        return;
    }
    // For a 70-point row: margin 7, picture side 56, text from x 70, a title box 25.2 high with a
    // 15.4-point font, and an 11.2-point summary font.
    const float margin = size.height * 0.1f;
    const float side = size.height - 2 * margin;
    if (!m_row->getImageURL().empty()) {
        if (CCSprite* picture = CCSprite::spriteWithFile(m_row->getImageURL().c_str())) {
            const CCSize pictureSize = picture->getContentSize();
            // The picture is scaled to a side by side square, so a picture of other proportions is
            // stretched; the max of 1 avoids dividing by zero for an empty texture.
            picture->setScaleX(side / std::max(pictureSize.width, 1.0f));
            picture->setScaleY(side / std::max(pictureSize.height, 1.0f));
            picture->setPosition(CCPoint(margin + side / 2, size.height / 2));
            addChild(picture);
        }
    }
    const float textX = side + 2 * margin;
    const float textWidth = std::max(1.0f, size.width - textX - margin);
    const float titleHeight = side * 0.45f;
    addRowLabel(this, m_row->getTitle(), kRowTitleFont, size.height * 0.22f, m_row->titleColor(),
        CCRect(textX, size.height - margin - titleHeight, textWidth, titleHeight));
    addRowLabel(this, m_row->getSummary(), kRowSummaryFont, size.height * 0.16f, m_row->messageColor(),
        CCRect(textX, margin, textWidth, side - titleHeight));
}
