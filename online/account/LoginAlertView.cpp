/*
 * Builds the autoreleased log-in alert by handing FieldAlertView a plain text field and then a
 * hidden text field, each with a placeholder looked up through the shell's localized strings.
 */
#include "online/account/LoginAlertView.h"

#include "game/ports/ShellPort.h"

LoginAlertView* LoginAlertView::initWithTitle(const std::string& title, const std::string& message,
    wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    auto* alert = new LoginAlertView();
    alert->autorelease();
    ShellPort& shell = ShellPort::shared();
    alert->setUpWithFields(title, message, delegate, cancelButtonTitle, otherButtonTitles,
        { { FieldInput::Text, shell.getLocalizedString(kLoginPlaceholderKey) },
            { FieldInput::HiddenText, shell.getLocalizedString(kPasswordPlaceholderKey) } });
    return alert;
}
