/*
 * Builds one on-sale offer from a JSON row of the server's reply, or null when the row is refused.
 * The row is refused unless it is an object, each key in kOfferKeys passes objectIsString, both
 * times and all three counts parse, and the cost is not negative. modelWithDictionary fills every
 * field before it calls validateSign, because the signature is checked against the parsed cost and
 * remainNumber rather than their raw text.
 */
#include "services/goodsshop/EBOnSaleEventDataModel.h"

#include "services/FRSign.h"

#include <array>

namespace {

constexpr std::array<const char*, 15> kOfferKeys = { "eventid", "imageurl", "Infotype", "Infovalue", "title",
    "begintime", "endtime", "castcion", "eventtype", "remainnum", "active", "goods_name", "sign",
    "detail_imageurl", "action_limit" };

} // namespace

std::shared_ptr<EBOnSaleEventDataModel> EBOnSaleEventDataModel::modelWithDictionary(const Json::Value& row)
{
    if (!row.isObject()) {
        return nullptr;
    }
    // Every listed key is checked before any is read, so a single value that objectIsString
    // refuses rejects the whole row.
    for (const char* key : kOfferKeys) {
        if (!objectIsString(row[key])) {
            return nullptr;
        }
    }
    auto text = [&row](const char* key) { return row[key].asString(); };
    const std::optional<std::time_t> begin = readTime(text("begintime"));
    const std::optional<std::time_t> end = readTime(text("endtime"));
    const std::optional<int> cost = readInteger(text("castcion"));
    const std::optional<int> remain = readInteger(text("remainnum"));
    const std::optional<int> limit = readInteger(text("action_limit"));
    // A negative cost would pay the player for a grab.
    if (!begin || !end || !cost || *cost < 0 || !remain || !limit) {
        return nullptr;
    }
    auto model = std::make_shared<EBOnSaleEventDataModel>();
    model->eventID = text("eventid");
    model->imageURL = text("imageurl");
    model->infoType = text("Infotype");
    model->infoValue = text("Infovalue");
    model->title = text("title");
    model->eventType = text("eventtype");
    model->goodsName = text("goods_name");
    model->sign = text("sign");
    model->detailImageURL = text("detail_imageurl");
    model->beginTime = *begin;
    model->endTime = *end;
    model->cost = *cost;
    model->remainNumber = *remain;
    model->actionLimit = *limit;
    // Only the exact text "1" sets active; "0", "true" or any other text leaves it false.
    model->active = text("active") == "1";
    // Runs last because it needs eventID, cost and remainNumber already filled in.
    if (!model->validateSign()) {
        return nullptr;
    }
    return model;
}

bool EBOnSaleEventDataModel::validateSign() const
{
    // For example, eventID "e7", cost 30 and remainNumber 4 give the signed text "e7,30,4".
    const std::string signedText = eventID + "," + std::to_string(cost) + "," + std::to_string(remainNumber);
    // The signature is compared as decimal text, so a stored sign that differs only by leading
    // zeros or a plus sign does not match.
    return std::to_string(static_cast<long>(FRSign::sign(signedText))) == sign;
}
