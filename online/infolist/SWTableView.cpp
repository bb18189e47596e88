/*
 * Shows many rows through a fixed-size window by moving one container node and building cells only
 * for rows inside the window. Every scroll ends in scrollViewDidScroll, whether it comes from a
 * drag, a direct offset or a frame of an animated move. That call frees cells that left the window
 * and asks the data source for rows that entered it. m_cellsUsed and m_indices record the same
 * laid-out rows, while freed cells wait, still retained, in m_cellsFreed until dequeueCell hands
 * them out. A touch that moves past kDragDistance drags, and one that never does is a tap tested
 * against the laid-out cells.
 */
#include "online/infolist/SWTableView.h"

#include "engine2d/CCDirector.h"
#include "engine2d/misc_nodes/ClippedVisit.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <cmath>

using namespace engine2d;

SWTableView* SWTableView::create(SWTableViewDataSource* dataSource, const CCSize& viewSize)
{
    auto* table = new SWTableView();
    table->init(dataSource, viewSize);
    table->autorelease();
    return table;
}

bool SWTableView::init(SWTableViewDataSource* dataSource, const CCSize& viewSize)
{
    m_dataSource = dataSource;
    setContentSize(viewSize);
    // The container starts with one reference from new and addChild adds the parent's, so
    // releasing here leaves the child list as its only owner and m_container a plain pointer.
    m_container = new CCNode();
    addChild(m_container);
    m_container->release();
    return true;
}

SWTableView::~SWTableView()
{
    for (SWTableViewCell* cell : m_cellsUsed) {
        cell->release();
    }
    for (SWTableViewCell* cell : m_cellsFreed) {
        cell->release();
    }
}

void SWTableView::freeCell(SWTableViewCell* cell)
{
    cell->reset();
    if (cell->getParent() == m_container) {
        m_container->removeChild(cell, true);
    }
    m_cellsFreed.push_back(cell);
}

void SWTableView::reloadData()
{
    // Every laid-out cell goes to the free list before both records are cleared, so the data
    // source can reuse them at once.
    for (SWTableViewCell* cell : m_cellsUsed) {
        freeCell(cell);
    }
    m_indices.clear();
    m_cellsUsed.clear();
    const unsigned count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    const CCSize cell = m_dataSource ? m_dataSource->cellSizeForTable(this) : CCSize();
    const float n = static_cast<float>(count);
    // The container spans every row along the axis: 5 rows of 320x60 in a vertical table make it
    // 320x300. The offset is left as it was here.
    m_container->setContentSize(
        m_direction == Direction::Vertical ? CCSize(cell.width, cell.height * n) : CCSize(cell.width * n, cell.height));
    if (count > 0) {
        scrollViewDidScroll();
    }
}

SWTableViewCell* SWTableView::dequeueCell()
{
    if (m_cellsFreed.empty()) {
        return nullptr;
    }
    SWTableViewCell* cell = m_cellsFreed.back();
    m_cellsFreed.pop_back();
    // The free list's reference passes to the autorelease pool, so whoever keeps the cell must
    // retain it, as scrollViewDidScroll does.
    cell->autorelease();
    return cell;
}

SWTableViewCell* SWTableView::cellAtIndex(unsigned idx) const
{
    for (SWTableViewCell* cell : m_cellsUsed) {
        if (cell->getIdx() == idx) {
            return cell;
        }
    }
    return nullptr;
}

CCSize SWTableView::containerSize() const { return m_container->getContentSize(); }

CCPoint SWTableView::getContentOffset() const { return m_container->getPosition(); }

CCPoint SWTableView::minContainerOffset() const
{
    const CCSize& view = getContentSize();
    const CCSize& content = m_container->getContentSize();
    return CCPoint(view.width - content.width * m_container->getScaleX(),
        view.height - content.height * m_container->getScaleY());
}

void SWTableView::setContentOffset(const CCPoint& offset, bool animated)
{
    if (animated) {
        m_animating = true;
        m_animationTime = 0;
        m_animationFrom = getContentOffset();
        m_animationTo = offset;
        return;
    }
    m_animating = false;
    // A container smaller than the view stays at its minimum offset, its
    // first row at the top.
    const CCPoint low = minContainerOffset();
    // Each axis is clamped to [low, 0] with min before max, so when low is above 0 the result is
    // low.
    m_container->setPosition(std::max(low.x, std::min(0.0f, offset.x)), std::max(low.y, std::min(0.0f, offset.y)));
    scrollViewDidScroll();
}

void SWTableView::update(float dt)
{
    if (!m_animating) {
        return;
    }
    m_animationTime += dt;
    // The move is linear in time: at 60 frames a second it takes about 21 frames, and the last
    // frame, with t at 1, lands exactly on the target.
    const float t = std::min(1.0f, m_animationTime / kAnimationSeconds);
    m_container->setPosition(m_animationFrom.x + (m_animationTo.x - m_animationFrom.x) * t,
        m_animationFrom.y + (m_animationTo.y - m_animationFrom.y) * t);
    m_animating = t < 1.0f;
    scrollViewDidScroll();
}

CCPoint SWTableView::cellOrigin(unsigned idx, const CCSize& cellSize) const
{
    const float at = static_cast<float>(idx);
    if (m_direction == Direction::Horizontal) {
        return CCPoint(cellSize.width * at, 0);
    }
    // Row 0 is at the top. With a 300-high container and 60-high rows, row 0 starts at y 240 and
    // row 4 at y 0.
    return CCPoint(0, m_container->getContentSize().height - cellSize.height * (at + 1));
}

