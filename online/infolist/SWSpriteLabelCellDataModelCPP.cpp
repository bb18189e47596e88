/*
 * Wraps one shared info-list row in an autoreleased engine object so engine arrays can hold it.
 */
#include "online/infolist/SWSpriteLabelCellDataModelCPP.h"

SWSpriteLabelCellDataModelCPP* SWSpriteLabelCellDataModelCPP::create(std::shared_ptr<SWSpriteLabelCellDataModel> model)
{
    auto* holder = new SWSpriteLabelCellDataModelCPP();
    holder->setCellDataModel(std::move(model));
    holder->autorelease();
    return holder;
}
