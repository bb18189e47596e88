/*
 * An ad record's icon download, icon observers and display and click counters. setImage_url and
 * downloadIconIfNeeded lead to downloadIcon, which runs at most one HTTP transfer per ad. Its
 * callback holds only a weak pointer, so a reply for a destroyed ad is dropped. iconReceived
 * accepts a 2xx reply that decodes as an image, passes it to setIcon_image, which tells every
 * registered observer, and saves the store. The counters are decimal text, stepped and saved at
 * once.
 */
#include "sdk/moregames/TMMAdObject.h"

#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMUtil.h"

#include "engine2d/platform/Report.h"

#include <limits>

TMMAdObject::~TMMAdObject()
{
    // Stops a running transfer when the ad goes away.
    if (m_download) {
        m_download->cancel();
    }
}

void TMMAdObject::setImage_url(const std::string& url)
{
    // The previous URL is kept for comparison. An empty URL starts nothing, and neither does the
    // same URL when its icon is already loaded.
    std::string old = std::move(m_imageUrl);
    m_imageUrl = url;
    if (url.empty() || (m_icon && old == url)) {
        return;
    }
    downloadIcon();
}

void TMMAdObject::setIcon_image(std::shared_ptr<TMMImage> icon)
{
    m_icon = std::move(icon);
    m_iconChanged = true;
    // An observer may remove itself or others while it is told.
    std::map<int, std::function<void()>> observers = m_iconObservers;
    for (const auto& [id, observer] : observers) {
        if (m_iconObservers.count(id)) {
            observer();
        }
    }
}

void TMMAdObject::downloadIconIfNeeded()
{
    if (!m_imageUrl.empty() && !m_icon) {
        downloadIcon();
    }
}

void TMMAdObject::downloadIcon()
{
    if (m_download) {
        return;
    }
    engine2d::HttpRequest request;
    request.url = m_imageUrl;
    request.timeoutSeconds = kIconTimeoutSeconds;
    request.maxBytes = kMaxIconBytes;
    // The store keeps the icon itself.
    request.cache = engine2d::HttpCacheStorage::None;
    // weak_from_this is empty unless the ad is owned by a shared_ptr; in that case every reply is
    // dropped.
    std::weak_ptr<TMMAdObject> self = weak_from_this();
    m_download = engine2d::HttpClient::start(std::move(request), [self](const engine2d::HttpResponse& response) {
        if (std::shared_ptr<TMMAdObject> ad = self.lock()) {
            ad->iconReceived(response);
        }
    });
}

void TMMAdObject::iconReceived(const engine2d::HttpResponse& response)
{
    // The transfer is released first, so a failed reply still lets a later call start a new
    // download.
    std::shared_ptr<engine2d::HttpTransfer> transfer = std::move(m_download);
    if (!response.completed) {
        engine2d::report("the icon of game %s did not arrive (%s); it is asked for again later", app_id.c_str(),
            response.error.description.c_str());
        return;
    }
    std::shared_ptr<TMMImage> icon;
    if (response.status >= 200 && response.status < 300) {
        icon = TMMImage::imageWithData(response.body);
    }
    if (!icon) {
        engine2d::report("the icon of game %s is no usable picture (status %d); it is asked for again later",
            app_id.c_str(), response.status);
        return;
    }
    setIcon_image(std::move(icon));
    TMMDataFetcher::sharedFetcher().saveAllData();
}

namespace {

// The next value of a decimal counter; a negative or unreadable one starts
// again at 1.
std::string nextCounterText(const std::string& count)
{
    std::int64_t n = TMMUtil::integerValue(count);
    // Example: "41" becomes "42" and "-3" becomes "1"; the largest 64-bit value stays as it is.
    if (n == std::numeric_limits<std::int64_t>::max()) {
        return count;
    }
    return std::to_string(n < 0 ? 1 : n + 1);
}

} // namespace

void TMMAdObject::addADDisplayedCount()
{
    displayed = nextCounterText(displayed);
    TMMDataFetcher::sharedFetcher().saveAllData();
}

void TMMAdObject::addADClickedCount()
{
    clicked = nextCounterText(clicked);
    TMMDataFetcher::sharedFetcher().saveAllData();
}

std::string TMMAdObject::redirectURL() const
{
    // Example: link "x?id=7" with counters "3" and "1" gives "x?id=7&viewed=3&clicked=1&" followed
    // by the common parameters.
    return app_link + "&viewed=" + engine2d::HttpClient::percentEncode(displayed)
        + "&clicked=" + engine2d::HttpClient::percentEncode(clicked) + "&" + TMMUtil::commonParameters();
}

int TMMAdObject::addIconObserver(std::function<void()> observer)
{
    // Ids start at 1, so 0 can mean no observer.
    int id = m_nextObserverId++;
    m_iconObservers.emplace(id, std::move(observer));
    return id;
}

void TMMAdObject::removeIconObserver(int id) { m_iconObservers.erase(id); }
