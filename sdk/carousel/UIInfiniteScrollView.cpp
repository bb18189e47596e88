/*
 * Keeps the strip covered: each layout asks the model for neighbours of the outermost cells until
 * both edges of the bounds are reached, then gives cells lying wholly outside back to the pool.
 * The content is kContentWidths frame widths wide and is recentred once deceleration ends, with
 * every visible cell shifted alike so nothing appears to move; scroll callbacks go straight to the
 * delegate.
 */
#include "sdk/carousel/UIInfiniteScrollView.h"

#include <algorithm>
#include <cmath>

using namespace engine2d;

namespace {

// A data source that keeps giving cells while nothing widens the strip
// would tile for ever.
constexpr int kMaxCellsPerTiling = 64;
// Visible widths a strip may lie away from the visible area and still be
// tiled up to it.
constexpr float kCellsPerJump = 4.0f;

} // namespace

bool UIInfiniteScrollView::initWithFrame(const CCRect& frame)
{
    return UIInfiniteReuseScrollView::initWithFrame(frame);
}

bool UIInfiniteScrollView::initWithFrame(
    const CCRect& frame, UIInfiniteScrollViewModel* model, UIInfiniteScrollViewDelegate* delegate)
{
    if (!initWithFrame(frame)) {
        return false;
    }
    m_model = model;
    m_infiniteScrollDelegate = delegate;
    setContentAreaSize(CCSize(frame.size.width * kContentWidths, model ? model->heightOfHighestView() : 0.0f));
    return true;
}

void UIInfiniteScrollView::reloadData()
{
    purgeCellCache();
    // Cleared after the move so the member is surely empty; these cells are removed but not
    // pooled, since the pool was just purged.
    const std::vector<CCNode*> cells = std::move(m_visibleTiledCells);
    m_visibleTiledCells.clear();
    for (CCNode* cell : cells) {
        removeFromSuperview(cell);
    }
    setNeedsLayout();
    setContentAreaSize(CCSize(bounds().size.width * kContentWidths, m_model ? m_model->heightOfHighestView() : 0.0f));
}

void UIInfiniteScrollView::recenterIfNecessary()
{
    const CCPoint offset = contentOffset();
    const float width = bounds().size.width;
    const float centreX = (contentAreaSize().width - width) / 2;
    // Width 320 and content 320000 give centreX 159840; an offset of 160200 is 360 away, more than
    // one width, so the offset and every cell shift by -360.
    if (std::fabs(offset.x - centreX) <= width) {
        return;
    }
    setContentOffset(CCPoint(centreX, offset.y));
    const float shift = centreX - offset.x;
    for (CCNode* cell : m_visibleTiledCells) {
        const CCPoint centre = centreOf(cell);
        setCentre(cell, CCPoint(centre.x + shift, centre.y));
    }
}

