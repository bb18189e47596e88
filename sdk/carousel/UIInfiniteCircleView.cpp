/*
 * Gives the endless strip its carousel look: cells enter at full scale at the model's width, then
 * after each base layout every visible cell is scaled by its centre's distance from the middle and
 * the row is re-laid m_cellSpacing apart, anchored on the second cell.
 */
#include "sdk/carousel/UIInfiniteCircleView.h"

#include <cmath>

using namespace engine2d;

bool UIInfiniteCircleView::initWithFrame(
    const CCRect& frame, UIInfiniteScrollViewModel* model, UIInfiniteScrollViewDelegate* delegate)
{
    return UIInfiniteScrollView::initWithFrame(frame, model, delegate);
}

float UIInfiniteCircleView::scaleAtDistance(float distance, float width)
{
    const float radius = width * 0.25f;
    const float d = std::fabs(distance);
    if (d >= radius) {
        return kMinScale;
    }
    // k - sqrt(k*k - d*d) is how far a circle of radius k drops at d; this k makes that drop 100
    // at d = radius, where the scale reaches kMinScale. For width 400, radius and k are both 100,
    // and d = 60 drops 20, giving a scale of about 0.924.
    const float k = (radius * radius / 100.0f + 100.0f) / 2.0f;
    return kMinScale + (1.0f - kMinScale) * (1.0f - (k - std::sqrt(k * k - d * d)) / 100.0f);
}

float UIInfiniteCircleView::placeNewCellOnRight(CCNode* cell, float edge)
{
    // Resets any scale a reused cell kept from an earlier flow.
    cell->setScale(1.0f);
    m_visibleTiledCells.push_back(cell);
    addSubview(cell);
    sendSubviewToBack(cell);
    const float width = model() ? model()->widthOfCellView(cell) : realFrameOf(cell).size.width;
    setFrameOrigin(cell, CCPoint(edge, realFrameOf(cell).origin.y));
    return edge + width;
}

float UIInfiniteCircleView::placeNewCellOnLeft(CCNode* cell, float edge)
{
    cell->setScale(1.0f);
    m_visibleTiledCells.insert(m_visibleTiledCells.begin(), cell);
    addSubview(cell);
    sendSubviewToBack(cell);
    const float width = model() ? model()->widthOfCellView(cell) : realFrameOf(cell).size.width;
    setFrameOrigin(cell, CCPoint(edge - width, realFrameOf(cell).origin.y));
    return edge - width;
}

void UIInfiniteCircleView::layoutSubviews()
{
    UIInfiniteScrollView::layoutSubviews();
    flowAllCellViews();
}

void UIInfiniteCircleView::flowAllCellViews()
{
    const CCRect visible = bounds();
    const float middle = visible.getMinX() + visible.size.width / 2;
    for (CCNode* cell : m_visibleTiledCells) {
        const CCRect real = realFrameOf(cell);
        const float distance = std::fabs((real.getMinX() + real.size.width / 2) - middle);
        // Only the cell whose frame spans the middle is raised above the others.
        if (distance < real.size.width / 2) {
            bringSubviewToFront(cell);
        }
        cell->setScale(scaleAtDistance(distance, visible.size.width));
    }
    if (m_visibleTiledCells.size() < 2) {
        return;
    }
    // The first cell goes left of the second by its own width plus the spacing; the rest follow
    // rightward from the second's x.
    float x = frameOf(m_visibleTiledCells[1]).origin.x;
    CCNode* first = m_visibleTiledCells.front();
    setFrameOrigin(first, CCPoint(x - frameOf(first).size.width - m_cellSpacing, kCellTop));
    for (std::size_t i = 1; i < m_visibleTiledCells.size(); ++i) {
        CCNode* cell = m_visibleTiledCells[i];
        setFrameOrigin(cell, CCPoint(x, kCellTop));
        x += frameOf(cell).size.width + m_cellSpacing;
    }
}
