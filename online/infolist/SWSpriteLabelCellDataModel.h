// One row of the info list: what the server's row says, and the download of
// its picture into the shared download cache. The row is ready (dataReady)
// once imageName names the downloaded picture, and stays ready. Pictures are
// fetched only over Wi-Fi; a row whose picture is not cached is never ready
// on any other connection.
#pragma once

#include "sdk/common/ObserverList.h"
#include "sdk/common/PieceDataLoader.h"

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCGeometry.h"

#include <json/value.h>

#include <memory>
#include <string>

class SWSpriteLabelCellDataModel;

class SWSpriteLabelCellDataModelObserver {
public:
    // dataReady was set to true.
    virtual void cellDataModelDataReady(SWSpriteLabelCellDataModel* model) = 0;

protected:
    ~SWSpriteLabelCellDataModelObserver() = default;
};

class SWSpriteLabelCellDataModel : public PieceDataLoaderObserver {
public:
    // Texts of a row are kept up to this many bytes.
    static constexpr std::size_t kMaxTextBytes = 2048;

    // From one row of the reply, and starts loadData. Keys missing or of
    // another kind leave their field empty or 0; numbers may be JSON numbers
    // or decimal text.
    explicit SWSpriteLabelCellDataModel(const Json::Value& dictionary);
    ~SWSpriteLabelCellDataModel();
    SWSpriteLabelCellDataModel(const SWSpriteLabelCellDataModel&) = delete;
    SWSpriteLabelCellDataModel& operator=(const SWSpriteLabelCellDataModel&) = delete;

    // Ready at once when the picture is cached; else downloads it, over
    // Wi-Fi only.
    void loadData();
    bool isDataReady() const { return m_dataReady; }

    int getCellType() const { return m_cellType; }
    // The local path of the picture; empty until the row is ready.
    const std::string& getImageURL() const { return m_imageName; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getSummary() const { return m_summary; }
    const std::string& getURLValue() const { return m_urlValue; }
    // 328 x 90 points on a tablet, 250 x 70 otherwise.
    static engine2d::CCSize getCellSize();

    int sortIndex() const { return m_sortIndex; }
    const engine2d::ccColor3B& titleColor() const { return m_titleColor; }
    const engine2d::ccColor3B& messageColor() const { return m_messageColor; }
    const std::string& adID() const { return m_adID; }
    const std::string& touchAction() const { return m_touchAction; }
    const std::string& actionParameter() const { return m_actionParameter; }
    bool isNewMessage() const { return m_isNewMessage; }
    void setIsNewMessage(bool isNew) { m_isNewMessage = isNew; }
    PieceDataLoader* imageLoader() const { return m_imageLoader.get(); }

    // Not owned; an observer removes itself before it goes.
    void addObserver(SWSpriteLabelCellDataModelObserver* observer) { m_observers.add(observer); }
    void removeObserver(SWSpriteLabelCellDataModelObserver* observer) { m_observers.remove(observer); }

    void loaderDataExistAtLocal(PieceDataLoader* loader) override;

    // A JSON number, or a text of an optional "-" and digits, that fits an
    // int; anything else is 0.
    static int integerOf(const Json::Value& value);

private:
    void setDataReady();

    int m_cellType = 0;
    std::unique_ptr<PieceDataLoader> m_imageLoader;
    std::string m_imageName;
    std::string m_title;
    std::string m_summary;
    std::string m_urlValue;
    int m_sortIndex = 0;
    engine2d::ccColor3B m_titleColor { 0, 0, 0 };
    engine2d::ccColor3B m_messageColor { 0, 0, 0 };
    std::string m_adID;
    std::string m_touchAction;
    std::string m_actionParameter;
    bool m_isNewMessage = false;
    bool m_dataReady = false;
    ObserverList<SWSpriteLabelCellDataModelObserver> m_observers;
};
