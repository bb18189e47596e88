/*
 * Fetches the ad list, turns its entries into cell models, and brings their files onto the device
 * within what the download cache keeps and the day's record allows. received parses the reply and
 * passes an array to loadCellModelsFromArray. That function swaps the models in through
 * setCellModels and queues uncached ads in m_toFetch. fetchWhatTheCacheKeeps starts the queued ads
 * and runs again each time a model reports ready or failed, so the queue drains as downloads end.
 * m_underWay holds each started ad's allowance until countTraffic moves its bytes into m_failures,
 * and m_fetching keeps these steps from running inside one another.
 */
#include "sdk/carousel/UIInfiniteAdCircleViewModel.h"

#include "analytics/JsonParse.h"
#include "engine2d/platform/DownloadCache.h"
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

UIInfiniteAdCircleViewModel::UIInfiniteAdCircleViewModel(const std::string& url)
    : m_modelURL(url)
{
}

UIInfiniteAdCircleViewModel::~UIInfiniteAdCircleViewModel()
{
    // The request's callback captures this model, so it is cancelled first. The empty list then
    // cancels and counts the downloads still under way and unobserves every ad.
    cancelRequest();
    setCellModels({});
}

void UIInfiniteAdCircleViewModel::loadData()
{
    if (m_downloading) {
        return;
    }
    // Set before the request starts, so that a second loadData during the fetch returns early.
    m_downloading = true;
    cancelRequest();
    engine2d::HttpRequest request;
    request.url = m_modelURL;
    request.maxBytes = kMaxListBytes;
    m_modelJsonLoader = engine2d::HttpClient::start(
        std::move(request), [this](const engine2d::HttpResponse& response) { received(response); });
}

void UIInfiniteAdCircleViewModel::received(const engine2d::HttpResponse& response)
{
    // Cleared before any check, so that a failed or malformed reply still lets the next loadData
    // fetch again.
    m_modelJsonLoader.reset();
    m_downloading = false;
    if (!response.completed) {
        engine2d::report("ad carousel: the list at %s did not arrive: %s", m_modelURL.c_str(),
            response.error.description.c_str());
        return;
    }
    Json::Value list;
    if (!JsonParse::parse(response.body, JsonParse::Syntax::Strict, list, "the ad carousel's list")) {
        return;
    }
    if (!list.isArray()) {
        engine2d::report("ad carousel: the list at %s is not an array; the ads stay as they were", m_modelURL.c_str());
        return;
    }
    loadCellModelsFromArray(list);
}

void UIInfiniteAdCircleViewModel::loadCellModelsFromArray(const Json::Value& list)
{
    CellModels models;
    std::size_t notObjects = 0;
    std::size_t withoutFiles = 0;
    for (const Json::Value& entry : list) {
        // Checked before each entry, so the report appears only when an entry comes after the
        // limit. 64 entries load silently; a 65th is logged and the loop stops.
        if (models.size() == kMaxEntries) {
            engine2d::report("ad carousel: the list holds %u entries; those after the first %zu are skipped",
                list.size(), kMaxEntries);
            break;
        }
        if (!entry.isObject()) {
            ++notObjects;
            continue;
        }
        auto model = std::make_shared<UIInfiniteAdCircleCellModel>(entry);
        if (!engine2d::HttpClient::isFetchable(model->thumbImageURL())
            || !engine2d::HttpClient::isFetchable(model->videoURL())) {
            ++withoutFiles;
            continue;
        }
        // Observed before setCellModels, so that a model which turns ready during the cache scan
        // below reaches cellModelDataReady.
        model->addObserver(this);
        models.push_back(std::move(model));
    }
    if (notObjects) {
        engine2d::report("ad carousel: %zu entries of the list are not objects and are skipped", notObjects);
    }
    if (withoutFiles) {
        engine2d::report(
            "ad carousel: %zu entries name no http(s) thumbnail or video and are skipped", withoutFiles);
    }
    setCellModels(std::move(models));
    // A model may become ready, and the observers change the list, while
    // the cache is asked: it goes through a copy. Nothing is fetched before
    // every cached ad counts.
    const CellModels listed = m_cellModels;
    m_toFetch.clear();
    // While this flag is up, a fetchWhatTheCacheKeeps called from cellModelDataReady during the
    // scan returns at once.
    m_fetching = true;
    // The record is read again here, so that failures from an earlier launch on the same day are
    // seen.
    m_failures.read();
    std::size_t failedToday = 0;
    for (const auto& model : listed) {
        if (model->checkDataExistAtLocal()) {
            continue;
        }
        if (m_failures.contains(model->thumbImageURL()) || m_failures.contains(model->videoURL())) {
            ++failedToday;
            continue;
        }
        m_toFetch.push_back(model);
    }
    m_fetching = false;
    if (failedToday) {
        engine2d::report(
            "ad carousel: %zu ads are not fetched again today: a file of each failed earlier today",
            failedToday);
    }
    fetchWhatTheCacheKeeps();
}

