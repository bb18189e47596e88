// The account panels as the account front opens them: read from their
// interface files and laid over the GL view.
#pragma once

#include "online/account/TMUserCenterController.h"

class AccountPanels : public TMUCPanels {
public:
    static AccountPanels& shared();

    TMUCRegisterPanel* openRegisterView(bool isPad) override;
    void openUserInfoView(bool isPad) override;
};
