/*
 * Forwards one text field's events to the e-mail view, which it addresses by m_tag. Each handler
 * leaves the view alone while none is attached, and both boolean handlers still return true.
 */
#include "shell/goodsshop/EmailInputListener.h"

#include "shell/StringUtil.h"
#include "shell/goodsshop/EBUserEmailInputViewBase.h"

bool EmailInputListener::textFieldShouldChange()
{
    if (m_emailInputView) {
        m_emailInputView->setFieldColour(m_tag, { 0, 0, 0 });
    }
    return true;
}

void EmailInputListener::textFieldDidEndEditing()
{
    if (!m_emailInputView) {
        return;
    }
    const std::string& text = m_emailInputView->fieldText(m_tag);
    bool valid = StringUtil::validateEmailAddress(text);
    // Field 1 must also pass the view's own check, so it turns green only when both checks pass.
    if (m_tag == 1) {
        valid = valid && m_emailInputView->validateEmailAddress();
    }
    m_emailInputView->setFieldColour(m_tag, valid ? engine2d::ccColor3B { 0, 255, 0 } : engine2d::ccColor3B { 255, 0, 0 });
    m_emailInputView->showMarks(m_tag, valid);
}

bool EmailInputListener::textFieldShouldReturn()
{
    if (!m_emailInputView) {
        return true;
    }
    if (m_tag == 0) {
        m_emailInputView->focus(1);
    } else {
        m_emailInputView->endEditing();
    }
    return true;
}
