// The hook through which a node is drawn into a grabbed texture and then
// drawn again, distorted, by a grid. A node calls beforeDraw and afterDraw
// around its drawing while its grid is active; a concrete grid supplies blit.
#pragma once

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCGrabber;
class CCNode;
class CCTexture2D;

class CCGridBase : public CCObject {
public:
    ~CCGridBase() override;

    // The node calls the hooks only while the grid is active.
    virtual bool isActive() const { return m_active; }
    virtual void setActive(bool active) { m_active = active; }
    // Retained: the texture the grid draws with.
    virtual CCTexture2D* getTexture() const { return m_texture; }
    virtual void setTexture(CCTexture2D* texture);
    // Retained: redirects the node's drawing into the texture.
    virtual CCGrabber* getGrabber() const { return m_grabber; }
    virtual void setGrabber(CCGrabber* grabber);

    // Draws the grid with its texture.
    virtual void blit() = 0;

    // A pixel-exact orthographic projection of the window, the model-view
    // matrix reset.
    void set2DProjection();
    // Keeps the director's projection, projects in 2D and starts grabbing.
    void beforeDraw();
    // Stops grabbing, restores the projection and the target's camera, and
    // draws the grid.
    void afterDraw(CCNode* target);

private:
    bool m_active = false;
    CCTexture2D* m_texture = nullptr;
    CCGrabber* m_grabber = nullptr;
    ccDirectorProjection m_savedProjection = kCCDirectorProjection3D;
};

} // namespace engine2d
