/*
 * Turns one history row into a record: all 14 keys must hold JSON text, then "gottime" and
 * "castcion" must read as a time and an integer, or the row is rejected with null. The row is
 * fully checked before a record is made, so a rejected row allocates nothing.
 */
#include "services/goodsshop/EBHistoryEventDataModel.h"

#include <array>

namespace {

// Case matters: "Infotype" and "Infovalue" start with a capital, unlike every other key.
constexpr std::array<const char*, 14> kItemKeys = { "id", "imageurl", "Infotype", "Infovalue", "title", "gottime",
    "castcion", "eventtype", "ticket_number", "infourl", "goods_name", "goods_description", "ticket_url",
    "detail_imageurl" };

} // namespace

std::shared_ptr<EBHistoryEventDataModel> EBHistoryEventDataModel::modelWithDictionary(const Json::Value& row)
{
    if (!row.isObject()) {
        return nullptr;
    }
    for (const char* key : kItemKeys) {
        if (!objectIsString(row[key])) {
            return nullptr;
        }
    }
    // Each key is known to be text by now, so asString returns the value as sent.
    auto text = [&row](const char* key) { return row[key].asString(); };
    const std::optional<std::time_t> got = readTime(text("gottime"));
    const std::optional<int> cost = readInteger(text("castcion"));
    // A "castcion" of "12.5" or a "gottime" of "-1" rejects the whole row.
    if (!got || !cost) {
        return nullptr;
    }
    auto model = std::make_shared<EBHistoryEventDataModel>();
    model->eventID = text("id");
    model->imageURL = text("imageurl");
    model->infoType = text("Infotype");
    model->infoValue = text("Infovalue");
    model->title = text("title");
    model->gotTime = *got;
    model->cost = *cost;
    model->eventType = text("eventtype");
    model->ticketid = text("ticket_number");
    model->infourl = text("infourl");
    model->goodsName = text("goods_name");
    model->goodDescription = text("goods_description");
    model->ticketUrl = text("ticket_url");
    model->detailImageURL = text("detail_imageurl");
    return model;
}
