// One ad of the carousel: what its list entry says, and the two loaders that
// bring its thumbnail and its video into the download cache. The ad is ready
// (dataReady) once both files are on the device, and stays ready.
#pragma once

#include "sdk/common/ObserverList.h"
#include "sdk/common/PieceDataLoader.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>

class UIInfiniteAdCircleCellModel;

class UIInfiniteAdCircleCellModelObserver {
public:
    // dataReady was set to true.
    virtual void cellModelDataReady(UIInfiniteAdCircleCellModel* model) = 0;
    // One of its files failed its last download attempt, and the other's
    // download is not going on.
    virtual void cellModelRequestFailed(UIInfiniteAdCircleCellModel* /*model*/) { }

protected:
    ~UIInfiniteAdCircleCellModelObserver() = default;
};

class UIInfiniteAdCircleCellModel : public PieceDataLoaderObserver {
public:
    // Texts of an entry are kept up to this many bytes.
    static constexpr std::size_t kMaxTextBytes = 2048;

    // From one entry of the list; keys missing or of another kind leave
    // their property empty or false.
    explicit UIInfiniteAdCircleCellModel(const Json::Value& info);
    ~UIInfiniteAdCircleCellModel();
    UIInfiniteAdCircleCellModel(const UIInfiniteAdCircleCellModel&) = delete;
    UIInfiniteAdCircleCellModel& operator=(const UIInfiniteAdCircleCellModel&) = delete;

    // Ready at once when both files are cached; else downloads them when the
    // ad allows cellular downloads or the machine is on Wi-Fi, each taking at
    // most perFile bytes (and never more than a download may).
    void loadData(std::uint64_t perFile);
    // Ready at once, and true, when both files are cached; nothing is
    // fetched.
    bool checkDataExistAtLocal();
    bool isDataReady() const { return m_dataReady; }
    // Either file is being downloaded.
    bool isDownloading() const;

    const std::string& thumbImageURL() const { return m_thumbImageURL; }
    const std::string& videoURL() const { return m_videoURL; }
    const std::string& touchAction() const { return m_touchAction; }
    const std::string& actionParameters() const { return m_actionParameters; }
    // The integer value of the entry's "sortIndex" (text or number); 0 when
    // it has none.
    long long sortIndex() const { return m_sortIndex; }
    bool shouldDownloadUse3G() const { return m_shouldDownloadUse3G; }
    const std::string& title() const { return m_title; }
    const std::string& adID() const { return m_adID; }

    PieceDataLoader* imageLoader() const { return m_imageLoader.get(); }
    PieceDataLoader* videoLoader() const { return m_videoLoader.get(); }
    void setImageLoader(std::unique_ptr<PieceDataLoader> loader);
    void setVideoLoader(std::unique_ptr<PieceDataLoader> loader);

    // Not owned; an observer removes itself before it goes.
    void addObserver(UIInfiniteAdCircleCellModelObserver* observer);
    void removeObserver(UIInfiniteAdCircleCellModelObserver* observer);

    void loaderDataExistAtLocal(PieceDataLoader* loader) override;
    void loaderRequestFailed(PieceDataLoader* loader) override;

private:
    void setDataReady();
    void tellFailureOnceBothEnded();

    std::string m_thumbImageURL;
    std::string m_videoURL;
    std::string m_touchAction;
    std::string m_actionParameters;
    long long m_sortIndex = 0;
    bool m_shouldDownloadUse3G = false;
    std::string m_title;
    std::string m_adID;
    bool m_dataReady = false;
    std::unique_ptr<PieceDataLoader> m_imageLoader;
    std::unique_ptr<PieceDataLoader> m_videoLoader;
    ObserverList<UIInfiniteAdCircleCellModelObserver> m_observers;
};
