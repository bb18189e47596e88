// The director: the frame loop and the engine's global rendering state.
//
// There is one director, a CCDisplayLinkDirector driven by the frame driver.
// Each tick of its main loop advances the scheduler by the time since the
// previous tick (unless paused), switches to a newly requested scene, draws the
// running scene, presents the frame and then drains the autorelease pool.
// Drawing needs a GL view; without one (headless runs) a frame still advances
// time and switches scenes, and only the GL work is left out.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCAccelerometer;
class CCActionManager;
class CCArray;
class CCEGLView;
class CCKeypadDispatcher;
class CCLabelTTF;
class CCNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

// GL draw calls made since the statistics display last reset it. The drawing
// code of layers, sprites and texture atlases counts into it.
extern unsigned int g_drawCount;

enum ccDirectorProjection {
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
};

class CCDirector : public CCObject {
public:
    // The one director; the first call initialises it.
    static CCDirector* sharedDirector();

    ~CCDirector() override;

    virtual bool init();
    virtual void setAnimationInterval(double seconds) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    virtual CCScheduler* getScheduler() { return m_scheduler; }
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager() { return m_actionManager; }
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCTouchDispatcher* getTouchDispatcher() { return m_touchDispatcher; }
    virtual void setTouchDispatcher(CCTouchDispatcher* touchDispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher() { return m_keypadDispatcher; }
    virtual void setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher);
    virtual CCAccelerometer* getAccelerometer() { return m_accelerometer; }
    // Takes ownership; the previous accelerometer is destroyed.
    virtual void setAccelerometer(CCAccelerometer* accelerometer);

    // The view that frames are drawn into; null until the start-up code sets it.
    CCEGLView* getOpenGLView() { return m_openGLView; }
    void setOpenGLView(CCEGLView* view);
    void setGLDefaultValues();
    void setDepthTest(bool on);
    void setProjection(ccDirectorProjection projection);
    ccDirectorProjection getProjection() const { return m_projection; }
    void reshapeProjection();

    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }

    CCSize getWinSize() const { return m_winSizeInPoints; }
    CCSize getWinSizeInPixels() const { return m_winSizeInPixels; }
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(float factor);
    bool enableRetinaDisplay(bool enabled);
    bool isRetinaDisplay() const { return m_retinaDisplay; }

    // Drops the bitmap-font descriptions and the textures nothing else holds.
    void purgeCachedData();

    // View coordinates (origin top-left) to GL coordinates (origin bottom-left).
    CCPoint convertToGL(const CCPoint& point) const;

    // Scenes. A requested scene becomes the running one in the next drawn frame.
    void runWithScene(CCScene* scene);
    void pushScene(CCScene* scene);
    void replaceScene(CCScene* scene);
    CCScene* getRunningScene() { return m_runningScene; }
    // A node drawn over the running scene in every frame and kept across
    // scene changes: the views laid over the GL view. It is retained and
    // entered (so its actions and timers run); null takes it away.
    void setOverlayNode(CCNode* node);
    CCNode* getOverlayNode() { return m_overlayNode; }
    // The director is purged by the next tick.
    void end();
    // Purges the director at once, as the tick after end() would: for the
    // end of the run, when no tick follows. Whatever is open on the running
    // scene leaves the stage (onExit, cleanup) before the caches and the
    // GL view go.
    void endNow();
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    double getAnimationInterval() const { return m_animationInterval; }

    // Draws one frame without draining the autorelease pool.
    void drawScene();

    unsigned int getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return m_deltaTime; }
    float getSecondsPerFrame() const { return m_secondsPerFrame; }

protected:
    CCDirector() = default;

    void purgeDirector();
    // The running scene leaves the stage (onExit, cleanup), with the scenes
    // kept under it and the overlay; the touch handlers go first.
    void takeScenesOffStage();
    void setNextScene();
    void showStats();
    void createStatsLabel();
    void releaseStatsLabels();
    void updateContentScaleFactor();
    void calculateDeltaTime();

    CCScheduler* m_scheduler = nullptr;
    CCActionManager* m_actionManager = nullptr;
    CCTouchDispatcher* m_touchDispatcher = nullptr;
    CCKeypadDispatcher* m_keypadDispatcher = nullptr;
    CCAccelerometer* m_accelerometer = nullptr; // owned, not reference-counted
    bool m_purgeDirectorInNextLoop = false;
    CCEGLView* m_openGLView = nullptr;
    double m_animationInterval = 1.0 / 60;
    double m_oldAnimationInterval = 1.0 / 60;
    bool m_displayStats = false;
    // Statistics: frames and time since the figures were last refreshed.
    float m_accumDt = 0;
    float m_frameRate = 0;
    CCLabelTTF* m_FPSLabel = nullptr;
    CCLabelTTF* m_SPFLabel = nullptr;
    CCLabelTTF* m_drawsLabel = nullptr;
    bool m_paused = false;
    bool m_depthTest = false; // as setDepthTest left it
    unsigned int m_totalFrames = 0;
    unsigned int m_frames = 0;
    float m_secondsPerFrame = 0;
    CCScene* m_runningScene = nullptr;
    CCScene* m_nextScene = nullptr; // not retained: the scene stack holds it
    CCNode* m_overlayNode = nullptr;
    bool m_sendCleanupToScene = false;
    CCArray* m_scenesStack = nullptr;
    // Seconds on the frame clock at the previous tick.
    double m_lastUpdate = 0;
    float m_deltaTime = 0;
    bool m_nextDeltaTimeZero = false;
    ccDirectorProjection m_projection = kCCDirectorProjection3D;
    CCSize m_winSizeInPoints;
    CCSize m_winSizeInPixels;
    float m_contentScaleFactor = 1.0f;
    bool m_contentScaleSupported = false;
    bool m_retinaDisplay = false;
};

class CCDisplayLinkDirector : public CCDirector {
public:
    void setAnimationInterval(double seconds) override;
    void stopAnimation() override;
    void startAnimation() override;
    void mainLoop() override;

    bool isAnimationStopped() const { return m_invalid; }

private:
    bool m_invalid = false;
};

} // namespace engine2d
