// Actions that do their work in a single step: showing or hiding the target,
// or calling back into game code (usually the last step of a sequence).
#pragma once

#include "engine2d/actions/CCAction.h"

namespace engine2d {

class CCActionInstant : public CCFiniteTimeAction {
public:
    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    // Runs the work: update (1).
    void step(float dt) override;
    void update(float time) override;
    // An autoreleased copy of the action.
    CCFiniteTimeAction* reverse() override;
};

class CCShow : public CCActionInstant {
public:
    static CCShow* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
};

// Calls a member function of the selector target, which stays retained while
// the action exists. A null selector calls nothing.
class CCCallFunc : public CCActionInstant {
public:
    ~CCCallFunc() override;

    static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;

    virtual bool initWithTarget(CCObject* selectorTarget);
    virtual void execute();

    CCObject* getTargetCallback() const { return m_pSelectorTarget; }

protected:
    CCObject* m_pSelectorTarget = nullptr;
    SEL_CallFunc m_pCallFunc = nullptr;
};

// The selector receives the node the action runs on.
class CCCallFuncN : public CCCallFunc {
public:
    static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);

    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector);

    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

private:
    SEL_CallFuncN m_pCallFuncN = nullptr;
};

// The selector receives the node and a pointer the action does not own.
class CCCallFuncND : public CCCallFuncN {
public:
    static CCCallFuncND* create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data);

    using CCCallFuncN::initWithTarget;
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* data);

    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

private:
    SEL_CallFuncND m_pCallFuncND = nullptr;
    void* m_data = nullptr;
};

} // namespace engine2d
