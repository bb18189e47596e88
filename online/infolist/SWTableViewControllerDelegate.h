// The info list's reply handler: owns its SWTableViewController, takes the
// server's rows, asks the news store which of them to show, and reloads the
// table as rows turn ready.
//
// A reply is a list of at most kMaxRows row objects; anything else leaves
// the table as it was, with one line on the log. A failed load is asked once
// more, then given up with one line.
#pragma once

#include "online/infolist/SWSpriteLabelCellDataModel.h"
#include "online/infolist/SWTableViewController.h"

#include "services/JSONLoader.h"

class SWTableViewControllerDelegate : public JSONLoaderDelegate, public SWSpriteLabelCellDataModelObserver {
public:
    // Rows of one reply read; the rest are skipped.
    static constexpr unsigned kMaxRows = 100;
    // The table reloads after this many rows added, and after the last.
    static constexpr unsigned kRowsPerReload = 10;
    // Failed loads asked again.
    static constexpr int kMaxRetries = 1;

    // Takes the controller (retained) and becomes its delegate.
    explicit SWTableViewControllerDelegate(SWTableViewController* controller);
    ~SWTableViewControllerDelegate();
    SWTableViewControllerDelegate(const SWTableViewControllerDelegate&) = delete;
    SWTableViewControllerDelegate& operator=(const SWTableViewControllerDelegate&) = delete;

    SWTableViewController* tableViewController() const { return m_tableViewController; }

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;
    // A row turned ready later: shown when it belongs to the last reply.
    void cellDataModelDataReady(SWSpriteLabelCellDataModel* model) override;

private:
    void stopObserving(engine2d::CCArray* rows);

    SWTableViewController* m_tableViewController = nullptr; // retained
};
