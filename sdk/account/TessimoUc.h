// The account client's public face: class operations over one process-wide
// engine (TMManager), each account function one request. Every operation but
// initWithAppKey and isTest does nothing until the engine exists; outcomes
// arrive later through the delegate, on the main thread. The request
// operations return the number of the request sent, which its outcome
// carries, or 0 when nothing was sent.
#pragma once

#include "sdk/account/TMManager.h"
#include "sdk/account/TMUserInfo.h"

#include <optional>
#include <string>

class TessimoUcDelegate;

class TessimoUc {
public:
    TessimoUc() = delete;

    // Trims both keys; makes the engine, in the test mode the flag gives,
    // when none exists yet. A second call changes nothing.
    static void initWithAppKey(const std::string& appKey, const std::string& secretKey);
    // Hands the delegate (not owned) to the engine.
    static void setDelegate(TessimoUcDelegate* delegate);
    // Counts only for an engine made afterwards.
    static void isTest(bool test);

    // A missing record is logged ("User Information is invalid") and not sent.
    static int registerWithTMUserInfo(const TMUserInfo* user);
    static int loginWithTMUserInfo(const TMUserInfo* user);
    // A log-in whose session only its outcome gets (TMManager::loginAside).
    static int loginAsideWithTMUserInfo(const TMUserInfo* user);
    // Makes a log-in's session the current one (TMManager::adoptSession).
    static void adoptSession(const TMSession& session);
    static int logout();

    // Cloud save slots; a value that is missing leaves out its own key only.
    // Without a session they go with the current one.
    using Text = std::optional<std::string>;
    static int getList(const Text& key);
    static int getData(const Text& key, const Text& version, const TMSession* session = nullptr);
    static int saveData(
        const Text& key, const Text& version, const Text& data, const TMSession* session = nullptr);
    static int deleteData(const Text& key, const Text& version);
    static int getLastestData(const Text& key);
    static int archiveData(const Text& key, const Text& version, const Text& data);
    static int paidRecord();

    // The record's parameters: the texts that have a value, the numbers always.
    static TMManager::Parameters getUserDict(const TMUserInfo& user);

    // Lets go of the engine and puts the test flag back.
    static void purge();
};
