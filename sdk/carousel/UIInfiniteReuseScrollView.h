// A scroll view that keeps up to kPoolLimit cell views given back to it, for
// its data source to use again.
#pragma once

#include "sdk/carousel/ScrollViewNode.h"

#include <vector>

class UIInfiniteReuseScrollView : public ScrollViewNode {
public:
    static constexpr std::size_t kPoolLimit = 5;

    bool initWithFrame(const engine2d::CCRect& frame);

    // The pool's first cell (autoreleased), or null when the pool is empty.
    engine2d::CCNode* dequeueReusableCell();
    // Kept when the pool has room, else dropped.
    virtual void enqueueReuseableCell(engine2d::CCNode* cell);
    void purgeCellCache();
    // What a memory warning does here.
    void didReceiveMemoryWarning() { purgeCellCache(); }
    std::size_t pooledCellCount() const { return m_reuseablePool.size(); }

protected:
    ~UIInfiniteReuseScrollView() override;

private:
    std::vector<engine2d::CCNode*> m_reuseablePool; // retained
};
