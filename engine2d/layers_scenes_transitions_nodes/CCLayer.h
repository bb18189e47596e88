// Layers: full-window nodes that take input, and the two that paint their
// rectangle, one colour (CCLayerColor) or a two-colour gradient
// (CCLayerGradient).
//
// A layer's input registrations exist only while it is running: onEnter
// registers what is enabled, onExit takes it back, and the enable setters act
// at once on a running layer and only store the flag otherwise. A layer
// registers with the touch dispatcher before its children enter, so among
// equal priorities a parent layer is registered before the layers it holds.
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/platform/CCAccelerometerDelegate.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"

namespace engine2d {

class CCLayer : public CCNode,
                public CCTouchDelegate,
                public CCAccelerometerDelegate,
                public CCKeypadDelegate {
public:
    // Anchored at its centre, positioned by its lower-left corner.
    CCLayer();

    // Autoreleased; null when init fails.
    static CCLayer* create();

    // Takes the window size; touch and accelerometer start off.
    virtual bool init();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // A layer registered as a targeted receiver must override this: the
    // default reports the mistake and claims the touch.
    bool ccTouchBegan(CCTouch* touch, void* event) override;

    // A plain layer hears touch sets at priority 0; a layer that wants single
    // touches registers as a targeted receiver here instead.
    virtual void registerWithTouchDispatcher();

    virtual bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    virtual bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);

protected:
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keypadEnabled = false;
};

// Fills its rectangle with one colour; the vertices run (0, 0), (w, 0),
// (0, h), (w, h) as a triangle strip, each with its own colour in [0, 1].
class CCLayerColor : public CCLayer, public CCRGBAProtocol, public CCBlendProtocol {
public:
    // Transparent black, blending (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) until
    // initWithColor makes it (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
    CCLayerColor();

    // The colour over the whole window; autoreleased, null on failure.
    static CCLayerColor* create(const ccColor4B& color);

    // Transparent black over the window.
    bool init() override;
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);
    // Over the whole window.
    virtual bool initWithColor(const ccColor4B& color);

    void setContentSize(const CCSize& size) override;
    // Draws nothing while a blend would leave every pixel as it was.
    void draw() override;

    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override;
    const ccColor3B& getColor() override { return m_color; }
    void setColor(const ccColor3B& color) override;
    ccBlendFunc getBlendFunc() override { return m_blendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    // The colour is never premultiplied.
    void setIsOpacityModifyRGB(bool /*value*/) override { }
    bool getIsOpacityModifyRGB() override { return false; }

protected:
    // Writes the vertex colours from the colour and the opacity.
    virtual void updateColor();
    bool drawsNothing() const;

    GLfloat m_squareVertices[4][2] = {};
    ccColor4F m_squareColors[4];
    GLubyte m_opacity = 0;
    ccColor3B m_color;
    ccBlendFunc m_blendFunc = { GL_ONE, GL_ONE_MINUS_SRC_ALPHA };
};

// Fades from the start colour (the layer's colour) to the end colour along a
// direction, each end with its own opacity under the layer's opacity. With
// compressed interpolation the corners reach the pure end colours for any
// direction; without it only the edges of a diagonal do.
class CCLayerGradient : public CCLayerColor {
public:
    // Transparent black over the window, no direction; autoreleased, null on
    // failure. The setters then give it its colours.
    static CCLayerGradient* create();

    using CCLayerColor::initWithColor;
    // Downwards, from start at the top to end at the bottom.
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    // Compressed interpolation, over the whole window.
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& vector);

    virtual const ccColor3B& getStartColor() { return m_color; }
    virtual void setStartColor(const ccColor3B& color) { setColor(color); }
    virtual const ccColor3B& getEndColor() const { return m_endColor; }
    virtual void setEndColor(const ccColor3B& color);
    virtual GLubyte getStartOpacity() const { return m_startOpacity; }
    virtual void setStartOpacity(GLubyte opacity);
    virtual GLubyte getEndOpacity() const { return m_endOpacity; }
    virtual void setEndOpacity(GLubyte opacity);
    virtual const CCPoint& getVector() const { return m_alongVector; }
    virtual void setVector(const CCPoint& vector);
    virtual bool getIsCompressedInterpolation() const { return m_compressedInterpolation; }
    virtual void setIsCompressedInterpolation(bool compressed);

protected:
    // A zero direction leaves the plain fill of the start colour.
    void updateColor() override;

    ccColor3B m_endColor;
    GLubyte m_startOpacity = 0;
    GLubyte m_endOpacity = 0;
    CCPoint m_alongVector;
    bool m_compressedInterpolation = false;
};

} // namespace engine2d
