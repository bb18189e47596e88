/*
 * Builds an autoreleased alert with one text field through the field-alert setup.
 */
#include "shell/TextAlertView.h"

TextAlertView* TextAlertView::initWithTitle(const std::string& title, const std::string& message,
    wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    auto* alert = new TextAlertView();
    alert->autorelease();
    // The single default Field is the one that textField reads back at index 0.
    alert->setUpWithFields(title, message, delegate, cancelButtonTitle, otherButtonTitles, { Field {} });
    return alert;
}
