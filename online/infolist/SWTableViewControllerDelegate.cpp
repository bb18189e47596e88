/*
 * Turns a server reply into rows. Each row object is filtered through the news store, wrapped,
 * observed, and appended to the shown rows once its data is ready, with the table reloaded in
 * batches. Rows that turn ready later arrive through cellDataModelDataReady. They are shown if
 * they are in the all-rows list, which each reply replaces at its end.
 */
#include "online/infolist/SWTableViewControllerDelegate.h"

#include "online/infolist/SWSpriteLabelCellDataModelCPP.h"

#include "sdk/news/AdRecordManager.h"

#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"

#include <algorithm>

using namespace engine2d;

SWTableViewControllerDelegate::SWTableViewControllerDelegate(SWTableViewController* controller)
{
    setRetained(m_tableViewController, controller);
    if (m_tableViewController) {
        m_tableViewController->setDelegate(this);
    }
}

SWTableViewControllerDelegate::~SWTableViewControllerDelegate()
{
    if (!m_tableViewController) {
        return;
    }
    // The rows of both lists forget this observer and the controller forgets its delegate, so
    // neither calls into this object once it is gone.
    stopObserving(m_tableViewController->allRows());
    stopObserving(m_tableViewController->shownRows());
    m_tableViewController->setDelegate(nullptr);
    m_tableViewController->release();
}

void SWTableViewControllerDelegate::stopObserving(CCArray* rows)
{
    for (unsigned i = 0; rows && i < rows->count(); ++i) {
        if (const auto& row = static_cast<SWSpriteLabelCellDataModelCPP*>(rows->objectAtIndex(i))->getCellDataModel()) {
            row->removeObserver(this);
        }
    }
}

void SWTableViewControllerDelegate::JSONLoaderDidLoad(JSONLoader*, const Json::Value& result)
{
    if (!result.isArray()) {
        report("info list reply is not a list of rows; the list is left as it was");
        return;
    }
    SWTableViewController* controller = m_tableViewController;
    if (!CCAssert(controller, "JSONLoaderDidLoad")) {
        return;
    }
    controller->setRetryCount(0);
    // The store works out the new and the older rows from this very reply:
    // the list shows without waiting for the store's own poll.
    AdRecordManager* store = AdRecordManager::shareAdRecordManager();
    store->updateWithMessages(result);
    CCArray* all = CCArray::create();
    unsigned added = 0;
    unsigned notObjects = 0;
    // Rows past kMaxRows are not read, and rows that are not objects still use up places within
    // that limit.
    const unsigned count = std::min(result.size(), kMaxRows);
    if (result.size() > kMaxRows) {
        report("info list reply has %u rows; the rows after the first %u are skipped", result.size(), kMaxRows);
    }
    for (unsigned i = 0; i < count; ++i) {
        const Json::Value& dictionary = result[i];
        if (!dictionary.isObject()) {
            ++notObjects;
            continue;
        }
        const Json::Value& id = dictionary["adID"];
        const std::string adID = id.isString() ? id.asString() : std::string();
        const bool isNew = store->isAdIdIsNew(adID);
        if (isNew) {
            // A reply seen again is not stored twice.
            if (!store->isAdIsExistInDataBase(adID)) {
                store->saveAdRecord(dictionary);
            }
        } else if (!store->isOldMessageToShow(adID)) {
            // An old row shows only when the store allows it. Skipped rows are neither observed
            // nor counted.
            continue;
        }
        auto row = std::make_shared<SWSpriteLabelCellDataModel>(dictionary);
        row->setIsNewMessage(isNew);
        SWSpriteLabelCellDataModelCPP* holder = SWSpriteLabelCellDataModelCPP::create(row);
        all->addObject(holder);
        row->addObserver(this);
        if (row->isDataReady()) {
            controller->appendShownRow(holder);
        }
        // added counts every kept row, ready or not, and is checked before it grows. With
        // kRowsPerReload 10, reloads come with the 11th and the 21st row, and a final one follows
        // whenever any row was kept.
        if (added == kRowsPerReload) {
            controller->reloadTable();
            added = 0;
        }
        ++added;
    }
    if (notObjects > 0) {
        report("info list reply: %u rows that are not objects skipped", notObjects);
    }
    if (added > 0) {
        controller->reloadTable();
    }
    // Only here do the reply's rows become the all-rows list. Until then cellDataModelDataReady
    // searches the previous reply's list.
    controller->setAllRows(all);
}

void SWTableViewControllerDelegate::JSONLoaderDidFailedLoad(JSONLoader*, const HttpError& error)
{
    SWTableViewController* controller = m_tableViewController;
    if (!controller) {
        return;
    }
    // With kMaxRetries 1, the first failure finds 0, sets 1 and asks again, and a second failure
    // finds 1 and gives up. A successful reply sets the count back to 0.
    if (controller->retryCount() >= kMaxRetries) {
        report("info list could not be loaded (%s); not asked again", error.description.c_str());
        return;
    }
    controller->setRetryCount(controller->retryCount() + 1);
    controller->loadDataSource();
}

void SWTableViewControllerDelegate::cellDataModelDataReady(SWSpriteLabelCellDataModel* model)
{
    SWTableViewController* controller = m_tableViewController;
    if (!controller || !model->isDataReady()) {
        return;
    }
    CCArray* all = controller->allRows();
    // Only a row of the last reply is shown, and a row already shown causes no reload.
    for (unsigned i = 0; i < all->count(); ++i) {
        auto* holder = static_cast<SWSpriteLabelCellDataModelCPP*>(all->objectAtIndex(i));
        if (holder->getCellDataModel().get() == model) {
            if (!SWTableViewController::containsRow(controller->shownRows(), model)) {
                controller->appendShownRow(holder);
                controller->reloadTable();
            }
            return;
        }
    }
}
