// The application's side of the platform's life-cycle events: the window
// (engine2d/platform/linux/InputPump) sends them, the shell installs one.
#pragma once

namespace engine2d {

class ApplicationEvents {
public:
    virtual ~ApplicationEvents() = default;
    virtual void applicationWillResignActive() = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationWillTerminate() = 0;
};

} // namespace engine2d
