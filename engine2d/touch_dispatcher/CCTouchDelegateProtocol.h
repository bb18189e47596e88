// The interface of touch receivers. Targeted receivers hear one touch at a
// time and must claim it in ccTouchBegan to hear its moves and its end;
// standard receivers hear whole sets of touches. A class overrides only the
// callbacks of its kind. A registered receiver must also be a CCObject: its
// handler keeps it alive through that side.
#pragma once

namespace engine2d {

class CCSet;
class CCTouch;

class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;

    // True claims the touch.
    virtual bool ccTouchBegan(CCTouch* /*touch*/, void* /*event*/) { return false; }
    virtual void ccTouchMoved(CCTouch* /*touch*/, void* /*event*/) { }
    virtual void ccTouchEnded(CCTouch* /*touch*/, void* /*event*/) { }
    virtual void ccTouchCancelled(CCTouch* /*touch*/, void* /*event*/) { }

    virtual void ccTouchesBegan(CCSet* /*touches*/, void* /*event*/) { }
    virtual void ccTouchesMoved(CCSet* /*touches*/, void* /*event*/) { }
    virtual void ccTouchesEnded(CCSet* /*touches*/, void* /*event*/) { }
    virtual void ccTouchesCancelled(CCSet* /*touches*/, void* /*event*/) { }
};

class CCTargetedTouchDelegate : public CCTouchDelegate { };

class CCStandardTouchDelegate : public CCTouchDelegate { };

} // namespace engine2d
