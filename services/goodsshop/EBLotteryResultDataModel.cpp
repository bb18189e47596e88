/*
 * Reads a whole grab or draw reply into a result: status "fail" gives a loss even without a
 * reason, status "ok" with every ticket text present gives a win, and any other shape gives null.
 */
#include "services/goodsshop/EBLotteryResultDataModel.h"

std::shared_ptr<EBLotteryResultDataModel> EBLotteryResultDataModel::modelWithDictionary(const Json::Value& reply)
{
    if (!reply.isObject() || !objectIsString(reply["status"])) {
        return nullptr;
    }
    const std::string status = reply["status"].asString();
    const Json::Value& info = reply["info"];
    // A loss needs nothing but the status; a non-text "info", such as a number, leaves
    // errorMessage empty rather than rejecting the reply.
    if (status == "fail") {
        auto model = std::make_shared<EBLotteryResultDataModel>();
        model->result = false;
        if (objectIsString(info)) {
            model->errorMessage = info.asString();
        }
        return model;
    }
    // Status "ok" with a text "info", or any status such as "error", is rejected here.
    if (status != "ok" || !info.isObject()) {
        return nullptr;
    }
    // The larger picture's address sits beside "info", not in it.
    const Json::Value& detail = reply["detail_imageurl"];
    // All six ticket texts and the address beside them are checked before anything is built, so a
    // win is never half filled.
    for (const char* key : { "eventid", "ticket_number", "infourl", "goods_name", "goods_description", "ticket_url" }) {
        if (!objectIsString(info[key])) {
            return nullptr;
        }
    }
    if (!objectIsString(detail)) {
        return nullptr;
    }
    auto model = std::make_shared<EBLotteryResultDataModel>();
    // image, detailImage and actionType keep their defaults here; the request sets actionType.
    model->result = true;
    model->enventID = info["eventid"].asString();
    model->ticketid = info["ticket_number"].asString();
    model->infourl = info["infourl"].asString();
    model->goodsName = info["goods_name"].asString();
    model->goodDescription = info["goods_description"].asString();
    model->ticketUrl = info["ticket_url"].asString();
    model->detailImageURL = detail.asString();
    return model;
}
