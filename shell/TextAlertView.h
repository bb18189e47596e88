// An alert with one text field under its message, the engine-drawn alert
// of the game: the field takes any text, and its text can be read from the
// alert once a button has answered. Only the first of the other buttons'
// titles is taken; the rest are dropped.
#pragma once

#include "game/ui/CCAlertView.h"
#include "online/NewVersionCheckHandel.h"

#include <string>
#include <vector>

class TextAlertView : public wrapper::CCAlertView {
public:
    static constexpr float kFieldWidth = 220.0f;
    static constexpr float kFieldHeight = 30.0f;

    // Autoreleased; the cancel button first, then the first other title.
    static TextAlertView* initWithTitle(const std::string& title, const std::string& message,
        wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    // The text typed into the field.
    std::string textField() const { return getTextFieldText(0); }

    // -1 when the first version is older: the one comparison of versions.
    static int compareVersion(const char* version, const char* anotherVersion)
    {
        return NewVersionCheckHandel::compareVersion(version, anotherVersion);
    }

private:
    TextAlertView() = default;
};