void UIInfiniteAdCircleViewModel::fetchWhatTheCacheKeeps()
{
    if (m_fetching) {
        return;
    }
    m_fetching = true;
    countTraffic(m_cellModels);
    const std::uint64_t keeps = engine2d::DownloadCache::shared().maxBytes();
    // Each ad has two files, each bounded by the loader's fetch limit.
    const std::uint64_t adAtMost = 2 * PieceDataLoader::fetchLimit();
    bool dayUsedUp = false;
    bool unrecorded = false;
    // An ad starts only while the cache has room for its whole bound. With 100 bytes kept, a limit
    // of 30 and files on the device at 40, 40 + 60 fits and one ad starts. The check after it sees
    // 100 + 60 and stops.
    while (!m_toFetch.empty() && cacheBytesOfAds() + adAtMost <= keeps) {
        // Without its record the day's bound would start again at the next
        // launch.
        if (!m_failures.canRecord()) {
            unrecorded = true;
            break;
        }
        std::uint64_t taken = m_failures.bytesToday();
        for (const auto& [model, mayTake] : m_underWay) {
            taken += mayTake;
        }
        // Each file gets the whole limit, or half of what the day has left after the record and
        // the allowances under way. With 100 kept, a limit of 30 and 50 taken, each file may have
        // 25. With 99 taken, (100 - 99) / 2 is 0 and the day is used up.
        const std::uint64_t perFile = std::min(PieceDataLoader::fetchLimit(), (keeps - std::min(taken, keeps)) / 2);
        // Less than a whole file's bound only for an ad on its own: a file
        // refused for its size is then refused for what any file may have.
        if (perFile < PieceDataLoader::fetchLimit() && !m_underWay.empty()) {
            break;
        }
        if (perFile == 0) {
            dayUsedUp = true;
            break;
        }
        const std::shared_ptr<UIInfiniteAdCircleCellModel> model = m_toFetch.front();
        m_toFetch.erase(m_toFetch.begin());
        // loadData may end at once, with the model ready or failed; the callbacks it triggers
        // return early because m_fetching is set. Only a download left running is recorded, with
        // twice its per-file allowance.
        model->loadData(perFile);
        if (model->isDownloading()) {
            m_underWay.emplace_back(model, 2 * perFile);
        }
    }
    m_fetching = false;
    if (unrecorded) {
        m_toFetch.clear(); // the record said why, once for the launch
        return;
    }
    const bool underWay = std::any_of(
        m_cellModels.begin(), m_cellModels.end(), [](const auto& model) { return model->isDownloading(); });
    // With nothing under way, no callback would ever start the ads still queued. They are logged
    // and dropped until the next list; while a download runs, they wait for its end.
    if (!m_toFetch.empty() && !underWay) {
        if (dayUsedUp) {
            engine2d::report("ad carousel: %zu ads are not fetched today: the day's downloads took the %llu "
                             "bytes the download cache keeps",
                m_toFetch.size(), static_cast<unsigned long long>(keeps));
        } else {
            engine2d::report("ad carousel: %zu ads are not fetched: their files would pass the %llu bytes the "
                             "download cache keeps",
                m_toFetch.size(), static_cast<unsigned long long>(keeps));
        }
        m_toFetch.clear();
    }
}

