/*
 * Sets the alert up through the base class, then adds every field, all of one size, in the order
 * given.
 */
#include "online/FieldAlertView.h"

void FieldAlertView::setUpWithFields(const std::string& title, const std::string& message,
    wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles, const std::vector<Field>& fields)
{
    // Only the cancel title and the first other title become buttons. With no other titles the
    // alert has the cancel button alone.
    std::vector<std::string> buttons { cancelButtonTitle };
    if (!otherButtonTitles.empty()) {
        buttons.push_back(otherButtonTitles.front());
    }
    setUp(title, message, delegate, buttons);
    for (const Field& field : fields) {
        addTextField(engine2d::CCRect(0, 0, kFieldWidth, kFieldHeight), field.input, field.placeholder);
    }
}