void UIInfiniteScrollView::tileCellsFromMinX(float minX, float maxX)
{
    if (!m_model) {
        return;
    }
    // Offsets set from outside may jump far past the strip: it starts afresh
    // there rather than tiling all the way.
    if (!m_visibleTiledCells.empty()
        && (tilingFrameOf(m_visibleTiledCells.back()).getMaxX() < minX - kCellsPerJump * (maxX - minX)
            || tilingFrameOf(m_visibleTiledCells.front()).getMinX() > maxX + kCellsPerJump * (maxX - minX))) {
        // Each enqueue removes the cell from the list, so this empties the strip; the pool keeps
        // only what fits.
        while (!m_visibleTiledCells.empty()) {
            enqueueReuseableCell(m_visibleTiledCells.back());
        }
    }
    // An empty strip starts from the model's first cell at minX; without one nothing is tiled.
    if (m_visibleTiledCells.empty()) {
        CCNode* first = m_model->firstCellViewOfAllforScrollView(this);
        if (!first) {
            return;
        }
        placeNewCellOnRight(first, minX);
    }
    // One counter serves both loops, so together they add at most kMaxCellsPerTiling cells after
    // the first.
    int placed = 0;
    float edge = tilingFrameOf(m_visibleTiledCells.back()).getMaxX();
    while (edge < maxX && placed++ < kMaxCellsPerTiling) {
        CCNode* cell = m_model->cellViewRightBesidesCellView(m_visibleTiledCells.back(), this);
        if (!cell) {
            break;
        }
        edge = placeNewCellOnRight(cell, edge);
    }
    // Then leftward from the front cell until minX is covered or the model gives none.
    edge = tilingFrameOf(m_visibleTiledCells.front()).getMinX();
    while (edge > minX && placed++ < kMaxCellsPerTiling) {
        CCNode* cell = m_model->cellViewLeftBesidesCellView(m_visibleTiledCells.front(), this);
        if (!cell) {
            break;
        }
        edge = placeNewCellOnLeft(cell, edge);
    }
    // Cells wholly past either edge are pooled, the right end first, then the left end.
    while (!m_visibleTiledCells.empty() && tilingFrameOf(m_visibleTiledCells.back()).getMinX() > maxX) {
        enqueueReuseableCell(m_visibleTiledCells.back());
    }
    while (!m_visibleTiledCells.empty() && tilingFrameOf(m_visibleTiledCells.front()).getMaxX() < minX) {
        enqueueReuseableCell(m_visibleTiledCells.front());
    }
}

float UIInfiniteScrollView::placeNewCellOnRight(CCNode* cell, float edge)
{
    // Keeps the cell's y and returns its right edge, where the next cell starts; sending it to the
    // back keeps earlier cells on top.
    m_visibleTiledCells.push_back(cell);
    addSubview(cell);
    sendSubviewToBack(cell);
    const CCRect frame = frameOf(cell);
    setFrameOrigin(cell, CCPoint(edge, frame.origin.y));
    return frameOf(cell).getMaxX();
}

float UIInfiniteScrollView::placeNewCellOnLeft(CCNode* cell, float edge)
{
    m_visibleTiledCells.insert(m_visibleTiledCells.begin(), cell);
    addSubview(cell);
    sendSubviewToBack(cell);
    const CCRect frame = frameOf(cell);
    setFrameOrigin(cell, CCPoint(edge - frame.size.width, frame.origin.y));
    return frameOf(cell).getMinX();
}

void UIInfiniteScrollView::enqueueReuseableCell(CCNode* cell)
{
    UIInfiniteReuseScrollView::enqueueReuseableCell(cell);
    // Pooled first, then dropped from the strip list and the view; a cell the full pool would not
    // keep is only dropped.
    std::erase(m_visibleTiledCells, cell);
    removeFromSuperview(cell);
}

void UIInfiniteScrollView::layoutSubviews()
{
    const CCRect visible = bounds();
    tileCellsFromMinX(visible.getMinX(), visible.getMaxX());
}

void UIInfiniteScrollView::scrollViewDidScroll()
{
    if (m_infiniteScrollDelegate) {
        m_infiniteScrollDelegate->scrollViewDidScroll(this);
    }
}

void UIInfiniteScrollView::scrollViewWillBeginDragging()
{
    if (m_infiniteScrollDelegate) {
        m_infiniteScrollDelegate->scrollViewWillBeginDragging(this);
    }
}

void UIInfiniteScrollView::scrollViewDidEndDragging(bool willDecelerate)
{
    if (m_infiniteScrollDelegate) {
        m_infiniteScrollDelegate->scrollViewDidEndDragging(this, willDecelerate);
    }
}

void UIInfiniteScrollView::scrollViewDidEndDecelerating()
{
    // Recentred before the delegate hears, so it sees the final offset.
    recenterIfNecessary();
    if (m_infiniteScrollDelegate) {
        m_infiniteScrollDelegate->scrollViewDidEndDecelerating(this);
    }
}
