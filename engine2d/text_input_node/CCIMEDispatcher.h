// Routes text input to its receivers: typed text and delete-backward go to the
// receiver that has the keyboard, keyboard show and hide notices to every
// receiver. The window layer feeds the dispatch operations.
#pragma once

#include <cstddef>
#include <vector>

namespace engine2d {

class CCIMEDelegate;
struct CCIMEKeyboardNotificationInfo;

class CCIMEDispatcher {
public:
    // The one instance, made on first use; it lives for the process.
    static CCIMEDispatcher* sharedDispatcher();

    // Receivers are not retained; one must be removed before it is destroyed.
    void addDelegate(CCIMEDelegate* delegate);
    // Also takes the keyboard away from it.
    void removeDelegate(CCIMEDelegate* delegate);
    // Gives the keyboard to a registered receiver; null takes it away.
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    CCIMEDelegate* getKeyboardOwner() const { return m_keyboardOwner; }

    void dispatchInsertText(const char* text, std::size_t length);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

private:
    void notifyAll(
        void (CCIMEDelegate::*notice)(CCIMEKeyboardNotificationInfo&), CCIMEKeyboardNotificationInfo& info);

    std::vector<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_keyboardOwner = nullptr;
};

} // namespace engine2d
