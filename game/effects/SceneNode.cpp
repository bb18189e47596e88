/*
 * Drives a water background backed by a RippleModel. The constructor reads the window size and
 * subscribes to the foreground event. initWithTextureFile loads the picture, sets the model up
 * over the window and uploads index, vertex and texture-coordinate buffers, or falls back to a
 * stretched sprite when the model refuses. Each draw steps the model and re-uploads only the
 * texture coordinates before drawing the strip. The foreground handler deletes and remakes the
 * three buffers, and the destructor unsubscribes before it frees buffers, model and texture.
 */
#include "game/effects/SceneNode.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/Report.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "game/effects/RippleModel.h"

namespace engine2d {

namespace {

    // The constructor subscribes and the destructor unsubscribes under this one name; they must
    // match or the observer stays registered.
    constexpr const char* kForegroundEvent = "event_come_to_foreground";
    // Drops spread this many cells from their centre.
    constexpr unsigned int kDropRadius = 2;

} // namespace

SceneNode::SceneNode(unsigned int meshFactor)
    : m_meshFactor(meshFactor)
{
    // Read once: the water and the fallback picture both take the window size from construction
    // time and do not follow later changes.
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    m_width = window.width;
    m_height = window.height;
    // The water is the opaque backdrop: whatever blending came before
    // changes nothing of it.
    setGLServerState(0);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(SceneNode::onComeToForeground), kForegroundEvent, nullptr);
}

SceneNode::~SceneNode()
{
    // Unsubscribed first, so no foreground notification reaches a node whose buffers and model are
    // already gone.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
    deleteBuffers();
    if (m_model) {
        m_model->release();
    }
    if (m_texture) {
        m_texture->release();
    }
}

SceneNode* SceneNode::create(unsigned int meshFactor)
{
    auto* node = new SceneNode(meshFactor);
    // On failure, release drops the only reference, so the destructor runs and removes the
    // observer.
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SceneNode::loadShader(const char*, const char*)
{
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool SceneNode::initWithTextureFile(const char* file)
{
    // A null file name counts as a failed load: false, with no model and no buffers.
    CCTexture2D* texture = file ? CCTextureCache::sharedTextureCache()->addImage(file) : nullptr;
    if (!texture) {
        return false;
    }
    setRetained(m_texture, texture);
    m_textureSize = texture->getContentSize();
    auto* model = new RippleModel();
    // The window's whole-point size serves as both screen and texture size, so the pool is the
    // window divided by the mesh factor; for example, 1024x768 at factor 8 gives 128x96 cells.
    const auto width = static_cast<unsigned int>(m_width);
    const auto height = static_cast<unsigned int>(m_height);
    // A refused setup (for example, a mesh factor so large that the pool is under two cells) still
    // returns true; m_model stays null, so draw, touchAt and setDamping do nothing.
    if (!model->setup(width, height, m_meshFactor, kDropRadius, width, height)) {
        model->release();
        showPlainPicture();
        return true;
    }
    m_model = model;
    createBuffers();
    return true;
}

void SceneNode::showPlainPicture()
{
    CCSprite* picture = CCSprite::spriteWithTexture(m_texture);
    // A zero or negative texture size would divide by zero in the scales below.
    if (!picture || m_textureSize.width <= 0 || m_textureSize.height <= 0) {
        return;
    }
    picture->setAnchorPoint(CCPoint(0, 0));
    picture->setPosition(CCPoint(0, 0));
    // Stretches the texture to fill the window without keeping its aspect; a 512-wide texture in a
    // 1024-wide window gets scaleX 2.
    picture->setScaleX(m_width / m_textureSize.width);
    picture->setScaleY(m_height / m_textureSize.height);
    addChild(picture);
}

void SceneNode::setDamping(bool noDamping, float divisor)
{
    if (m_model) {
        m_model->setDamping(noDamping, divisor);
    }
}

void SceneNode::touchAt(const CCPoint& point)
{
    if (m_model) {
        m_model->addDrop(point);
    }
}

void SceneNode::createBuffers()
{
    if (!m_model) {
        return;
    }
    // The three names come from one call, in the order index, vertex, texture coordinates.
    GLuint buffers[3];
    glGenBuffers(3, buffers);
    m_indexBuffer = buffers[0];
    m_vertexBuffer = buffers[1];
    m_texCoordBuffer = buffers[2];
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // Indices and positions are uploaded once as static data because the mesh never moves; the
    // texture coordinates are dynamic because draw re-uploads them each frame.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_model->indexDataSize()),
        m_model->indexData(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_model->vertexDataSize()), m_model->vertexData(),
        GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_model->vertexDataSize()), m_model->texCoordData(),
        GL_DYNAMIC_DRAW);
    // Unbound so that later engine calls cannot write into these buffers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void SceneNode::deleteBuffers()
{
    const GLuint buffers[3] = { m_indexBuffer, m_vertexBuffer, m_texCoordBuffer };
    // A zero name means no buffer; a plain-picture node has all three at zero and skips the call.
    if (m_indexBuffer || m_vertexBuffer || m_texCoordBuffer) {
        glDeleteBuffers(3, buffers);
    }
    // Zeroed so that a second call, from the foreground handler and then the destructor, does not
    // delete the names again.
    m_indexBuffer = m_vertexBuffer = m_texCoordBuffer = 0;
}

void SceneNode::onComeToForeground(CCObject*)
{
    // The old names are given back first: on a context that survived, they
    // would otherwise hold their memory for the life of the process.
    deleteBuffers();
    // createBuffers returns early without a model, so a plain-picture node stays without buffers.
    createBuffers();
}

void SceneNode::draw()
{
    ccGLEnable(getGLServerState());
    if (CCGLProgram* program = getShaderProgram()) {
        program->use();
        program->setUniformForModelViewProjectionMatrix();
    }
    if (m_texture) {
        ccGLBindTexture2D(m_texture->getName());
        // Clamping keeps texture coordinates bent past 0 to 1 at the edges on the edge texels
        // instead of wrapping to the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // A zero index buffer means the buffers have not been made.
    if (m_model && m_indexBuffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        ccGLEnableVertexAttribs(AttribFlagPosition | AttribFlagTexCoords);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glVertexAttribPointer(AttribPosition, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(GLfloat), nullptr);
        // Stepped before the upload, so this frame shows the new surface; the upload happens even
        // while the water is still and step does nothing.
        m_model->step();
        glBindBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_model->vertexDataSize()), m_model->texCoordData(),
            GL_DYNAMIC_DRAW);
        glVertexAttribPointer(AttribTexCoords, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(GLfloat), nullptr);
        // indexCount is the byte size halved, one count for each 16-bit index.
        glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(m_model->indexCount()), GL_UNSIGNED_SHORT, nullptr);
        ++g_drawCount;
    }
    // Both targets are unbound, so the next node's draw starts from no buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace engine2d
