// Fetches a record's list picture (its imageURL) through the platform HTTP
// client and the download cache, and decodes it as PNG or JPEG into the
// record's image. A missing address, a reply that is no picture (an HTML
// page, a truncated or oversized file) or a network failure is reported as a
// failure with one line on the log. Cancelling, or destroying the
// downloader, silences it.
#pragma once

#include "engine2d/platform/HttpClient.h"
#include "services/goodsshop/EBEventDataModel.h"

#include <memory>

class EBImageDownloader;

class EBImageDownloaderDelegate {
public:
    virtual void imageDownloadSuceess(
        const std::shared_ptr<EBEventDataModel>& model, const EBPicture& picture) = 0;
    virtual void imageDownloadFailed(
        const std::shared_ptr<EBEventDataModel>& model, const engine2d::HttpError& error) = 0;

protected:
    ~EBImageDownloaderDelegate() = default;
};

class EBImageDownloader {
public:
    static constexpr const char* kNoURLDomain = "EBImageDownloader failed: image url is nil.";
    static constexpr int kNoURLCode = 20;
    static constexpr const char* kNotPictureDomain = "EBImageDownloader failed: fail to parse image.";
    static constexpr int kNotPictureCode = 30;
    // Pictures larger than this are refused unread.
    static constexpr std::size_t kMaxBytes = 4u << 20;

    EBImageDownloader(std::shared_ptr<EBEventDataModel> model, EBImageDownloaderDelegate* delegate);
    ~EBImageDownloader();
    EBImageDownloader(const EBImageDownloader&) = delete;
    EBImageDownloader& operator=(const EBImageDownloader&) = delete;

    // Cancels a fetch still under way, then fetches; a missing model or
    // address fails at once.
    void startDownload();
    // Nothing more reaches the delegate, which is forgotten.
    void cancel();

    bool isDownloading() const { return m_request != nullptr; }
    const std::shared_ptr<EBEventDataModel>& model() const { return m_model; }
    EBImageDownloaderDelegate* delegate() const { return m_delegate; }

    // The picture in the bytes, or null when they hold none.
    static EBPicture decodePicture(const std::string& bytes);

private:
    void received(const engine2d::HttpResponse& response);

    std::shared_ptr<engine2d::HttpTransfer> m_request;
    std::shared_ptr<EBEventDataModel> m_model;
    EBImageDownloaderDelegate* m_delegate = nullptr;
};
