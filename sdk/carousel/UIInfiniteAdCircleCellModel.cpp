/*
 * Turns one list entry into an ad's texts, sort index and cellular-download flag, and builds two
 * PieceDataLoaders for the thumbnail and video URLs, with this model as their observer. loadData
 * and checkDataExistAtLocal drive the loaders, which report back through loaderDataExistAtLocal
 * and loaderRequestFailed. Those calls set dataReady once both files are local, which nothing here
 * clears again. Otherwise they tell the observers of a failure once a loader has failed and
 * neither is still downloading.
 */
#include "sdk/carousel/UIInfiniteAdCircleCellModel.h"

#include "engine2d/platform/NetworkStatus.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace {

// A missing key, or a value that is not a string, gives an empty text; longer texts are cut to the
// first kMaxTextBytes bytes.
std::string textOf(const Json::Value& info, const char* key)
{
    const Json::Value& value = info[key];
    if (!value.isString()) {
        return {};
    }
    std::string text = value.asString();
    if (text.size() > UIInfiniteAdCircleCellModel::kMaxTextBytes) {
        text.resize(UIInfiniteAdCircleCellModel::kMaxTextBytes);
    }
    return text;
}

// The integer value of a number or of the digits a text begins with (after
// blanks and a sign), as the list's writers mean it.
long long integerOf(const Json::Value& value)
{
    if (value.isBool()) {
        return value.asBool() ? 1 : 0;
    }
    // An integer that does not fit a signed 64-bit value (a large unsigned one) becomes the
    // largest long long.
    if (value.isIntegral()) {
        return value.isInt64() ? value.asInt64() : std::numeric_limits<long long>::max();
    }
    if (value.isDouble()) {
        const double number = value.asDouble();
        // NaN is the only value not equal to itself, and it gives 0.
        if (!(number == number)) {
            return 0;
        }
        const double limit = static_cast<double>(std::numeric_limits<int>::max());
        // Fractions are cut toward zero and the range is held to plus or minus INT_MAX: 3.9 gives
        // 3, and 1e12 gives 2147483647.
        return static_cast<long long>(std::clamp(number, -limit, limit));
    }
    if (!value.isString()) {
        return 0;
    }
    const std::string text = value.asString();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    if (at < text.size() && text[at] == '+') {
        ++at;
    }
    long long result = 0;
    // from_chars reads an optional minus and the digits after it, stops at the first other
    // character, and leaves result at 0 when it finds no digits or the number overflows: " +42abc"
    // gives 42, and "abc" gives 0.
    std::from_chars(text.data() + at, text.data() + text.size(), result);
    return result;
}

// A flag as the list's writers mean it: true, a non-zero number, or a text
// beginning with "Y", "T" or a non-zero digit.
bool flagOf(const Json::Value& value)
{
    if (value.isBool()) {
        return value.asBool();
    }
    if (value.isNumeric()) {
        return value.asDouble() != 0.0;
    }
    if (!value.isString()) {
        return false;
    }
    // Blanks, signs and zeros are skipped, and the first other character decides: " 007" and "yes"
    // are true, while "-0", "0.5" and "" are false.
    for (char c : value.asString()) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '0') {
            continue;
        }
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return false;
}

} // namespace

// A value that is not an object leaves every field at its default, but the loaders below are still
// made, with empty URLs.
UIInfiniteAdCircleCellModel::UIInfiniteAdCircleCellModel(const Json::Value& info)
{
    if (info.isObject()) {
        m_thumbImageURL = textOf(info, "imageURL");
        m_videoURL = textOf(info, "videoURL");
        m_touchAction = textOf(info, "touchAction");
        m_actionParameters = textOf(info, "actionParameter");
        m_sortIndex = integerOf(info["sortIndex"]);
        m_shouldDownloadUse3G = flagOf(info["shouldDownloadUse3G"]);
        m_title = textOf(info, "title");
        m_adID = textOf(info, "adID");
    }
    // Each setter registers this model as the new loader's observer.
    setImageLoader(std::make_unique<PieceDataLoader>(m_thumbImageURL));
    setVideoLoader(std::make_unique<PieceDataLoader>(m_videoURL));
}

