// The carousel's content: every ad of the list, and the ads ready to show in
// display order.
#pragma once

#include "sdk/carousel/UIInfiniteAdCircleCellModel.h"

#include <memory>
#include <vector>

class UIInfiniteCircleViewModel {
public:
    using CellModels = std::vector<std::shared_ptr<UIInfiniteAdCircleCellModel>>;

    virtual ~UIInfiniteCircleViewModel() = default;

    const CellModels& cellModels() const { return m_cellModels; }
    virtual void setCellModels(CellModels models) { m_cellModels = std::move(models); }
    const CellModels& availableCells() const { return m_availableCells; }

protected:
    CellModels m_cellModels;
    CellModels m_availableCells;
};
