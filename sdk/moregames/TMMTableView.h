// The more-games list: one row per pair of games (landscape) or per game
// (portrait), drawn only inside its own rectangle and dragged up and down.
// Rows are made for the visible part only; a row scrolled out is given the
// games of a row scrolling in.
#pragma once

#include "sdk/moregames/TMMAdObject.h"
#include "sdk/moregames/TMMPublisher.h"

#include "engine2d/base_nodes/CCNode.h"

#include <map>
#include <memory>
#include <vector>

class TMMCellItem;
class TMMTableViewCell;

using TMMAdRows = std::vector<std::vector<std::shared_ptr<TMMAdObject>>>;

class TMMTableView : public engine2d::CCNode {
public:
    // Autoreleased; the frame in the parent's points.
    static TMMTableView* create(const engine2d::CCRect& frame, bool isPad, int orientation);

    void setAds(const TMMAdRows& rows, const std::shared_ptr<TMMPublisher>& publisher);
    const TMMAdRows& rows() const { return m_rows; }
    float rowHeight() const { return m_isPad ? 162 : 75; }

    // Moves the list by a drag of dy points (upward positive), within its ends.
    void scrollBy(float dy);
    float offset() const { return m_offset; }
    // The tile under a point of the world, if any.
    TMMCellItem* itemAt(const engine2d::CCPoint& world) const;

    void visit() override;
    ~TMMTableView() override;

private:
    bool init(const engine2d::CCRect& frame, bool isPad, int orientation);
    // Puts a row cell on every visible row and takes the others away.
    void layoutRows();

    bool m_isPad = false;
    int m_orientation = 1;
    TMMAdRows m_rows;
    std::shared_ptr<TMMPublisher> m_publisher;
    float m_offset = 0;
    std::map<int, TMMTableViewCell*> m_visible; // retained
    std::vector<TMMTableViewCell*> m_reusable; // retained
};
