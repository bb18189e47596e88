// Offers the store page once per run when the server's configuration names
// a newer version than the one installed. Versions compare by their first
// five dot-separated numbers.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "game/ui/CCAlertView.h"

class NewVersionCheckHandel : public engine2d::CCObject, public wrapper::CCAlertViewDelegate {
public:
    static NewVersionCheckHandel* sharedHandel();

    // Compares the installed version with the online one (null: nothing)
    // and offers the update when the installed one is older; only the first
    // call of a run checks.
    void checkVersion(const char* onlineVersion);
    // -1 when the installed version is older, 1 when newer, 0 when the same
    // or either is null. Missing numbers count as 0, a number by its
    // leading digits.
    static int compareVersion(const char* installed, const char* online);
    // "New Version Available" with "OK" (the store page) and "Cancel".
    void showAlertView();

    bool shouldCheck() const { return m_shouldCheck; }

    engine2d::CCObject* getCCObject() override { return this; }
    void alertViewClickedButtonAtIndex(int index) override;

private:
    NewVersionCheckHandel() = default;

    bool m_shouldCheck = true;
};
