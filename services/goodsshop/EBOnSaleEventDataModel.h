// One offer of the on-sale list, read from a row of the server's reply. A
// row is kept only when all its 15 values are JSON text, its numbers and
// times read as such, and its signature matches.
#pragma once

#include "services/goodsshop/EBEventDataModel.h"

class EBOnSaleEventDataModel : public EBEventDataModel {
public:
    // The record, or null when the row is rejected.
    static std::shared_ptr<EBOnSaleEventDataModel> modelWithDictionary(const Json::Value& row);

    // True when sign is the signature of "eventID,cost,remainNumber".
    bool validateSign() const;

    std::time_t beginTime = 0;
    std::time_t endTime = 0;
    std::string sign;
    bool active = false;
    // Grabs or draws this player may still make; the shop lowers it after
    // each answered request.
    int actionLimit = 0;
};
