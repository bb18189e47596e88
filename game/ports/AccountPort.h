// What the game hands the player's account (the user centre of sdk/
// through the shell): values of the record archived under their keys, and
// the player's data when a game scene goes. Without an account nothing
// leaves the machine.
#pragma once

#include "game/ports/Port.h"

#include <string>

class AccountPort : public Port<AccountPort> {
public:
    virtual void userCenterArchiveData(const std::string& /*key*/, const std::string& /*text*/) { }
    // Saves the player's data to the account, when signed in.
    virtual void userCenterLoginAndSaveUserData() { }
};
