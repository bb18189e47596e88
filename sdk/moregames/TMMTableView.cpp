/*
 * A scrollable list node that keeps m_offset as the distance scrolled down from the top and maps
 * it to a range of visible row indices. layoutRows moves the cells of rows that left the range
 * into a retained reuse pool, fills new rows from the pool or with fresh cells, and positions
 * every visible cell. setAds and scrollBy both end in layoutRows. Hits are found by asking the
 * visible cells' tiles, and drawing is clipped to the node's bounds.
 */
#include "sdk/moregames/TMMTableView.h"

#include "sdk/moregames/TMMCellItem.h"
#include "sdk/moregames/TMMTableViewCell.h"

#include "engine2d/misc_nodes/ClippedVisit.h"

#include <algorithm>
#include <cmath>

using namespace engine2d;

TMMTableView* TMMTableView::create(const CCRect& frame, bool isPad, int orientation)
{
    auto* view = new TMMTableView();
    view->init(frame, isPad, orientation);
    view->autorelease();
    return view;
}

bool TMMTableView::init(const CCRect& frame, bool isPad, int orientation)
{
    m_isPad = isPad;
    m_orientation = orientation;
    setPosition(frame.origin);
    setContentSize(frame.size);
    return true;
}

TMMTableView::~TMMTableView()
{
    // Both containers hold a retain taken in layoutRows, which is released here.
    for (auto& [row, cell] : m_visible) {
        cell->release();
    }
    for (TMMTableViewCell* cell : m_reusable) {
        cell->release();
    }
}

void TMMTableView::setAds(const TMMAdRows& rows, const std::shared_ptr<TMMPublisher>& publisher)
{
    m_rows = rows;
    m_publisher = publisher;
    m_offset = 0;
    // New games reset the list to the top, and every visible cell goes back to the pool so
    // layoutRows refills each row.
    for (auto& [row, cell] : m_visible) {
        cell->removeFromParentAndCleanup(true);
        m_reusable.push_back(cell);
    }
    m_visible.clear();
    layoutRows();
}

void TMMTableView::scrollBy(float dy)
{
    const float content = rowHeight() * static_cast<float>(m_rows.size());
    // The largest offset puts the last row at the bottom edge; a short list cannot scroll at all.
    // For example, 3 phone rows of 75 in a 300-high view give content 225 and a largest offset of
    // 0.
    const float most = std::max(0.0f, content - getContentSize().height);
    m_offset = std::clamp(m_offset + dy, 0.0f, most);
    layoutRows();
}

void TMMTableView::layoutRows()
{
    const float height = getContentSize().height;
    const float row = rowHeight();
    const int count = static_cast<int>(m_rows.size());
    // Example: phone rows of 75, offset 100 and height 300 give first 1 and last floor(400/75) =
    // 5, capped at count - 1.
    const int first = static_cast<int>(std::floor(m_offset / row));
    const int last = std::min(count - 1, static_cast<int>(std::floor((m_offset + height) / row)));
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeFromParentAndCleanup(true);
            m_reusable.push_back(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    // first is raised to zero here; with no rows last is -1, so the loop does not run.
    for (int i = std::max(first, 0); i <= last; ++i) {
        TMMTableViewCell* cell = nullptr;
        if (auto found = m_visible.find(i); found != m_visible.end()) {
            cell = found->second;
        } else {
            if (!m_reusable.empty()) {
                cell = m_reusable.back();
                m_reusable.pop_back();
            } else {
                // A fresh cell is retained so that it outlives its autorelease while it sits in
                // m_visible or m_reusable.
                cell = TMMTableViewCell::create(m_isPad, m_orientation);
                cell->retain();
            }
            const auto& ads = m_rows[static_cast<std::size_t>(i)];
            // A row with one game gets an empty right slot.
            cell->setAdObjects(ads.empty() ? nullptr : ads[0], ads.size() > 1 ? ads[1] : nullptr, m_publisher);
            addChild(cell);
            m_visible[i] = cell;
        }
        // Row i's top lies i rows below the list's top, moved up by the offset.
        cell->setPosition(CCPoint(0, height - row * static_cast<float>(i + 1) + m_offset));
    }
}

TMMCellItem* TMMTableView::itemAt(const CCPoint& world) const
{
    const CCPoint local = const_cast<TMMTableView*>(this)->convertToNodeSpace(world);
    // Points outside the node's own rectangle are refused before any tile is asked, since tiles of
    // partly scrolled rows can lie beyond the clipped area.
    if (local.x < 0 || local.y < 0 || local.x > getContentSize().width || local.y > getContentSize().height) {
        return nullptr;
    }
    for (const auto& [row, cell] : m_visible) {
        for (TMMCellItem* item : { cell->leftItem(), cell->rightItem() }) {
            // Each tile tests the world point itself.
            if (item && item->buttonContains(world)) {
                return item;
            }
        }
    }
    return nullptr;
}

void TMMTableView::visit()
{
    // Rows scrolled past the ends are cut at the list's edges.
    visitWithinBounds(*this, [this] { CCNode::visit(); });
}
