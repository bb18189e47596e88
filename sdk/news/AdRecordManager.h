// The news records: which of the server's news and ad messages have been shown.
// Every message shown is kept as a row of "AdRecord.sqlite" in the Documents
// folder with a used flag; from a list of messages the manager works out the
// new ones and the older ones that still fill the list, and every 180 s it
// asks the info-list address for the current messages, posting
// kNotifyHaveNewRecord (no object) through the notification centre when the
// reply holds a new one.
//
// Everything runs on the main thread: the poll on the engine's scheduler, the
// loader's callbacks through the main-thread queue. A store that is corrupt is
// moved aside and a fresh one made; one that cannot be made at all leaves the
// manager working without it (every message reads as not stored).
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "services/JSONLoader.h"

#include <json/value.h>

#include <cstddef>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordStore;

class AdRecordManager : public engine2d::CCObject, public JSONLoaderDelegate {
public:
    static constexpr const char* kFileName = "AdRecord.sqlite";
    static constexpr const char* kNotifyHaveNewRecord = "NotifyHaveNewRecord";
    static constexpr float kPollSeconds = 180.0f;
    // Immediate retries of a failed poll in the life of the process.
    static constexpr int kMaxRetries = 2;
    // Rows of one reply looked at; the rest are skipped with one line.
    static constexpr std::size_t kMaxRows = 100;
    // The list shows at least this many messages when it has them.
    static constexpr std::size_t kListFill = 8;
    // The messages' "messageDate" format.
    static constexpr const char* kMessageDateFormat = "yyyy-MM-dd HH:mm";

    // Made on first use; the first poll runs kPollSeconds later.
    static AdRecordManager* shareAdRecordManager();
    // Stops the poll and forgets the shared instance (tests and shutdown).
    static void purgeShared();

    static std::string storePath();

    // Starts a poll of the info-list address.
    void checkForNewRecord();
    // A poll (or its retry) is under way.
    bool isPolling() const { return m_jasonLoader != nullptr; }

    bool isAdIdIsNew(const std::string& adID) const;
    bool isOldMessageToShow(const std::string& adID) const;
    // Moves the identifier from the new list to the older list.
    void removeInNewAdIDArray(const std::string& adID);
    // The identifiers met in no store and in no earlier new list, counted
    // over the life of the manager.
    int newRecordCount() const { return m_newRecordCount; }
    // Set by a list that holds a new message and cleared once that is
    // announced, so observers of the announcement read it set.
    bool haveNewRecord() const { return m_haveNewRecord; }
    const std::vector<std::string>& adIDArray() const { return m_adIDArray; }
    const std::vector<std::string>& oldIDToShowArray() const { return m_oldIDToShowArray; }

    bool isAdIsExistInDataBase(const std::string& adID) const;
    bool adRecordIsUsed(const std::string& adID) const;
    // Stores a new, unused record of the message (an info-list row); false
    // when it could not be written.
    bool saveAdRecord(const Json::Value& message);
    // Marks every record of the identifier used; false when that could not
    // be written.
    bool setRecordIsUsed(const std::string& adID);
    // Always false: nothing is kept elsewhere.
    bool isExistInLocal(const std::string& adID) const;

    // Local time through a date pattern of the letters yyyy, MM, dd, HH, mm
    // and ss (anything else is taken literally); none when the text does not
    // fit the pattern or names no real time.
    static std::optional<std::time_t> formatedStringToNSDate(const std::string& text, const std::string& format);
    static std::string nsdateToFormatedString(std::time_t date, const std::string& format);

    // Works out the new and the older messages from a list of messages (the
    // poll's reply) and announces new ones.
    void updateWithMessages(const Json::Value& messages);

    void JSONLoaderDidLoad(JSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(JSONLoader* loader, const engine2d::HttpError& error) override;

    ~AdRecordManager() override;
    AdRecordManager(const AdRecordManager&) = delete;
    AdRecordManager& operator=(const AdRecordManager&) = delete;

private:
    AdRecordManager();
    void updateTimerFired(float);
    // The store for one operation, or none when there is no store.
    RecordStore* store() const;

    bool m_haveNewRecord = false;
    int m_newRecordCount = 0;
    std::vector<std::string> m_adIDArray;
    std::vector<std::string> m_oldIDToShowArray;
    std::unique_ptr<JSONLoader> m_jasonLoader;
    int m_retryCount = 0;
    std::unique_ptr<RecordStore> m_store;
};
