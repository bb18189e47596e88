// The engine-drawn alert with text fields under its message, taking any
// text, shown or hidden: the base of the alerts that ask the player to
// type. Such an alert has the cancel button and the first of the other
// buttons' titles; the rest are dropped. The fields' texts can be read from the alert once a
// button has answered.
#pragma once

#include "game/ui/CCAlertView.h"
#include "online/NewVersionCheckHandel.h"

#include <string>
#include <vector>

class FieldAlertView : public wrapper::CCAlertView {
public:
    static constexpr float kFieldWidth = 220.0f;
    static constexpr float kFieldHeight = 30.0f;

    // -1 when the first version is older: the one comparison of versions.
    static int compareVersion(const char* version, const char* anotherVersion)
    {
        return NewVersionCheckHandel::compareVersion(version, anotherVersion);
    }

protected:
    // What a field takes (text, or text it hides) and what it shows while
    // empty.
    struct Field {
        FieldInput input = FieldInput::Text;
        std::string placeholder;
    };

    FieldAlertView() = default;
    // Set up as create does, with these fields, stacked in order.
    void setUpWithFields(const std::string& title, const std::string& message,
        wrapper::CCAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles, const std::vector<Field>& fields);
};
