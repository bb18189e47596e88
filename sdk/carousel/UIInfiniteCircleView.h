// The carousel's look over the endless strip: cells near the middle at full
// size, smaller along a circular arc farther out (down to 0.618 at a quarter
// of the width from the middle), laid in a row cellSpacing apart with their
// tops kCellTop below the strip's top. Nothing is clipped at the edges.
#pragma once

#include "sdk/carousel/UIInfiniteScrollView.h"

class UIInfiniteCircleView : public UIInfiniteScrollView {
public:
    static constexpr float kMinScale = 0.618f;
    static constexpr float kCellTop = 20.0f;

    bool initWithFrame(
        const engine2d::CCRect& frame, UIInfiniteScrollViewModel* model, UIInfiniteScrollViewDelegate* delegate);

    // The scale of a cell whose centre is distance points from the middle
    // of a strip width points wide.
    static float scaleAtDistance(float distance, float width);

    float cellSpacing() const { return m_cellSpacing; }
    void setCellSpacing(float spacing) { m_cellSpacing = spacing; }

    float placeNewCellOnRight(engine2d::CCNode* cell, float edge) override;
    float placeNewCellOnLeft(engine2d::CCNode* cell, float edge) override;
    void layoutSubviews() override;
    void flowAllCellViews();

protected:
    engine2d::CCRect tilingFrameOf(engine2d::CCNode* cell) override { return realFrameOf(cell); }

private:
    float m_cellSpacing = 0;
};
