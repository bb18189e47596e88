// One item the player won in the last seven days, read from a row of the
// history reply. A row is kept only when all its 14 values are JSON text and
// its numbers and time read as such. History rows carry no signature.
#pragma once

#include "services/goodsshop/EBEventDataModel.h"

class EBHistoryEventDataModel : public EBEventDataModel {
public:
    // The record, or null when the row is rejected.
    static std::shared_ptr<EBHistoryEventDataModel> modelWithDictionary(const Json::Value& row);

    std::time_t gotTime = 0;
    std::string ticketid;
    std::string infourl;
    std::string goodDescription;
    std::string ticketUrl;
};
