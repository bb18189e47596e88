// Lets engine-side code hold an info-list row: an engine object keeping one
// row, shared with the rows' other holders.
#pragma once

#include "online/infolist/SWSpriteLabelCellDataModel.h"

#include "engine2d/cocoa/CCObject.h"

#include <memory>

class SWSpriteLabelCellDataModelCPP : public engine2d::CCObject {
public:
    // Autoreleased.
    static SWSpriteLabelCellDataModelCPP* create(std::shared_ptr<SWSpriteLabelCellDataModel> model);

    virtual const std::shared_ptr<SWSpriteLabelCellDataModel>& getCellDataModel() const { return m_model; }
    virtual void setCellDataModel(std::shared_ptr<SWSpriteLabelCellDataModel> model) { m_model = std::move(model); }

private:
    std::shared_ptr<SWSpriteLabelCellDataModel> m_model;
};
