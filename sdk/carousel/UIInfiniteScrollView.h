// A horizontal strip that never ends: cell views from a data source are
// tiled across the visible area, the cells that leave it go back to the
// pool, and the content (1000 frame widths wide) is moved back to its middle
// when the offset has wandered more than a frame width from there.
#pragma once

#include "sdk/carousel/UIInfiniteReuseScrollView.h"

#include <vector>

class UIInfiniteScrollView;

class UIInfiniteScrollViewModel {
public:
    virtual engine2d::CCNode* firstCellViewOfAllforScrollView(UIInfiniteScrollView* view) = 0;
    virtual engine2d::CCNode* cellViewRightBesidesCellView(engine2d::CCNode* cell, UIInfiniteScrollView* view) = 0;
    virtual engine2d::CCNode* cellViewLeftBesidesCellView(engine2d::CCNode* cell, UIInfiniteScrollView* view) = 0;
    virtual float heightOfHighestView() = 0;
    virtual float widthOfCellView(engine2d::CCNode* cell) = 0;

protected:
    ~UIInfiniteScrollViewModel() = default;
};

class UIInfiniteScrollViewDelegate {
public:
    virtual void scrollViewDidScroll(UIInfiniteScrollView* view) = 0;
    virtual void scrollViewDidEndDecelerating(UIInfiniteScrollView* view) = 0;
    virtual void scrollViewWillBeginDragging(UIInfiniteScrollView* view) = 0;
    virtual void scrollViewDidEndDragging(UIInfiniteScrollView* view, bool willDecelerate) = 0;

protected:
    ~UIInfiniteScrollViewDelegate() = default;
};

class UIInfiniteScrollView : public UIInfiniteReuseScrollView {
public:
    static constexpr float kContentWidths = 1000.0f;

    bool initWithFrame(const engine2d::CCRect& frame);
    bool initWithFrame(
        const engine2d::CCRect& frame, UIInfiniteScrollViewModel* model, UIInfiniteScrollViewDelegate* delegate);

    // Empties the pool and the strip; the next layout tiles anew.
    void reloadData();
    void recenterIfNecessary();
    virtual void tileCellsFromMinX(float minX, float maxX);
    virtual float placeNewCellOnRight(engine2d::CCNode* cell, float edge);
    virtual float placeNewCellOnLeft(engine2d::CCNode* cell, float edge);

    void enqueueReuseableCell(engine2d::CCNode* cell) override;
    void layoutSubviews() override;

    // Left to right; the content node holds them.
    const std::vector<engine2d::CCNode*>& visibleTiledCells() const { return m_visibleTiledCells; }
    UIInfiniteScrollViewModel* model() const { return m_model; }
    void setModel(UIInfiniteScrollViewModel* model) { m_model = model; }
    UIInfiniteScrollViewDelegate* infiniteScrollDelegate() const { return m_infiniteScrollDelegate; }
    void setInfiniteScrollDelegate(UIInfiniteScrollViewDelegate* delegate) { m_infiniteScrollDelegate = delegate; }

    void scrollViewDidScroll() override;
    void scrollViewWillBeginDragging() override;
    void scrollViewDidEndDragging(bool willDecelerate) override;
    void scrollViewDidEndDecelerating() override;
    // A tap on the status bar never moves the strip.
    bool scrollViewShouldScrollToTop() const { return false; }

protected:
    // The edges the tiling measures.
    virtual engine2d::CCRect tilingFrameOf(engine2d::CCNode* cell) { return frameOf(cell); }

    std::vector<engine2d::CCNode*> m_visibleTiledCells;

private:
    UIInfiniteScrollViewModel* m_model = nullptr;
    UIInfiniteScrollViewDelegate* m_infiniteScrollDelegate = nullptr;
};
