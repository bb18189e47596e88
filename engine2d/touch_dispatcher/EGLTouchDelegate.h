// What the GL view hands its touch sets to: the touch dispatcher implements it.
// Each set holds CCTouch objects; the event pointer is always null here.
#pragma once

namespace engine2d {

class CCSet;

class EGLTouchDelegate {
public:
    virtual void touchesBegan(CCSet* touches, void* event) = 0;
    virtual void touchesMoved(CCSet* touches, void* event) = 0;
    virtual void touchesEnded(CCSet* touches, void* event) = 0;
    virtual void touchesCancelled(CCSet* touches, void* event) = 0;
    virtual ~EGLTouchDelegate() = default;
};

} // namespace engine2d
