// The notification centre: a process-wide register of named observers.
//
// An object registers one of its member functions under a notification name
// and unregisters it when it goes away. A post calls, in the order they were
// registered, the functions registered under its name whose object is none
// or the posted one.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <string>

namespace engine2d {

class CCArray;

class CCNotificationObserver : public CCObject {
public:
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);

    virtual CCObject* getTarget() const { return m_target; }
    virtual SEL_CallFuncO getSelector() const { return m_selector; }
    virtual const char* getName() const { return m_name.c_str(); }
    virtual CCObject* getObject() const { return m_object; }

private:
    CCObject* m_target; // not retained
    SEL_CallFuncO m_selector;
    std::string m_name;
    CCObject* m_object; // not retained
};

class CCNotificationCenter : public CCObject {
public:
    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    ~CCNotificationCenter() override;

    // One registration per target and name: a second one is ignored.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);
    void removeObserver(CCObject* target, const char* name);

    // An observer that another observer's call removes is not called.
    void postNotification(const char* name, CCObject* object = nullptr);

    // Whether the target has an observer under that name.
    bool observerExisted(CCObject* target, const char* name) const;

private:
    CCNotificationCenter();

    CCArray* m_observers;
};

} // namespace engine2d
