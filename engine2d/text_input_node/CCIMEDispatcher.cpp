/*
 * Keeps registered receivers in the order they were registered, plus one keyboard owner that is
 * one of them or null. Typed text and delete-backward go only to the owner; keyboard notices go to
 * every receiver in turn. Removing a receiver also clears ownership when that receiver held it.
 */
#include "engine2d/text_input_node/CCIMEDispatcher.h"

#include <algorithm>

#include "engine2d/text_input_node/CCIMEDelegate.h"

namespace engine2d {

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    static CCIMEDispatcher instance;
    return &instance;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate)
{
    // Null and duplicates are ignored, so each receiver gets each notice once.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate)
{
    std::erase(m_delegates, delegate);
    if (m_keyboardOwner == delegate) {
        m_keyboardOwner = nullptr;
    }
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate)
{
    // An unregistered receiver is refused and the owner stays as it was; null passes and clears
    // the owner.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        return false;
    }
    m_keyboardOwner = delegate;
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, std::size_t length)
{
    // Null or empty text is dropped rather than delivered.
    if (m_keyboardOwner && text && length > 0) {
        m_keyboardOwner->insertText(text, length);
    }
}

void CCIMEDispatcher::dispatchDeleteBackward()
{
    // Without an owner the key press is dropped.
    if (m_keyboardOwner) {
        m_keyboardOwner->deleteBackward();
    }
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    notifyAll(&CCIMEDelegate::keyboardWillShow, info);
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info)
{
    notifyAll(&CCIMEDelegate::keyboardDidShow, info);
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    notifyAll(&CCIMEDelegate::keyboardWillHide, info);
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info)
{
    notifyAll(&CCIMEDelegate::keyboardDidHide, info);
}

// Walked by index, so a receiver that leaves from inside its callback never
// leaves a dangling iterator behind.
void CCIMEDispatcher::notifyAll(
    void (CCIMEDelegate::*notice)(CCIMEKeyboardNotificationInfo&), CCIMEKeyboardNotificationInfo& info)
{
    for (std::size_t i = 0; i < m_delegates.size(); ++i) {
        (m_delegates[i]->*notice)(info);
    }
}

} // namespace engine2d
