// What the game server says of one goods-shop event: the fields that offers
// on sale and items won share. Records are shared (std::shared_ptr) by the
// lists, cells and pop-ups that show them; a picture field starts empty and
// is filled by EBImageDownloader.
#pragma once

#include <json/value.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace engine2d {
class CCImage;
}

// A decoded picture, shared between the records that show it.
using EBPicture = std::shared_ptr<engine2d::CCImage>;

class EBEventDataModel {
public:
    // Event types.
    static constexpr const char* kFlashSale = "0"; // a grab
    static constexpr const char* kLottery = "1"; // a draw
    // infoType "0": infoValue is the URL of a page about the goods; any other
    // value: infoValue is a short text.
    static constexpr const char* kInfoIsPage = "0";

    virtual ~EBEventDataModel() = default;

    // True when the value is present and JSON text (numbers, nulls, arrays
    // and objects are not).
    static bool objectIsString(const Json::Value& value);

    // The server's decimal texts. An integer: an optional "-" and digits
    // that fit an int; a time: digits, optionally with a fraction, of a
    // moment before the year 10000. Anything else is no value.
    static std::optional<int> readInteger(const std::string& text);
    static std::optional<std::time_t> readTime(const std::string& text);

    std::string eventID;
    std::string imageURL;
    std::string infoType;
    std::string infoValue;
    std::string title;
    std::string eventType;
    int cost = 0;
    int remainNumber = 0;
    std::string goodsName;
    std::string detailImageURL;
    EBPicture image;
    EBPicture detailImage;
};
