/*
 * Pools up to kPoolLimit cell views first-in, first-out, holding a retain on each; a dequeued cell
 * comes back autoreleased, and a purge or the destructor releases every pooled one.
 */
#include "sdk/carousel/UIInfiniteReuseScrollView.h"

using namespace engine2d;

UIInfiniteReuseScrollView::~UIInfiniteReuseScrollView()
{
    purgeCellCache();
}

bool UIInfiniteReuseScrollView::initWithFrame(const CCRect& frame)
{
    return ScrollViewNode::initWithFrame(frame);
}

CCNode* UIInfiniteReuseScrollView::dequeueReusableCell()
{
    if (m_reuseablePool.empty()) {
        return nullptr;
    }
    CCNode* cell = m_reuseablePool.front();
    m_reuseablePool.erase(m_reuseablePool.begin());
    cell->autorelease();
    return cell;
}

void UIInfiniteReuseScrollView::enqueueReuseableCell(CCNode* cell)
{
    if (cell && m_reuseablePool.size() < kPoolLimit) {
        cell->retain();
        m_reuseablePool.push_back(cell);
    }
}

void UIInfiniteReuseScrollView::purgeCellCache()
{
    std::vector<CCNode*> pool;
    // Swapped out first, so the pool is already empty while the releases run.
    pool.swap(m_reuseablePool);
    for (CCNode* cell : pool) {
        cell->release();
    }
}
