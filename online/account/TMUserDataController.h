// The player's save data as the account's cloud slot holds it: thirteen
// entries of the main player and the settings, keyed "1" to "13", written as
// a JSON object and enciphered like the cache files. It also asks the player
// before a recovery and tells the outcome in one-button alerts.
//
// Recovered data is applied only when every entry is there and the stage
// list is whole; a value below 0 leaves its own entry as it was, and a count
// larger than the game holds is held to its bound (CountLimits).
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "game/ui/CCAlertView.h"

#include <json/value.h>

#include <string>

class TMUserDataController : public engine2d::CCObject, public wrapper::CCAlertViewDelegate {
public:
    // The alerts it shows.
    enum AlertTag { kLoginFormTag = 0, kFailureTag = 1, kSuccessTag = 2, kConfirmTag = 3 };
    // The failure messages.
    enum FailType { kAccountError = 0, kUnknownError = 1 };
    static constexpr int kEntryCount = 13;
    // A stage list needs more entries than this.
    static constexpr unsigned kMinStageEntries = 3;
    // Longer lists are not a stage list of this game's.
    static constexpr unsigned kMaxStageEntries = 100;

    static TMUserDataController* sharedController();

    // Asks the player before the previous version's data is fetched; "OK"
    // logs in without an account for the download.
    void recoverByUdid();
    // Asks for an account's e-mail address and password instead; "OK" with
    // both typed logs in with them for the download.
    void startRecover();
    void showFailMessageWithType(int type);
    void showSucessMessage();
    // Applies recovered data (the slot's enciphered text) to the main player
    // and saves the record; anything else shows the unknown-error message.
    // True when it was applied.
    bool parseUserData(const Json::Value& data);
    // The main player's save data, enciphered; empty when it cannot be.
    std::string getUserData() const;

    engine2d::CCObject* getCCObject() override { return this; }
    void alertViewClickedButtonAtIndex(int index) override;

private:
    TMUserDataController() = default;
    void showMessage(const char* key, int tag);
};
