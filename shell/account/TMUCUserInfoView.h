// The user-info panel: the registered e-mail address and user id, and OK,
// which hides it.
#pragma once

#include "shell/account/TMUCPanelView.h"

class TMUCUserInfoView : public TMUCPanelView {
public:
    enum Member {
        kContentView,
        kBackground,
        kLblEmail,
        kLblId,
        kLblIdField,
        kLblEmailField,
        kLblTitle,
        kBtnOk,
        kMemberCount
    };
    enum Button { kOkTag = 3 };
    static constexpr const char* kLayoutFile = "TMUCUserInfoView.ccb";
    static constexpr const char* kTabletLayoutFile = "TMUCUserInfoView_ipad.ccb";

    // Registered with the class registry as "TMUCUserInfoView".
    static engine2d::CCObject* create();
    static void registerClasses();
    // Autoreleased; null (one line on the log) when the layout is refused.
    static TMUCUserInfoView* createFromLayout(bool isPad);

    // The shown texts of the address and the id.
    std::string emailText() const;
    std::string idText() const;

    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;

private:
    TMUCUserInfoView();

    engine2d::CCLabelTTF* m_email = nullptr;
    engine2d::CCLabelTTF* m_id = nullptr;
};
