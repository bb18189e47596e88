/*
 * Implements layers that route touch, accelerometer and keypad input to themselves, and the colour
 * and gradient layers that draw one quad. Each enable flag is stored at once but becomes a
 * registration only while the layer runs; onEnter and onExit add and remove whatever is enabled.
 * CCLayerColor keeps four corner positions and four corner colours. The colour and opacity setters
 * rewrite the colours through the virtual updateColor, which CCLayerGradient overrides to blend
 * two colours along a direction, and draw sends the quad as a triangle strip unless it would
 * change no pixel.
 */
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

#include <cmath>

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/platform/CCAccelerometer.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

namespace engine2d {

namespace {

    // The director's input services; any of them may have been taken away.
    CCTouchDispatcher* touchDispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }
    CCKeypadDispatcher* keypadDispatcher() { return CCDirector::sharedDirector()->getKeypadDispatcher(); }

    // Does nothing when the director has no accelerometer.
    void setAccelerometerDelegate(CCAccelerometerDelegate* delegate)
    {
        if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer()) {
            accelerometer->setDelegate(delegate);
        }
    }

    // A new node run through one initialiser: autoreleased, or destroyed and null
    // when the initialiser fails.
    template <typename Node, typename Initialise> Node* createInitialised(Initialise initialise)
    {
        Node* node = new Node();
        if (!initialise(node)) {
            node->release();
            return nullptr;
        }
        node->autorelease();
        return node;
    }

} // namespace

CCLayer::CCLayer()
{
    m_isRelativeAnchorPoint = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer* CCLayer::create()
{
    return createInitialised<CCLayer>([](CCLayer* layer) { return layer->init(); });
}

bool CCLayer::init()
{
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    m_touchEnabled = false;
    m_accelerometerEnabled = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = touchDispatcher()) {
        dispatcher->addStandardDelegate(this, 0);
    }
}

void CCLayer::setTouchEnabled(bool enabled)
{
    // Repeating the current value does nothing, so a running layer is never registered twice by
    // this setter.
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (!m_running) {
        return;
    }
    if (enabled) {
        registerWithTouchDispatcher();
    } else if (CCTouchDispatcher* dispatcher = touchDispatcher()) {
        dispatcher->removeDelegate(this);
    }
}

void CCLayer::setAccelerometerEnabled(bool enabled)
{
    if (enabled == m_accelerometerEnabled) {
        return;
    }
    m_accelerometerEnabled = enabled;
    if (m_running) {
        setAccelerometerDelegate(enabled ? this : nullptr);
    }
}

void CCLayer::setKeypadEnabled(bool enabled)
{
    if (enabled == m_keypadEnabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (!m_running) {
        return;
    }
    if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
        if (enabled) {
            dispatcher->addDelegate(this);
        } else {
            dispatcher->removeDelegate(this);
        }
    }
}

void CCLayer::onEnter()
{
    if (m_touchEnabled) {
        registerWithTouchDispatcher();
    }
    CCNode::onEnter();
    if (m_accelerometerEnabled) {
        setAccelerometerDelegate(this);
    }
    if (m_keypadEnabled) {
        if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
            dispatcher->addDelegate(this);
        }
    }
}

void CCLayer::onEnterTransitionDidFinish()
{
    // onExit sets the accelerometer delegate to null outright, not only when it is this layer. If
    // another layer's onExit ran after this layer's onEnter, setting it again once the transition
    // has finished restores it.
    if (m_accelerometerEnabled) {
        setAccelerometerDelegate(this);
    }
    CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit()
{
    if (m_touchEnabled) {
        if (CCTouchDispatcher* dispatcher = touchDispatcher()) {
            dispatcher->removeDelegate(this);
        }
    }
    if (m_accelerometerEnabled) {
        setAccelerometerDelegate(nullptr);
    }
    if (m_keypadEnabled) {
        if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
            dispatcher->removeDelegate(this);
        }
    }
    CCNode::onExit();
}

bool CCLayer::ccTouchBegan(CCTouch* /*touch*/, void* /*event*/)
{
    CCAssert(false, "a layer that takes single touches must override ccTouchBegan");
    return true;
}

CCLayerColor::CCLayerColor() = default;

CCLayerColor* CCLayerColor::create(const ccColor4B& color)
{
    return createInitialised<CCLayerColor>(
        [&color](CCLayerColor* layer) { return layer->initWithColor(color); });
}

bool CCLayerColor::init() { return initWithColor(ccColor4B { 0, 0, 0, 0 }); }

bool CCLayerColor::initWithColor(const ccColor4B& color)
{
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat width, GLfloat height)
{
    if (!CCLayer::init()) {
        return false;
    }
    // Straight, non-premultiplied alpha, matching colours that are never premultiplied.
    m_blendFunc = { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA };
    m_color = { color.r, color.g, color.b };
    m_opacity = color.a;
    // Every corner starts at the origin; setContentSize below moves corners 1 to 3 out to the
    // size.
    for (auto& vertex : m_squareVertices) {
        vertex[0] = 0.0f;
        vertex[1] = 0.0f;
    }
    // Runs the virtual updateColor, so a gradient's version already sees the fields its
    // initialiser set.
    updateColor();
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

void CCLayerColor::setContentSize(const CCSize& size)
{
    // Corner 0 stays at (0, 0); for 200 by 100 the corners become (0, 0), (200, 0), (0, 100),
    // (200, 100).
    m_squareVertices[1][0] = size.width;
    m_squareVertices[2][1] = size.height;
    m_squareVertices[3][0] = size.width;
    m_squareVertices[3][1] = size.height;
    CCLayer::setContentSize(size);
}

void CCLayerColor::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    updateColor();
}

