// The ad carousel's list: fetched from a URL as a JSON array of ad entries,
// each made a cell model whose files are then brought onto the device; the
// ads whose two files are there become available, sorted by their
// sortIndex, and the observers hear dataRefreshed each time one does.
//
// A reply that is not an array leaves the models as they were; entries that
// are not objects, that name no http(s) thumbnail or video, or that come
// after the first kMaxEntries are skipped, each kind with one line on the
// log. Available ads are never taken away, also when a later list replaces
// the models.
//
// Ads whose files are cached are ready at once. The others are fetched in
// list order, and only while the ads' files, those on the device at their
// size and those under way at the most a download fetches, fit in what the
// download cache keeps: a longer list would otherwise fetch, at every
// launch, files that push each other out of the cache. The ads left when
// nothing is under way and the next would not fit wait for the next list,
// with one line on the log.
//
// A file whose download failed after taking bytes (a head counts), or was
// refused for its size or for want of the day's room, is kept in the day's
// record (AdDownloadFailures): its ad is not fetched again that day, at this
// launch or a later one, and waits for the next day, with one line on the
// log. One whose connection failed before any byte is asked again at the
// next launch.
//
// The day's downloads, at every launch of it together, take no more than
// the download cache keeps: the record counts what each took, downloads
// that an ad leaving (a new list, the run's end) cancels as well, and an ad
// starts only with an allowance for each of its files out of what the day
// has left, less what the ads under way may still take: the whole bound of
// a download, or what is left for an ad on its own. The ads left when
// the day has nothing more wait for the next list, with one line on the log.
// Where the record cannot be written, nothing more is fetched that launch.
#pragma once

#include "sdk/carousel/AdDownloadFailures.h"
#include "sdk/carousel/UIInfiniteCircleViewModel.h"
#include "sdk/common/ObserverList.h"

#include "engine2d/platform/HttpClient.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class UIInfiniteAdCircleViewModel;

class UIInfiniteAdCircleViewModelObserver {
public:
    // dataRefreshed was set to true: one more ad is available.
    virtual void viewModelDataRefreshed(UIInfiniteAdCircleViewModel* model) = 0;

protected:
    ~UIInfiniteAdCircleViewModelObserver() = default;
};

class UIInfiniteAdCircleViewModel : public UIInfiniteCircleViewModel, public UIInfiniteAdCircleCellModelObserver {
public:
    static constexpr std::size_t kMaxEntries = 64;
    static constexpr std::size_t kMaxListBytes = 1u << 20;

    explicit UIInfiniteAdCircleViewModel(const std::string& url);
    ~UIInfiniteAdCircleViewModel() override;
    UIInfiniteAdCircleViewModel(const UIInfiniteAdCircleViewModel&) = delete;
    UIInfiniteAdCircleViewModel& operator=(const UIInfiniteAdCircleViewModel&) = delete;

    // Fetches the list unless a fetch is under way.
    void loadData();
    bool isDownloading() const { return m_downloading; }
    const std::string& modelURL() const { return m_modelURL; }
    bool dataRefreshed() const { return m_dataRefreshed; }

    // Builds the cell models of a parsed list and starts their files.
    void loadCellModelsFromArray(const Json::Value& list);
    void setCellModels(CellModels models) override;

    void addObserver(UIInfiniteAdCircleViewModelObserver* observer) { m_observers.add(observer); }
    void removeObserver(UIInfiniteAdCircleViewModelObserver* observer) { m_observers.remove(observer); }

    void cellModelDataReady(UIInfiniteAdCircleCellModel* model) override;
    void cellModelRequestFailed(UIInfiniteAdCircleCellModel* model) override;

private:
    void received(const engine2d::HttpResponse& response);
    void cancelRequest();
    void fetchWhatTheCacheKeeps();
    std::uint64_t cacheBytesOfAds() const;
    // Adds to the day's record what the ads under way took that ended or
    // are not among the kept ones, whose downloads end here.
    void countTraffic(const CellModels& kept);

    std::string m_modelURL;
    std::shared_ptr<engine2d::HttpTransfer> m_modelJsonLoader;
    bool m_downloading = false;
    bool m_dataRefreshed = false;
    // The ads of the list not fetched yet, in list order.
    CellModels m_toFetch;
    // The ads started and not yet counted, each with what its files may take.
    std::vector<std::pair<std::shared_ptr<UIInfiniteAdCircleCellModel>, std::uint64_t>> m_underWay;
    bool m_fetching = false;
    AdDownloadFailures m_failures;
    ObserverList<UIInfiniteAdCircleViewModelObserver> m_observers;
};
