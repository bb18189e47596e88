/*
 * Builds one row of the list. init sizes the row by device and orientation and stretches the
 * background and separator pictures over fixed rectangles. setAdObjects removes the row's old
 * tiles and creates new ones for the given games. In landscape the tiles sit at a quarter and
 * three quarters of the width; in portrait a single tile sits in the middle.
 */
#include "sdk/moregames/TMMTableViewCell.h"

#include "sdk/moregames/TMMCellItem.h"

#include "engine2d/sprite_nodes/CCSprite.h"

#include <algorithm>

using namespace engine2d;

namespace {

// A picture stretched over a rectangle of the cell (origin bottom left).
void addPicture(CCNode* cell, const char* file, const CCRect& rect)
{
    CCSprite* picture = CCSprite::spriteWithFile(file);
    // A missing picture is skipped, and the cell simply lacks that decoration.
    if (!picture) {
        return;
    }
    const CCSize size = picture->getContentSize();
    // The scale maps the picture's size onto the rectangle; taking at least 1 keeps a zero-sized
    // picture from causing a division by zero.
    picture->setScaleX(rect.size.width / std::max(size.width, 1.0f));
    picture->setScaleY(rect.size.height / std::max(size.height, 1.0f));
    // The picture is placed by its center, so half the rectangle's size is added to its origin.
    picture->setPosition(CCPoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
    cell->addChild(picture);
}

} // namespace

TMMTableViewCell* TMMTableViewCell::create(bool isPad, int orientation)
{
    auto* cell = new TMMTableViewCell();
    if (!cell->init(isPad, orientation)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool TMMTableViewCell::init(bool isPad, int orientation)
{
    m_isPad = isPad;
    m_orientation = orientation;
    // Orientation 1 lays out two tiles and a vertical separator; any other value lays out one
    // tile.
    const bool landscape = orientation == 1;
    // Landscape rows are twice as wide so they can hold two tiles, for example 460 by 73 on a
    // phone against 230 by 73.
    const CCSize size = isPad ? CCSize(landscape ? 984 : 492, 160) : CCSize(landscape ? 460 : 230, 73);
    setContentSize(size);
    const float thickness = isPad ? 2 : 1;
    addPicture(this, isPad ? "tmm_cell_bg_ipad.png" : "tmm_cell_bg.png", CCRect(0, 0, size.width, size.height));
    if (landscape) {
        const float height = isPad ? 160 : 79;
        // The vertical separator is centered on the row, between the two tiles.
        addPicture(this, isPad ? "tmm_cell_separate_1_ipad.png" : "tmm_cell_separate_1.png",
            CCRect((size.width - thickness) / 2, (size.height - height) / 2, thickness, height));
    }
    // At the bottom of the row.
    addPicture(this, isPad ? "tmm_cell_separate_ipad.png" : "tmm_cell_separate.png",
        CCRect(0, 0, size.width, thickness));
    return true;
}

TMMCellItem* TMMTableViewCell::placeItem(
    const std::shared_ptr<TMMAdObject>& ad, const std::shared_ptr<TMMPublisher>& publisher, float xFraction)
{
    if (!ad) {
        return nullptr;
    }
    TMMCellItem* item = TMMCellItem::createFromLayout(m_isPad);
    if (!item) {
        return nullptr;
    }
    const CCSize size = getContentSize();
    const CCSize tile = item->getContentSize();
    // Half the tile's size is subtracted so the tile is centered at the given fraction of the
    // width and at mid-height.
    item->setPosition(CCPoint(size.width * xFraction - tile.width / 2, size.height * 0.5f - tile.height / 2));
    item->setAdObj(ad, publisher);
    addChild(item, 1);
    return item;
}

void TMMTableViewCell::setAdObjects(const std::shared_ptr<TMMAdObject>& left,
    const std::shared_ptr<TMMAdObject>& right, const std::shared_ptr<TMMPublisher>& publisher)
{
    // Old tiles are removed first, so a reused row never shows the games of the row it last held.
    for (TMMCellItem** item : { &m_leftItem, &m_rightItem }) {
        if (*item) {
            (*item)->removeFromParentAndCleanup(true);
            *item = nullptr;
        }
    }
    const bool landscape = m_orientation == 1;
    m_leftItem = placeItem(left, publisher, landscape ? 0.25f : 0.5f);
    // The right tile goes at three quarters of the width in either orientation, and only when a
    // right game is given.
    m_rightItem = placeItem(right, publisher, 0.75f);
}
