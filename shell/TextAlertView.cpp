#include "shell/TextAlertView.h"

TextAlertView* TextAlertView::initWithTitle(const std::string& title, const std::string& message,
    wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    std::vector<std::string> buttons { cancelButtonTitle };
    if (!otherButtonTitles.empty()) {
        buttons.push_back(otherButtonTitles.front());
    }
    auto* alert = new TextAlertView();
    alert->autorelease();
    alert->setUp(title, message, delegate, buttons);
    alert->addTextField(engine2d::CCRect(0, 0, kFieldWidth, kFieldHeight), FieldInput::Text);
    return alert;
}
