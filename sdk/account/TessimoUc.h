// The account client's public face: class operations over one process-wide
// engine (TMManager), each account function one request. Every operation but
// initWithAppKey and isTest does nothing until the engine exists; outcomes
// arrive later through the delegate, on the main thread.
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
    static void registerWithTMUserInfo(const TMUserInfo* user);
    static void loginWithTMUserInfo(const TMUserInfo* user);
    static void logout();

    // Cloud save slots; a value that is missing leaves out its own key only.
    using Text = std::optional<std::string>;
    static void getList(const Text& key);
    static void getData(const Text& key, const Text& version);
    static void saveData(const Text& key, const Text& version, const Text& data);
    static void deleteData(const Text& key, const Text& version);
    static void getLastestData(const Text& key);
    static void archiveData(const Text& key, const Text& version, const Text& data);
    static void paidRecord();

    // The record's parameters: the texts that have a value, the numbers always.
    static TMManager::Parameters getUserDict(const TMUserInfo& user);

    // Lets go of the engine and puts the test flag back.
    static void purge();
};