void UIInfiniteAdCircleViewModel::countTraffic(const CellModels& kept)
{
    std::uint64_t bytes = 0;
    // An entry stays only while its ad is still downloading and is among the kept ads; every other
    // entry is cancelled and counted.
    std::erase_if(m_underWay, [&bytes, &kept](const auto& started) {
        const auto& model = started.first;
        if (model->isDownloading() && std::find(kept.begin(), kept.end(), model) != kept.end()) {
            return false;
        }
        for (PieceDataLoader* loader : { model->imageLoader(), model->videoLoader() }) {
            if (loader) {
                // An ad that goes takes its downloads with it (the run's end
                // or a new list): they end here, so that what they took
                // counts whole.
                loader->cancel();
                bytes += loader->fetchedBytes();
            }
        }
        return true;
    });
    m_failures.addBytes(bytes);
}

std::uint64_t UIInfiniteAdCircleViewModel::cacheBytesOfAds() const
{
    // An ad of an earlier list may still be shown: both lists count, each
    // file once.
    std::set<PieceDataLoader*> counted;
    std::uint64_t bytes = 0;
    for (const CellModels* models : { &m_cellModels, &m_availableCells }) {
        for (const auto& model : *models) {
            for (PieceDataLoader* loader : { model->imageLoader(), model->videoLoader() }) {
                // A loader already counted through the other list is skipped; a missing loader
                // adds nothing.
                if (!loader || !counted.insert(loader).second) {
                    continue;
                }
                if (loader->isDownloading()) {
                    // A running download counts at its full bound, not at what it has fetched so
                    // far.
                    bytes += PieceDataLoader::fetchLimit();
                } else if (loader->isDataExistAtLocal()) {
                    std::error_code error;
                    const std::uintmax_t size = std::filesystem::file_size(loader->localPath(), error);
                    // A file whose size cannot be read counts as 0.
                    bytes += error ? 0 : size;
                }
            }
        }
    }
    return bytes;
}

void UIInfiniteAdCircleViewModel::setCellModels(CellModels models)
{
    // Ads missing from the new list stop here and their bytes are recorded. The queue and the
    // observer list are then pruned to match.
    countTraffic(models);
    std::erase_if(m_toFetch,
        [&models](const auto& waiting) { return std::find(models.begin(), models.end(), waiting) == models.end(); });
    for (const auto& old : m_cellModels) {
        if (std::find(models.begin(), models.end(), old) == models.end()) {
            old->removeObserver(this);
        }
    }
    UIInfiniteCircleViewModel::setCellModels(std::move(models));
}

void UIInfiniteAdCircleViewModel::cellModelDataReady(UIInfiniteAdCircleCellModel* model)
{
    auto current = std::find_if(m_cellModels.begin(), m_cellModels.end(),
        [model](const std::shared_ptr<UIInfiniteAdCircleCellModel>& held) { return held.get() == model; });
    // Reports from models of an earlier list, or from a model that is not yet fully ready, are
    // ignored.
    if (current == m_cellModels.end() || !model->isDataReady()) {
        return;
    }
    // An ad that is already available is not added or announced twice.
    if (std::find(m_availableCells.begin(), m_availableCells.end(), *current) != m_availableCells.end()) {
        return;
    }
    m_availableCells.push_back(*current);
    // stable_sort keeps ads of equal sortIndex in the order they became ready.
    std::stable_sort(m_availableCells.begin(), m_availableCells.end(),
        [](const auto& a, const auto& b) { return a->sortIndex() < b->sortIndex(); });
    m_dataRefreshed = true;
    m_observers.notify([this](UIInfiniteAdCircleViewModelObserver* observer) { observer->viewModelDataRefreshed(this); });
    // The ready ad is no longer downloading, so countTraffic drops it from m_underWay and frees
    // its allowance for the next queued ad.
    fetchWhatTheCacheKeeps();
}

void UIInfiniteAdCircleViewModel::cellModelRequestFailed(UIInfiniteAdCircleCellModel* model)
{
    // A connection that failed before any byte costs nothing to try again;
    // a reply refused for want of the day's room would be refused again.
    for (PieceDataLoader* loader : { model->imageLoader(), model->videoLoader() }) {
        if (loader && loader->isFailed()
            && (loader->fetchedBytes() > 0 || loader->isRefusedForItsAllowance())) {
            m_failures.add(loader->targetURL());
        }
    }
    // The failed ad's allowance is freed the same way, so the queue moves on.
    fetchWhatTheCacheKeeps();
}

void UIInfiniteAdCircleViewModel::cancelRequest()
{
    if (m_modelJsonLoader) {
        m_modelJsonLoader->cancel();
        m_modelJsonLoader.reset();
    }
}
