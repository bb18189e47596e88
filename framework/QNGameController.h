// The game controller: holds the current framework scene and runs it. The
// game's controller derives from it and decides the scene flow.
#pragma once

class QNScene;

class QNGameController {
public:
    QNGameController() = default;
    // Releases the current scene.
    virtual ~QNGameController();

    QNGameController(const QNGameController&) = delete;
    QNGameController& operator=(const QNGameController&) = delete;

    // The installed controller; reported and null when none is installed.
    static QNGameController* sharedGame();
    // Whether a controller is installed (asking sharedGame without one reports).
    static bool hasSharedGame();
    // Destroys the installed controller and installs this one (null allowed).
    static void setSharedGame(QNGameController* controller);

    // Has the director run the current scene's engine scene.
    virtual void run();
    virtual void didEnterBackground() { }

    QNScene* getScene() const { return m_scene; }
    // Unbinds and releases the old scene, keeps the new one.
    void setScene(QNScene* scene);

private:
    QNScene* m_scene = nullptr; // retained
};
