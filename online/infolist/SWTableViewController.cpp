/*
 * Acts as the table's data source and tap handler over two engine arrays of row holders: the rows
 * shown, in the order they were appended, and every row of the last reply. The table builds each
 * visible cell from the shown rows by index, so a row appears through appendShownRow followed by
 * reloadTable. loadDataSource starts the request, and its replies go to the controller's delegate.
 */
#include "online/infolist/SWTableViewController.h"

#include "online/infolist/SWSpriteLabelCell.h"
#include "online/infolist/SWTableViewControllerDelegate.h"

#include "sdk/ads/TMAdAddress.h"
#include "sdk/news/InfoListAddress.h"

#include "engine2d/platform/CCCommon.h"

using namespace engine2d;

SWTableViewController* SWTableViewController::create(CCNode* hostLayer, const CCRect& frame)
{
    auto* controller = new SWTableViewController();
    controller->init(hostLayer, frame);
    controller->autorelease();
    return controller;
}

bool SWTableViewController::init(CCNode* hostLayer, const CCRect& frame)
{
    m_cellSize = SWSpriteLabelCellDataModel::getCellSize();
    m_shownRows = new CCArray();
    m_allRows = new CCArray();
    m_tableView = SWTableView::create(this, frame.size);
    // The controller keeps its own reference, so the table outlives removal from the host layer. A
    // null host leaves the table unattached.
    m_tableView->retain();
    m_tableView->setDelegate(this);
    m_tableView->setPosition(frame.origin);
    if (hostLayer) {
        hostLayer->addChild(m_tableView);
    }
    return true;
}

SWTableViewController::~SWTableViewController()
{
    // The loader goes first, and the table is cut off from this object before removal, so no reply
    // or table callback reaches a controller being destroyed.
    m_loader.reset();
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
    m_tableView->removeFromParentAndCleanup(true);
    m_tableView->release();
    m_shownRows->release();
    m_allRows->release();
}

void SWTableViewController::loadDataSource()
{
    if (!CCAssert(m_delegate, "loadDataSource")) {
        return;
    }
    // A new loader replaces, and drops, any earlier one.
    m_loader = std::make_unique<JSONLoader>(infoListAddress(), m_delegate);
    m_loader->start();
}

void SWTableViewController::setAllRows(CCArray* rows) { setRetained(m_allRows, rows ? rows : CCArray::create()); }

bool SWTableViewController::containsRow(CCArray* rows, const SWSpriteLabelCellDataModel* row)
{
    for (unsigned i = 0; rows && i < rows->count(); ++i) {
        // Matching is by the held model's address, so two holders of one row count as the same
        // row. A null array contains nothing.
        if (static_cast<SWSpriteLabelCellDataModelCPP*>(rows->objectAtIndex(i))->getCellDataModel().get() == row) {
            return true;
        }
    }
    return false;
}

void SWTableViewController::appendShownRow(SWSpriteLabelCellDataModelCPP* row)
{
    if (row && !containsRow(m_shownRows, row->getCellDataModel().get())) {
        m_shownRows->addObject(row);
    }
}

void SWTableViewController::reloadTable()
{
    ++m_reloadCount;
    for (unsigned i = 0; i < m_shownRows->count(); ++i) {
        const auto& row = static_cast<SWSpriteLabelCellDataModelCPP*>(m_shownRows->objectAtIndex(i))->getCellDataModel();
        CCLog("info list reload %u: row %u sortIndex %d", m_reloadCount, i, row ? row->sortIndex() : 0);
    }
    m_tableView->reloadData();
    m_tableView->moveToMinOffset();
}

CCSize SWTableViewController::cellSizeForTable(SWTableView*) { return m_cellSize; }

unsigned SWTableViewController::numberOfCellsInTableView(SWTableView*) { return m_shownRows->count(); }

SWTableViewCell* SWTableViewController::tableCellAtIndex(SWTableView* table, unsigned idx)
{
    // The cells come from this method while it is the table's data source, so each dequeued cell
    // is an SWSpriteLabelCell.
    auto* cell = static_cast<SWSpriteLabelCell*>(table->dequeueCell());
    if (!cell) {
        cell = SWSpriteLabelCell::create(m_cellSize);
    }
    std::shared_ptr<SWSpriteLabelCellDataModel> row;
    // An index past the shown rows gives a cell with no row.
    if (idx < m_shownRows->count()) {
        row = static_cast<SWSpriteLabelCellDataModelCPP*>(m_shownRows->objectAtIndex(idx))->getCellDataModel();
    }
    cell->setRow(std::move(row));
    return cell;
}

void SWTableViewController::tableCellTouched(SWTableView*, SWTableViewCell* cell)
{
    const auto& row = static_cast<SWSpriteLabelCell*>(cell)->row();
    if (row) {
        TMAdAddress::openInBrowser(row->actionParameter());
    }
}
