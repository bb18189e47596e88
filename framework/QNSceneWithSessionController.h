// The framework scene that runs session controllers: every frame it ticks
// the running ones in order, then takes out the ones that stopped and puts in
// the ones that were started, so that the list never changes while it is
// walked. The game scene's touches are forwarded to the running controllers.
#pragma once

#include <string>

#include "framework/CCSessionController.h"
#include "framework/QNScene.h"

class QNSceneWithSessionController : public QNScene, public CCSesstionControllerDelegate {
public:
    QNSceneWithSessionController() = default;
    ~QNSceneWithSessionController() override;

    // An autoreleased scene after init, or null.
    static QNSceneWithSessionController* create(const std::string& sceneName);

    void update(float dt) override;
    bool init(const std::string& sceneName) override;
    // Unschedules the controllers' selectors, then unbinds the scene; the
    // controllers are not stopped.
    void unbindControl() override;

    // Queues the controller to join at the end of the frame and starts it now.
    virtual void runSessionController(CCSessionController* controller);
    // Stops a running controller and queues it to leave at the end of the
    // frame; a pending one is ignored.
    virtual void removeSessionController(CCSessionController* controller);
    virtual void didRunSessionController(CCSessionController*) { }
    virtual void updateSessionControllers(float dt);

    void sessionControllerWillStart(CCSessionController*) override { }
    void sessionControllerDidStart(CCSessionController*) override { }
    void sessionControllerWillStop(CCSessionController*) override { }
    void sessionControllerDidStop(CCSessionController* controller) override;

    // Hands a touch to every running controller, in order.
    void dispatchTouchEvent(QNControl* control, const engine2d::CCPoint& point);

    engine2d::CCArray* getRunningControllers();
    engine2d::CCArray* getRemovedControllers();
    engine2d::CCArray* getAddedControllers();

private:
    static engine2d::CCArray* ensure(engine2d::CCArray*& array);

    engine2d::CCArray* m_runningControllers = nullptr;
    engine2d::CCArray* m_removedControllers = nullptr;
    engine2d::CCArray* m_addedControllers = nullptr;
};
