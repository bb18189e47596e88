// The answer to one grab or draw: a win with its ticket, or a loss with the
// server's reason. Also built from an item won to show its ticket again.
#pragma once

#include "services/goodsshop/EBEventDataModel.h"

class EBLotteryResultDataModel {
public:
    static bool objectIsString(const Json::Value& value) { return EBEventDataModel::objectIsString(value); }

    // From the whole reply: "status" "ok" with the ticket's six texts in
    // "info" and "detail_imageurl" beside them, a win; "fail", a loss (a
    // text "info" its reason). Anything else is rejected (null).
    static std::shared_ptr<EBLotteryResultDataModel> modelWithDictionary(const Json::Value& reply);

    // Action types.
    static constexpr int kDraw = 0;
    static constexpr int kGrab = 1;

    std::string enventID;
    bool result = false;
    std::string ticketid;
    std::string ticketUrl;
    std::string infourl;
    std::string errorMessage;
    std::string goodsName;
    std::string goodDescription;
    EBPicture image;
    std::string detailImageURL;
    EBPicture detailImage;
    int actionType = kDraw;
};
