/*
 * Builds an info-list row from one JSON object of the server's reply and tracks the download of
 * its picture. The constructor reads each field defensively, registers with its own
 * PieceDataLoader and then calls loadData. The loader's local-file answer reaches
 * loaderDataExistAtLocal, which records the path and notifies the model's observers once.
 */
#include "online/infolist/SWSpriteLabelCellDataModel.h"

#include "services/goodsshop/EBEventDataModel.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/NetworkStatus.h"

#include <cmath>
#include <limits>

using engine2d::ccColor3B;

namespace {

// The text of a key, cut to the row's bound on a character boundary.
std::string infoRowText(const Json::Value& row, const char* key)
{
    const Json::Value& value = row[key];
    if (!value.isString()) {
        return {};
    }
    std::string text = value.asString();
    if (text.size() > SWSpriteLabelCellDataModel::kMaxTextBytes) {
        std::size_t end = SWSpriteLabelCellDataModel::kMaxTextBytes;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a multibyte character at the
        // cut is dropped whole: if bytes 2047 and 2048 are the second and third bytes of a
        // character that begins at 2046, the text ends at 2046.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text.resize(end);
    }
    return text;
}

// "Red", "Green" and "Blue", each kept to its low 8 bits.
ccColor3B infoRowColour(const Json::Value& row, const char* key)
{
    const Json::Value& colour = row[key];
    if (!colour.isObject()) {
        return { 0, 0, 0 };
    }
    auto byte = [&](const char* part) {
        // Negative values wrap through unsigned, so -1 gives 255, and 300 gives 44.
        return static_cast<GLubyte>(static_cast<unsigned>(SWSpriteLabelCellDataModel::integerOf(colour[part])) & 0xFFu);
    };
    return { byte("Red"), byte("Green"), byte("Blue") };
}

} // namespace

int SWSpriteLabelCellDataModel::integerOf(const Json::Value& value)
{
    if (value.isString()) {
        return EBEventDataModel::readInteger(value.asString()).value_or(0);
    }
    // Bools, nulls and other non-numbers give 0.
    if (value.isBool() || !value.isNumeric()) {
        return 0;
    }
    if (value.isInt()) {
        return value.asInt();
    }
    // Other numbers are truncated toward zero and range-checked: 3.9 gives 3 and 1e10 gives 0. The
    // negated test also turns NaN into 0.
    const double number = std::trunc(value.asDouble());
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) {
        return 0;
    }
    return static_cast<int>(number);
}

SWSpriteLabelCellDataModel::SWSpriteLabelCellDataModel(const Json::Value& dictionary)
{
    // A reply that is not an object is read as an empty object, so every field takes its empty or
    // 0 value.
    const Json::Value row = dictionary.isObject() ? dictionary : Json::Value(Json::objectValue);
    m_cellType = integerOf(row["cellType"]);
    m_imageLoader = std::make_unique<PieceDataLoader>(infoRowText(row, "imageURL"));
    // The model registers before loadData runs, so an answer that checkDataExistAtLocal gives
    // inside it reaches this model.
    m_imageLoader->addObserver(this);
    m_title = infoRowText(row, "title");
    m_summary = infoRowText(row, "summary");
    m_adID = infoRowText(row, "adID");
    m_touchAction = infoRowText(row, "touchAction");
    m_actionParameter = infoRowText(row, "actionParameter");
    m_urlValue = m_actionParameter;
    m_sortIndex = integerOf(row["sortIndex"]);
    m_titleColor = infoRowColour(row, "titleColor");
    m_messageColor = infoRowColour(row, "messageColor");
    loadData();
}

// Unregisters so the loader keeps no pointer to the destroyed model.
SWSpriteLabelCellDataModel::~SWSpriteLabelCellDataModel() { m_imageLoader->removeObserver(this); }

engine2d::CCSize SWSpriteLabelCellDataModel::getCellSize()
{
    return engine2d::isPad() ? engine2d::CCSize(328, 90) : engine2d::CCSize(250, 70);
}

void SWSpriteLabelCellDataModel::loadData()
{
    // A row without a picture never shows.
    if (m_dataReady || m_imageLoader->targetURL().empty()) {
        return;
    }
    // A cached picture answers through loaderDataExistAtLocal.
    if (m_imageLoader->checkDataExistAtLocal()) {
        return;
    }
    // On any other connection nothing is fetched, and the row stays not ready until loadData is
    // called again on Wi-Fi.
    if (engine2d::NetworkStatus::current() == engine2d::NetworkStatus::kWiFi) {
        m_imageLoader->load();
    }
}

void SWSpriteLabelCellDataModel::loaderDataExistAtLocal(PieceDataLoader* loader)
{
    // Answers from any other loader are ignored, and so are repeats once the row is ready; an
    // empty path leaves the row not ready.
    if (!m_dataReady && loader == m_imageLoader.get()) {
        m_imageName = loader->localPath();
        if (!m_imageName.empty()) {
            setDataReady();
        }
    }
}

void SWSpriteLabelCellDataModel::setDataReady()
{
    m_dataReady = true;
    // Observers are told only once, because both callers return early once m_dataReady is set.
    m_observers.notify([this](SWSpriteLabelCellDataModelObserver* observer) { observer->cellDataModelDataReady(this); });
}
