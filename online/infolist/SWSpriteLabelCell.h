// The info list's row as drawn: a dark panel with the row's picture on the
// left, and its title over its summary in the row's colours on the right.
#pragma once

#include "online/infolist/SWSpriteLabelCellDataModel.h"
#include "online/infolist/SWTableViewCell.h"

#include <memory>

class SWSpriteLabelCell : public SWTableViewCell {
public:
    // Autoreleased.
    static SWSpriteLabelCell* create(const engine2d::CCSize& size);

    // Draws the row (null: an empty panel).
    void setRow(std::shared_ptr<SWSpriteLabelCellDataModel> row);
    const std::shared_ptr<SWSpriteLabelCellDataModel>& row() const { return m_row; }

    void reset() override;

private:
    std::shared_ptr<SWSpriteLabelCellDataModel> m_row;
};
