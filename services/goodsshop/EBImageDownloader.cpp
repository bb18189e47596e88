/*
 * Fetches one record's picture with one HTTP transfer at a time and hands the outcome to a
 * delegate. startDownload cancels any transfer under way and builds a request capped at kMaxBytes
 * and kept permanently in the cache; received decodes the body, stores the picture on the shared
 * record and reports. cancel, also run by the destructor, stops the transfer and forgets the
 * delegate, so nothing is reported afterwards. m_request holds the transfer until its reply
 * arrives or it is cancelled, which is what isDownloading reads.
 */
#include "services/goodsshop/EBImageDownloader.h"

#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/Report.h"
#include "services/goodsshop/EBDataRequest.h"

EBImageDownloader::EBImageDownloader(std::shared_ptr<EBEventDataModel> model, EBImageDownloaderDelegate* delegate)
    : m_model(std::move(model))
    , m_delegate(delegate)
{
}

// The transfer's callback captures this, so the transfer is cancelled and released before the
// downloader goes.
EBImageDownloader::~EBImageDownloader() { cancel(); }

void EBImageDownloader::cancel()
{
    if (m_request) {
        m_request->cancel();
        m_request.reset();
    }
    m_delegate = nullptr;
}

void EBImageDownloader::startDownload()
{
    // A second start replaces the first, so only the newest transfer is held.
    if (m_request) {
        m_request->cancel();
        m_request.reset();
    }
    if (!m_model || m_model->imageURL.empty()) {
        // This failure is reported inside startDownload, so the caller's delegate may run before
        // startDownload returns.
        if (m_delegate) {
            m_delegate->imageDownloadFailed(m_model, EBDataRequest::makeError(kNoURLDomain, kNoURLCode));
        }
        return;
    }
    engine2d::HttpRequest request;
    request.url = m_model->imageURL;
    request.maxBytes = kMaxBytes;
    request.cache = engine2d::HttpCacheStorage::Permanent;
    m_request = engine2d::HttpClient::start(
        std::move(request), [this](const engine2d::HttpResponse& response) { received(response); });
}

EBPicture EBImageDownloader::decodePicture(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Checking the header bytes first turns away an HTML error page or other non-picture before
    // the decoder sees it.
    if (!engine2d::ImageCodec::isPng(data, bytes.size()) && !engine2d::ImageCodec::isJpeg(data, bytes.size())) {
        return nullptr;
    }
    auto picture = std::make_shared<engine2d::CCImage>();
    // The int length is bounded by kMaxBytes, 4 MiB, well inside an int.
    if (!picture->initWithImageData(data, static_cast<int>(bytes.size()))) {
        return nullptr;
    }
    return picture;
}

// The delegate call comes last: the delegate may destroy this downloader.
void EBImageDownloader::received(const engine2d::HttpResponse& response)
{
    // The transfer is finished, so it is released first; isDownloading is already false when the
    // delegate runs.
    m_request.reset();
    EBImageDownloaderDelegate* delegate = m_delegate;
    // Local copies keep the delegate pointer and the record usable even if the delegate destroys
    // this downloader during its call.
    std::shared_ptr<EBEventDataModel> model = m_model;
    if (!response.completed) {
        if (delegate) {
            delegate->imageDownloadFailed(model, response.error);
        }
        return;
    }
    // Any status but 200, such as a 404 with a body, counts as no picture without decoding.
    EBPicture picture = response.status == 200 ? decodePicture(response.body) : nullptr;
    if (!picture) {
        engine2d::report("goods shop: the picture at %s is not a PNG or JPEG picture (status %d)",
            model->imageURL.c_str(), response.status);
        if (delegate) {
            delegate->imageDownloadFailed(model, EBDataRequest::makeError(kNotPictureDomain, kNotPictureCode));
        }
        return;
    }
    // Stored on the shared record before reporting, so every holder of the record sees the
    // picture.
    model->image = picture;
    if (delegate) {
        delegate->imageDownloadSuceess(model, picture);
    }
}
