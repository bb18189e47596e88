// The screen shake: one shared node that, while a shake lasts, moves the
// camera of the current scene's root node to a random offset every interval,
// shifting the whole picture, and puts the camera back when the shake ends.
// The game scene drives it by calling update once per unpaused frame; the
// end of a shake is an action on the node, which therefore runs outside any
// scene.
//
// The node also carries a white colour layer, added transparent to the scene
// that was current when the node was made, and the flag and step of a flash
// that nothing starts.
#pragma once

#include "engine2d/base_nodes/CCNode.h"

namespace engine2d {
class CCLayerColor;
}

class CameraAnimation : public engine2d::CCNode {
public:
    CameraAnimation() = default;
    ~CameraAnimation() override;

    // Made and set up on first use.
    static CameraAnimation* sharedCameraAnimation();
    static void purgeSharedCameraAnimation();

    virtual int getAmplitude() const { return m_amplitude; }
    virtual void setAmplitude(int amplitude) { m_amplitude = amplitude; }
    virtual float getElapsed() const { return m_elapsed; }
    virtual void setElapsed(float elapsed) { m_elapsed = elapsed; }
    virtual float getInterval() const { return m_interval; }
    virtual void setInterval(float interval) { m_interval = interval; }
    virtual float getSpare() const { return m_spare; }
    virtual void setSpare(float spare) { m_spare = spare; }
    virtual bool isShaking() const { return m_shaking; }
    virtual void setShaking(bool shaking) { m_shaking = shaking; }
    virtual bool isFlashing() const { return m_flashing; }
    virtual void setFlashing(bool flashing) { m_flashing = flashing; }
    virtual int getFadeStep() const { return m_fadeStep; }
    virtual void setFadeStep(int step) { m_fadeStep = step; }
    // Retains the new layer and releases the old one.
    virtual engine2d::CCLayerColor* getColorLayer() const { return m_colorLayer; }
    virtual void setColorLayer(engine2d::CCLayerColor* layer);
    // Whoever started the shake; not retained, never read.
    virtual engine2d::CCObject* getOwner() const { return m_owner; }
    virtual void setOwner(engine2d::CCObject* owner) { m_owner = owner; }

    // The colour layer in the current scene, everything reset, and the node
    // marked running so that its actions go.
    void initCamera();
    // Offsets from 0 to amplitude - 1 points in x and y, a new one every
    // interval seconds, for duration seconds. An amplitude below 1 shakes
    // nothing.
    void startShake(int amplitude, float interval, float duration);
    // Ends a shake: the camera back at the origin.
    void resetShake();

    void update(float dt) override;

private:
    // The root node of the scene the game shows now, or null.
    static engine2d::CCNode* currentRoot();
    static void placeCamera(float x, float y);

    int m_amplitude = 0;
    float m_elapsed = 0.0f;
    float m_interval = 0.0f;
    float m_spare = 0.0f;
    bool m_shaking = false;
    bool m_flashing = false;
    int m_fadeStep = 0;
    engine2d::CCLayerColor* m_colorLayer = nullptr;
    engine2d::CCObject* m_owner = nullptr;
};
