#include "sdk/carousel/UIInfiniteAdCircleViewModel.h"

#include "analytics/JsonParse.h"
#include "engine2d/platform/Report.h"

#include <algorithm>

UIInfiniteAdCircleViewModel::UIInfiniteAdCircleViewModel(const std::string& url)
    : m_modelURL(url)
{
}

UIInfiniteAdCircleViewModel::~UIInfiniteAdCircleViewModel()
{
    cancelRequest();
    setCellModels({});
}

void UIInfiniteAdCircleViewModel::loadData()
{
    if (m_downloading) {
        return;
    }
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
    // the models start: they go through a copy.
    const CellModels started = m_cellModels;
    for (const auto& model : started) {
        model->loadData();
    }
}

void UIInfiniteAdCircleViewModel::setCellModels(CellModels models)
{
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
    if (current == m_cellModels.end() || !model->isDataReady()) {
        return;
    }
    if (std::find(m_availableCells.begin(), m_availableCells.end(), *current) != m_availableCells.end()) {
        return;
    }
    m_availableCells.push_back(*current);
    std::stable_sort(m_availableCells.begin(), m_availableCells.end(),
        [](const auto& a, const auto& b) { return a->sortIndex() < b->sortIndex(); });
    m_dataRefreshed = true;
    m_observers.notify([this](UIInfiniteAdCircleViewModelObserver* observer) { observer->viewModelDataRefreshed(this); });
}

void UIInfiniteAdCircleViewModel::cancelRequest()
{
    if (m_modelJsonLoader) {
        m_modelJsonLoader->cancel();
        m_modelJsonLoader.reset();
    }
}