void SWTableView::scrollViewDidScroll()
{
    const unsigned count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    const CCSize cellSize = m_dataSource ? m_dataSource->cellSizeForTable(this) : CCSize();
    const bool vertical = m_direction == Direction::Vertical;
    const float extent = vertical ? cellSize.height : cellSize.width;
    if (count == 0 || !(extent > 0)) {
        return;
    }
    // The part of the container inside the view, along the table's axis,
    // measured from the first row's edge.
    const CCPoint offset = getContentOffset();
    const float scale = vertical ? m_container->getScaleY() : m_container->getScaleX();
    float from = 0;
    float to = 0;
    if (vertical) {
        const float top = m_container->getContentSize().height;
        // from and to are distances down from the container's top, in container points. Example:
        // container 300 high, view 200, offset y -100 and scale 1 give from 0 and to 200.
        from = top - (getContentSize().height - offset.y) / scale;
        to = top + offset.y / scale;
    } else {
        from = -offset.x / scale;
        to = (getContentSize().width - offset.x) / scale;
    }
    const float last = static_cast<float>(count - 1);
    // Continuing the example with 60-high rows, first is floor(0/60)=0 and end is
    // ceil(200/60)-1=3, so rows 0 to 3 are laid out. At offset 0, from 100 and to 300 give rows 1
    // to 4.
    const unsigned first = static_cast<unsigned>(std::clamp(std::floor(from / extent), 0.0f, last));
    const unsigned end = static_cast<unsigned>(std::clamp(std::ceil(to / extent) - 1, 0.0f, last));

    for (auto it = m_cellsUsed.begin(); it != m_cellsUsed.end();) {
        SWTableViewCell* cell = *it;
        // A cell outside [first, end] leaves both records before it is freed, keeping them in
        // step.
        if (cell->getIdx() < first || cell->getIdx() > end) {
            m_indices.erase(cell->getIdx());
            it = m_cellsUsed.erase(it);
            freeCell(cell);
        } else {
            ++it;
        }
    }
    for (unsigned idx = first; idx <= end; ++idx) {
        if (m_indices.count(idx)) {
            continue;
        }
        SWTableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
        if (!cell) {
            continue;
        }
        cell->setIdx(idx);
        // With the anchor at the corner, the position is the cell's bottom-left, which the hit
        // test in ccTouchEnded relies on.
        cell->setAnchorPoint(CCPoint(0, 0));
        cell->setPosition(cellOrigin(idx, cellSize));
        if (cell->getParent() != m_container) {
            m_container->addChild(cell);
        }
        cell->retain();
        m_cellsUsed.push_back(cell);
        m_indices.insert(idx);
    }
}

void SWTableView::visit()
{
    visitWithinBounds(*this, [this] { CCNode::visit(); });
}

void SWTableView::onEnter()
{
    CCNode::onEnter();
    scheduleUpdateWithPriority(0);
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Swallowing is on, so a touch claimed in ccTouchBegan is not passed to lower-priority
        // handlers. The flag lets onExit remove only a registration that was made.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
        m_touchRegistered = true;
    }
}

void SWTableView::onExit()
{
    if (m_touchRegistered) {
        if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
            dispatcher->removeDelegate(this);
        }
        m_touchRegistered = false;
    }
    // ccTouchBegan refuses every touch while m_tracking is set, so a touch cut short by leaving
    // must not leave it on.
    m_tracking = false;
    m_dragging = false;
    unscheduleUpdate();
    CCNode::onExit();
}

bool SWTableView::ccTouchBegan(CCTouch* touch, void*)
{
    if (m_tracking || !isVisible()) {
        return false;
    }
    const CCPoint at = convertTouchToNodeSpace(touch);
    const CCSize& view = getContentSize();
    if (at.x < 0 || at.y < 0 || at.x > view.width || at.y > view.height) {
        return false;
    }
    m_tracking = true;
    m_touchStart = at;
    m_lastTouch = at;
    return true;
}

void SWTableView::ccTouchMoved(CCTouch* touch, void*)
{
    const CCPoint at = convertTouchToNodeSpace(touch);
    if (!m_dragging) {
        if (std::hypot(at.x - m_touchStart.x, at.y - m_touchStart.y) < kDragDistance) {
            return;
        }
        m_dragging = true;
        // The finger takes over from a move under way.
        m_animating = false;
    }
    const CCPoint offset = getContentOffset();
    // The container follows the movement since the last event, on the table's axis only. On the
    // first drag move m_lastTouch is still the start, so a touch going from y 100 to 107 moves the
    // content 7 points at once.
    const CCPoint travel(at.x - m_lastTouch.x, at.y - m_lastTouch.y);
    m_lastTouch = at;
    setContentOffset(m_direction == Direction::Vertical ? CCPoint(offset.x, offset.y + travel.y)
                                                        : CCPoint(offset.x + travel.x, offset.y),
        false);
}

void SWTableView::ccTouchEnded(CCTouch* touch, void*)
{
    m_tracking = false;
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    if (!m_delegate) {
        return;
    }
    // A cell's left and bottom edges count as inside and its right and top edges as outside, so a
    // point on a shared edge hits one cell.
    const CCPoint at = m_container->convertTouchToNodeSpace(touch);
    for (SWTableViewCell* cell : m_cellsUsed) {
        const CCPoint& origin = cell->getPosition();
        const CCSize& size = cell->getContentSize();
        if (at.x >= origin.x && at.x < origin.x + size.width && at.y >= origin.y && at.y < origin.y + size.height) {
            m_delegate->tableCellTouched(this, cell);
            return;
        }
    }
}

void SWTableView::ccTouchCancelled(CCTouch*, void*)
{
    m_tracking = false;
    m_dragging = false;
}