UIInfiniteAdCircleCellModel::~UIInfiniteAdCircleCellModel()
{
    // Unregisters from both loaders and destroys them before the model's other members go.
    setImageLoader(nullptr);
    setVideoLoader(nullptr);
}

void UIInfiniteAdCircleCellModel::setImageLoader(std::unique_ptr<PieceDataLoader> loader)
{
    // The old loader is unregistered before the assignment below destroys it, so it cannot call
    // back into this model.
    if (m_imageLoader) {
        m_imageLoader->removeObserver(this);
    }
    m_imageLoader = std::move(loader);
    if (m_imageLoader) {
        m_imageLoader->addObserver(this);
    }
}

void UIInfiniteAdCircleCellModel::setVideoLoader(std::unique_ptr<PieceDataLoader> loader)
{
    if (m_videoLoader) {
        m_videoLoader->removeObserver(this);
    }
    m_videoLoader = std::move(loader);
    if (m_videoLoader) {
        m_videoLoader->addObserver(this);
    }
}

bool UIInfiniteAdCircleCellModel::checkDataExistAtLocal()
{
    // Each loader that finds its file tells this model, which becomes ready
    // there once both have.
    if (!m_dataReady && m_imageLoader && m_videoLoader && m_videoLoader->checkDataExistAtLocal()) {
        // The video is checked first; the image is checked only when the video file is already
        // there.
        m_imageLoader->checkDataExistAtLocal();
    }
    // True only if the callbacks during those checks set it.
    return m_dataReady;
}

bool UIInfiniteAdCircleCellModel::isDownloading() const
{
    return (m_imageLoader && m_imageLoader->isDownloading()) || (m_videoLoader && m_videoLoader->isDownloading());
}

void UIInfiniteAdCircleCellModel::loadData(std::uint64_t perFile)
{
    // Nothing is fetched once the model is ready, when a loader is missing, or when both files
    // turn out to be cached.
    if (m_dataReady || !m_imageLoader || !m_videoLoader || checkDataExistAtLocal()) {
        return;
    }
    // Without the flag, nothing starts on other networks until a later call finds Wi-Fi.
    if (m_shouldDownloadUse3G || engine2d::NetworkStatus::current() == engine2d::NetworkStatus::kWiFi) {
        m_videoLoader->load(perFile);
        m_imageLoader->load(perFile);
    }
}

void UIInfiniteAdCircleCellModel::loaderDataExistAtLocal(PieceDataLoader*)
{
    // When only one file is local so far, the other may already have failed, so the failure check
    // runs too.
    if (!m_dataReady && m_imageLoader && m_videoLoader && m_imageLoader->isDataExistAtLocal()
        && m_videoLoader->isDataExistAtLocal()) {
        setDataReady();
        return;
    }
    tellFailureOnceBothEnded();
}

// Which loader failed does not matter.
void UIInfiniteAdCircleCellModel::loaderRequestFailed(PieceDataLoader*) { tellFailureOnceBothEnded(); }

void UIInfiniteAdCircleCellModel::tellFailureOnceBothEnded()
{
    // The observers count what the ad's downloads took once neither goes on.
    const bool failed = (m_imageLoader && m_imageLoader->isFailed()) || (m_videoLoader && m_videoLoader->isFailed());
    // A failed loader is not reported while the other is still downloading, so observers hear of
    // it once both have ended.
    if (failed && !isDownloading()) {
        m_observers.notify(
            [this](UIInfiniteAdCircleCellModelObserver* observer) { observer->cellModelRequestFailed(this); });
    }
}

void UIInfiniteAdCircleCellModel::addObserver(UIInfiniteAdCircleCellModelObserver* observer) { m_observers.add(observer); }

void UIInfiniteAdCircleCellModel::removeObserver(UIInfiniteAdCircleCellModelObserver* observer) { m_observers.remove(observer); }

void UIInfiniteAdCircleCellModel::setDataReady()
{
    // The flag is set before the notice, so observers already see isDataReady as true.
    m_dataReady = true;
    m_observers.notify([this](UIInfiniteAdCircleCellModelObserver* observer) { observer->cellModelDataReady(this); });
}
