// One listed game of the more-games panel, as the store keeps it, with its
// icon download and its display and click counters. Counters and icons are
// saved at once; other changes go with the next save of the store.
#pragma once

#include "sdk/moregames/TMMImage.h"

#include "engine2d/platform/HttpClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class TMMAdObject : public std::enable_shared_from_this<TMMAdObject> {
public:
    // Icons are small pictures; a larger reply is no icon.
    static constexpr std::size_t kMaxIconBytes = 512u << 10;
    static constexpr double kIconTimeoutSeconds = 20.0;

    TMMAdObject() = default;
    ~TMMAdObject();
    TMMAdObject(const TMMAdObject&) = delete;
    TMMAdObject& operator=(const TMMAdObject&) = delete;

    std::string app_id;
    std::string app_name;
    std::string app_description;
    std::string app_link;
    std::int64_t sort_index = 0;
    double rate = 0.0;
    double rewardcoins = 0.0;
    double price = 0.0;
    std::int64_t currency = 0;
    std::string displayed = "0";
    std::string clicked = "0";

    // Kept in memory only, worked out each time the list is read.
    bool showRewardInfo = false;
    int rewardCount = 0;

    const std::string& image_url() const { return m_imageUrl; }
    // Stores the URL and downloads the icon unless the ad already has the
    // icon of that URL.
    void setImage_url(const std::string& url);
    const std::shared_ptr<TMMImage>& icon_image() const { return m_icon; }
    void setIcon_image(std::shared_ptr<TMMImage> icon);

    void downloadIconIfNeeded();
    // One download at a time; a failed or unusable reply leaves the ad
    // without an icon until the next read of the list tries again.
    void downloadIcon();
    bool isDownloading() const { return m_download != nullptr; }

    void addADDisplayedCount();
    void addADClickedCount();
    // app_link with the counters and the common query appended.
    std::string redirectURL() const;

    // Called on the main thread whenever the icon changes; the id removes it.
    int addIconObserver(std::function<void()> observer);
    void removeIconObserver(int id);

private:
    friend class TMMDataFetcher;
    void iconReceived(const engine2d::HttpResponse& response);

    std::string m_imageUrl;
    std::shared_ptr<TMMImage> m_icon;
    std::shared_ptr<engine2d::HttpTransfer> m_download;
    std::map<int, std::function<void()>> m_iconObservers;
    int m_nextObserverId = 1;
    std::int64_t m_rowId = 0;
    bool m_iconChanged = false;
};
