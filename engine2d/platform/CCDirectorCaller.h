// The display link that steps the director's main loop once every `interval`
// display refreshes.
#pragma once

#include <memory>

namespace engine2d {

class DisplayLink;

// Drives the director from the display link; one shared instance.
class CCDirectorCaller {
public:
    static CCDirectorCaller* sharedDirectorCaller();
    // Destroys the shared instance; a later sharedDirectorCaller makes a new one.
    static void destroy();

    // Replaces the current display link by a new one with the current interval.
    void startMainLoop();
    // interval = trunc(seconds x 60), then a new display link as startMainLoop.
    void setAnimationInterval(double seconds);
    // One step of the director's main loop.
    void doCaller(DisplayLink* link);

    int interval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }

    // The link currently scheduled by this object, or null.
    const DisplayLink* displayLink() const { return m_displayLink.get(); }

private:
    CCDirectorCaller() = default;
    ~CCDirectorCaller();
    void invalidateDisplayLink();

    std::shared_ptr<DisplayLink> m_displayLink;
    int m_interval = 1;
};

} // namespace engine2d
