#include "online/account/LoginAlertView.h"

LoginAlertView* LoginAlertView::initWithTitle(const std::string& title, const std::string& message,
    wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    auto* alert = new LoginAlertView();
    alert->autorelease();
    alert->setUpWithFields(
        title, message, delegate, cancelButtonTitle, otherButtonTitles, kPasswordField + 1);
    return alert;
}
