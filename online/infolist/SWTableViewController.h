// The engine side of the info list: the table of news rows in a host layer,
// the rows it shows, all rows of the last reply, and the request for them.
// Rows show in the order they were added; a row shows once its picture is
// on the device. Its SWTableViewControllerDelegate owns it and handles the
// replies.
#pragma once

#include "online/infolist/SWSpriteLabelCellDataModelCPP.h"
#include "online/infolist/SWTableView.h"

#include "services/JSONLoader.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCObject.h"

#include <memory>

class SWTableViewControllerDelegate;

class SWTableViewController : public engine2d::CCObject, public SWTableViewDataSource, public SWTableViewDelegate {
public:
    // Autoreleased; its table view goes into the host layer at the frame
    // (the host's points).
    static SWTableViewController* create(engine2d::CCNode* hostLayer, const engine2d::CCRect& frame);

    // Asks the game server for the rows; replies go to the delegate.
    void loadDataSource();

    SWTableViewControllerDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(SWTableViewControllerDelegate* delegate) { m_delegate = delegate; }

    SWTableView* tableView() const { return m_tableView; }
    // Of SWSpriteLabelCellDataModelCPP.
    engine2d::CCArray* shownRows() const { return m_shownRows; }
    engine2d::CCArray* allRows() const { return m_allRows; }
    void setAllRows(engine2d::CCArray* rows);
    // Rows are matched by the row they hold.
    static bool containsRow(engine2d::CCArray* rows, const SWSpriteLabelCellDataModel* row);
    void appendShownRow(SWSpriteLabelCellDataModelCPP* row);
    // Reloads the table and moves it to its minimum offset.
    void reloadTable();
    // Tables reloaded so far.
    unsigned reloadCount() const { return m_reloadCount; }

    int retryCount() const { return m_retryCount; }
    void setRetryCount(int count) { m_retryCount = count; }
    JSONLoader* loader() const { return m_loader.get(); }

    engine2d::CCSize cellSizeForTable(SWTableView* table) override;
    SWTableViewCell* tableCellAtIndex(SWTableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(SWTableView* table) override;
    // Opens the row's action parameter in the browser when it is an http or
    // https address.
    void tableCellTouched(SWTableView* table, SWTableViewCell* cell) override;

    ~SWTableViewController() override;

private:
    SWTableViewController() = default;
    bool init(engine2d::CCNode* hostLayer, const engine2d::CCRect& frame);

    SWTableView* m_tableView = nullptr; // retained
    engine2d::CCArray* m_shownRows = nullptr; // retained
    engine2d::CCArray* m_allRows = nullptr; // retained
    engine2d::CCSize m_cellSize;
    int m_retryCount = 0;
    std::unique_ptr<JSONLoader> m_loader;
    SWTableViewControllerDelegate* m_delegate = nullptr; // owns this controller
    unsigned m_reloadCount = 0;
};
