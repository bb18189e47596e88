// An alert with one text field under its message, the engine-drawn alert
// of the game: the field takes any text, and its text can be read from the
// alert once a button has answered. Only the first of the other buttons'
// titles is taken; the rest are dropped.
#pragma once

#include "online/FieldAlertView.h"

#include <string>
#include <vector>

class TextAlertView : public FieldAlertView {
public:
    // Autoreleased; the cancel button first, then the first other title.
    static TextAlertView* initWithTitle(const std::string& title, const std::string& message,
        wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    // The text typed into the field.
    std::string textField() const { return getTextFieldText(0); }

private:
    TextAlertView() = default;
};
