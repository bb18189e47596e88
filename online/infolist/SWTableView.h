// The info list's table: a window of viewSize onto a container of one cell
// per row, stacked from the top (vertical) or from the left (horizontal).
// The container sits at the content offset, which runs from the minimum
// offset (the view size minus the scaled container) to 0; at the minimum
// offset a vertical table shows its first rows.
//
// Cells are made by the data source for the visible rows only, and cells
// scrolled out are kept for dequeueCell. A scroll (a drag, a set offset, each
// frame of an animated move) lays the visible cells out; drawing is left to
// the frame loop, so touch handling never draws. Drawing is cut at the view's
// edges. A finger dragged along the table scrolls it; a tap tells the
// delegate which cell it hit.
#pragma once

#include "online/infolist/SWTableViewCell.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"

#include <set>
#include <vector>

class SWTableView;

class SWTableViewDataSource {
public:
    virtual engine2d::CCSize cellSizeForTable(SWTableView* table) = 0;
    // A cell for the row, made or taken from dequeueCell; autoreleased.
    virtual SWTableViewCell* tableCellAtIndex(SWTableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(SWTableView* table) = 0;

protected:
    ~SWTableViewDataSource() = default;
};

class SWTableViewDelegate {
public:
    virtual void tableCellTouched(SWTableView* table, SWTableViewCell* cell) = 0;

protected:
    ~SWTableViewDelegate() = default;
};

class SWTableView : public engine2d::CCNode, public engine2d::CCTargetedTouchDelegate {
public:
    enum class Direction { Vertical, Horizontal };

    static constexpr float kAnimationSeconds = 0.35f;
    // Ahead of the scene's menus (-128).
    static constexpr int kTouchPriority = -150;
    // A finger that moves this far (points) drags; less is a tap.
    static constexpr float kDragDistance = 6.0f;

    // Autoreleased; the data source is not owned.
    static SWTableView* create(SWTableViewDataSource* dataSource, const engine2d::CCSize& viewSize);

    void setDataSource(SWTableViewDataSource* dataSource) { m_dataSource = dataSource; }
    // Not owned.
    void setDelegate(SWTableViewDelegate* delegate) { m_delegate = delegate; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    // Asks the data source again: every cell goes to the free list, the
    // container takes the rows' size, and the visible cells are laid out.
    void reloadData();
    // A cell kept for reuse, autoreleased; null when there is none.
    SWTableViewCell* dequeueCell();
    // The cell showing the row, when it is laid out.
    SWTableViewCell* cellAtIndex(unsigned idx) const;
    const std::vector<SWTableViewCell*>& cellsInUse() const { return m_cellsUsed; }

    engine2d::CCPoint getContentOffset() const;
    // Animated: the container moves there over kAnimationSeconds, reporting
    // a scroll every frame until a finger drags the table. Not animated: the
    // offset is clamped between the minimum offset and 0 and taken at once.
    void setContentOffset(const engine2d::CCPoint& offset, bool animated);
    engine2d::CCPoint minContainerOffset() const;
    void moveToMinOffset() { setContentOffset(minContainerOffset(), true); }
    bool isAnimating() const { return m_animating; }
    bool isDragging() const { return m_dragging; }
    // The container's size: every row.
    engine2d::CCSize containerSize() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void ccTouchCancelled(engine2d::CCTouch* touch, void* event) override;

    ~SWTableView() override;

private:
    SWTableView() = default;
    bool init(SWTableViewDataSource* dataSource, const engine2d::CCSize& viewSize);
    // Takes cells of rows scrolled out away and lays the visible rows out.
    void scrollViewDidScroll();
    engine2d::CCPoint cellOrigin(unsigned idx, const engine2d::CCSize& cellSize) const;
    void freeCell(SWTableViewCell* cell);

    SWTableViewDataSource* m_dataSource = nullptr;
    SWTableViewDelegate* m_delegate = nullptr;
    Direction m_direction = Direction::Vertical;
    engine2d::CCNode* m_container = nullptr; // a child
    std::vector<SWTableViewCell*> m_cellsUsed; // retained
    std::vector<SWTableViewCell*> m_cellsFreed; // retained
    std::set<unsigned> m_indices;
    bool m_animating = false;
    float m_animationTime = 0;
    engine2d::CCPoint m_animationFrom;
    engine2d::CCPoint m_animationTo;
    bool m_touchRegistered = false;
    bool m_tracking = false;
    bool m_dragging = false;
    engine2d::CCPoint m_touchStart;
    engine2d::CCPoint m_lastTouch;
};
