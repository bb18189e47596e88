// A row of the more-games list: its background and separators, and one tile
// (portrait) or two side by side (landscape), made afresh whenever the row
// is given its games.
#pragma once

#include "sdk/moregames/TMMAdObject.h"
#include "sdk/moregames/TMMPublisher.h"

#include "engine2d/base_nodes/CCNode.h"

#include <memory>

class TMMCellItem;

class TMMTableViewCell : public engine2d::CCNode {
public:
    // Autoreleased.
    static TMMTableViewCell* create(bool isPad, int orientation);

    // Either game may be missing.
    void setAdObjects(const std::shared_ptr<TMMAdObject>& left, const std::shared_ptr<TMMAdObject>& right,
        const std::shared_ptr<TMMPublisher>& publisher);

    TMMCellItem* leftItem() const { return m_leftItem; }
    TMMCellItem* rightItem() const { return m_rightItem; }

private:
    bool init(bool isPad, int orientation);
    TMMCellItem* placeItem(const std::shared_ptr<TMMAdObject>& ad, const std::shared_ptr<TMMPublisher>& publisher,
        float xFraction);

    bool m_isPad = false;
    int m_orientation = 1;
    TMMCellItem* m_leftItem = nullptr;
    TMMCellItem* m_rightItem = nullptr;
};
