// The toast: a small rounded dark panel with a line of white text, laid
// over the running scene in the middle of the screen. It fades in, stays
// for its live duration and fades out, then leaves the scene. It takes no
// touches. Times run on the engine's clock.
#pragma once

#include <string>

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"

namespace engine2d {
class CCLabelTTF;
class CCSprite;
}

class RemindIndicator : public engine2d::CCNode, public engine2d::CCRGBAProtocol {
public:
    // Above the scene's layers and the alerts.
    static constexpr int kZOrder = 10100;

    // An autoreleased toast of 150 x 150 points at the origin.
    static RemindIndicator* defaultView();
    ~RemindIndicator() override;

    // Sets the text, then show.
    void showWithString(const std::string& text);
    // Does nothing while on screen; otherwise (again) puts the toast on the
    // running scene, centred, and fades it in.
    void show();
    // Fades out a toast that is on screen; nothing otherwise.
    void dismiss();

    // The node the toast goes on: the running scene.
    static engine2d::CCNode* superViewShouldAdd();
    // Centres the toast on the screen.
    void suitToCenter();
    // The ends of the two fades.
    void viewDidFadeIn();
    void viewDidFadeOut();

    bool isAlreadyOnScreen() const { return m_alreadyOnScreen; }
    double getFadeInTime() const { return m_fadeInTime; }
    void setFadeInTime(double seconds) { m_fadeInTime = seconds; }
    double getFadeOutTime() const { return m_fadeOutTime; }
    void setFadeOutTime(double seconds) { m_fadeOutTime = seconds; }
    double getLiveDuration() const { return m_liveDuration; }
    void setLiveDuration(double seconds) { m_liveDuration = seconds; }
    engine2d::CCLabelTTF* getIndicatorLabel() const { return m_indicatorLabel; }

    // The opacity is the whole toast's: the panel (itself 0.6 black) and
    // the text fade together.
    void setColor(const engine2d::ccColor3B& color) override { m_color = color; }
    const engine2d::ccColor3B& getColor() override { return m_color; }
    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override;
    void setIsOpacityModifyRGB(bool /*value*/) override { }
    bool getIsOpacityModifyRGB() override { return false; }

    // Taken off the scene by anything but its own fade-out (a scene
    // change), the toast counts as gone.
    void onExit() override;

private:
    RemindIndicator() = default;
    bool initWithSize(float width, float height);
    void liveTimerFired(float dt);

    double m_fadeInTime = 0.25;
    double m_fadeOutTime = 0.25;
    double m_liveDuration = static_cast<double>(0.7f);
    engine2d::CCSprite* m_panel = nullptr;            // a child
    engine2d::CCLabelTTF* m_indicatorLabel = nullptr; // a child
    engine2d::CCLabelTTF* m_shadowLabel = nullptr;    // a child
    engine2d::ccColor3B m_color = { 255, 255, 255 };
    GLubyte m_opacity = 255;
    bool m_alreadyOnScreen = false;
    bool m_liveTimerRunning = false;
};