void CCLayerColor::setColor(const ccColor3B& color)
{
    m_color = color;
    updateColor();
}

void CCLayerColor::updateColor()
{
    for (ccColor4F& vertexColor : m_squareColors) {
        // Each corner gets the same colour; for colour (255, 128, 0) at opacity 51 that is (1,
        // about 0.502, 0, 0.2).
        vertexColor = { m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f, m_opacity / 255.0f };
    }
}

// A fully faded layer (often the whole screen) leaves every pixel as it
// was, yet would cost as much as any fill of its size.
bool CCLayerColor::drawsNothing() const
{
    // Nothing is drawn only if all four corners are fully transparent and the blend check passes
    // for each. The black flag matters when the source factor is GL_ONE: there a transparent
    // corner still adds its colour, so only black leaves the screen unchanged.
    for (const ccColor4F& colour : m_squareColors) {
        const bool black = colour.r == 0 && colour.g == 0 && colour.b == 0;
        if (colour.a != 0 || !ccGLBlendKeepsScreen(m_glServerState, m_blendFunc.src, m_blendFunc.dst, black)) {
            return false;
        }
    }
    return true;
}

void CCLayerColor::draw()
{
    if (drawsNothing()) {
        return;
    }
    ccGLEnable(m_glServerState);
    // Without a shader program of its own, the quad is drawn with whatever GL program is current.
    if (m_shaderProgram) {
        m_shaderProgram->use();
        m_shaderProgram->setUniformForModelViewProjectionMatrix();
    }
    ccGLEnableVertexAttribs(AttribFlagPosition | AttribFlagColor);
    glVertexAttribPointer(AttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_squareVertices);
    glVertexAttribPointer(AttribColor, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_drawCount;
}

CCLayerGradient* CCLayerGradient::create()
{
    return createInitialised<CCLayerGradient>([](CCLayerGradient* layer) { return layer->init(); });
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end)
{
    return initWithColor(start, end, CCPoint(0.0f, -1.0f));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& vector)
{
    // Set before the base initialiser, because that calls the virtual updateColor, which reads
    // them.
    m_endColor = { end.r, end.g, end.b };
    m_endOpacity = end.a;
    m_startOpacity = start.a;
    m_alongVector = vector;
    m_compressedInterpolation = true;
    // The start colour goes in fully opaque, so the layer's opacity starts at 255; each end's own
    // opacity is held apart and multiplied in by updateColor.
    return CCLayerColor::initWithColor(ccColor4B { start.r, start.g, start.b, 255 });
}

void CCLayerGradient::setEndColor(const ccColor3B& color)
{
    m_endColor = color;
    updateColor();
}

void CCLayerGradient::setStartOpacity(GLubyte opacity)
{
    m_startOpacity = opacity;
    updateColor();
}

void CCLayerGradient::setEndOpacity(GLubyte opacity)
{
    m_endOpacity = opacity;
    updateColor();
}

void CCLayerGradient::setVector(const CCPoint& vector)
{
    m_alongVector = vector;
    updateColor();
}

void CCLayerGradient::setIsCompressedInterpolation(bool compressed)
{
    m_compressedInterpolation = compressed;
    updateColor();
}

void CCLayerGradient::updateColor()
{
    // Fills every corner with the start colour first; the gradient below overwrites all four.
    CCLayerColor::updateColor();

    const float length = std::sqrt(m_alongVector.x * m_alongVector.x + m_alongVector.y * m_alongVector.y);
    if (length == 0.0f) {
        return;
    }
    float ux = m_alongVector.x / length;
    float uy = m_alongVector.y / length;
    // c is the square root of 2. Uncompressed, the direction (1, 0) gives corner shares 0.854 and
    // 0.146, so no corner reaches a pure colour. Compressed stretches ux to 1.414, giving shares 1
    // and 0.
    constexpr float c = 1.4142135f;
    if (m_compressedInterpolation) {
        // Stretched so that the farthest corner along the direction lies at
        // the full distance: the corners then reach the pure colours.
        const float stretch = c / (std::fabs(ux) + std::fabs(uy));
        ux *= stretch;
        uy *= stretch;
    }

    // Each end's opacity is scaled by the layer's opacity: start opacity 255 under layer opacity
    // 128 gives alpha 128/255, about 0.5.
    const float opacity = m_opacity / 255.0f;
    const ccColor4F start
        = { m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f, m_startOpacity * opacity / 255.0f };
    const ccColor4F end = { m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
        m_endOpacity * opacity / 255.0f };

    // Share of the start colour at each corner, in vertex order.
    const float shares[4] = {
        (c + ux + uy) / (2 * c),
        (c - ux + uy) / (2 * c),
        (c + ux - uy) / (2 * c),
        (c - ux - uy) / (2 * c),
    };
    // For the default direction (0, -1), compression gives uy = -1.414. The bottom corners 0 and 1
    // then get share 0 (the pure end colour) and the top corners 2 and 3 get share 1 (the pure
    // start colour).
    for (int i = 0; i < 4; ++i) {
        const float k = shares[i];
        m_squareColors[i] = { end.r + (start.r - end.r) * k, end.g + (start.g - end.g) * k,
            end.b + (start.b - end.b) * k, end.a + (start.a - end.a) * k };
    }
}

} // namespace engine2d
