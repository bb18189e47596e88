// Watches one field of the e-mail pop-up: typing turns its text black; the
// end of editing colours it green (a valid address; for the second field,
// the same valid address as the first) or red, with the field's marks; the
// return key moves on to the second field, or ends the typing there.
#pragma once

class EBUserEmailInputViewBase;

class EmailInputListener {
public:
    explicit EmailInputListener(int tag)
        : m_tag(tag)
    {
    }

    int tag() const { return m_tag; }
    EBUserEmailInputViewBase* emailInputView() const { return m_emailInputView; }
    void setEmailInputView(EBUserEmailInputViewBase* view) { m_emailInputView = view; }

    // The edit is always allowed.
    bool textFieldShouldChange();
    void textFieldDidEndEditing();
    bool textFieldShouldReturn();

private:
    int m_tag;
    EBUserEmailInputViewBase* m_emailInputView = nullptr;
};
