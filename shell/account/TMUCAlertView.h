// The registration form's small alert: one text by its type and an OK
// button. It is visible as soon as it is added over the form; OK hands the
// type back to its target and the alert leaves. While it is over the form
// it takes the back key ahead of it, and answers it as OK.
#pragma once

#include "game/ui/BackKeyPanel.h"
#include "shell/account/TMUCLayoutView.h"

namespace engine2d {
class CCLabelTTF;
}

// Who hears the alert's OK.
class TMUCAlertTarget {
public:
    virtual void alertViewClosed(int alertType) = 0;

protected:
    ~TMUCAlertTarget() = default;
};

class TMUCAlertView : public BackKeyPanel<TMUCLayoutView> {
public:
    enum AlertType { kCheckUserInfo = 0, kEmailExist = 1, kNoNetwork = 2, kRegisterSuccess = 3 };
    enum Member { kContentView, kAlertText, kOk, kMemberCount };
    enum Button { kOkTag = 3 };
    static constexpr const char* kLayoutFile = "TMUCAlertView.ccb";
    static constexpr const char* kTabletLayoutFile = "TMUCAlertView_ipad.ccb";

    // Registered with the class registry as "TMUCAlertView".
    static engine2d::CCObject* create();
    static void registerClasses();
    // Autoreleased; null (one line on the log) when the layout is refused.
    static TMUCAlertView* createFromLayout(bool isPad);

    int alertType() const { return m_alertType; }
    // The text of the type (any other type: none).
    void setAlertType(int type);
    TMUCAlertTarget* target() const { return m_target; }
    void setTarget(TMUCAlertTarget* target) { m_target = target; }
    void show();
    bool isShown() const { return m_shown; }
    // OK.
    void close();
    engine2d::CCLabelTTF* alertText() const { return m_alertText; }

    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    void keyBackClicked() override { close(); }

private:
    TMUCAlertView();

    engine2d::CCLabelTTF* m_alertText = nullptr; // a child of the text's spot
    TMUCAlertTarget* m_target = nullptr; // the form, not owned
    int m_alertType = 0;
    bool m_shown = false;
};
