// A background picture drawn as water: a grid mesh over the window whose
// texture coordinates a RippleModel bends. A touch drops into the water; the
// rings spread and settle, and still water shows the picture undistorted.
//
// The vertex and index buffers go to GL once; only the texture coordinates
// are uploaded each frame. The GL context may be rebuilt while the
// application is away, so the buffers are made anew on its return to the
// foreground. When the model cannot be set up the node shows the picture
// plainly, without buffers.
#pragma once

#include <GLES2/gl2.h>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class RippleModel;

namespace engine2d {

class CCTexture2D;

class SceneNode : public CCLayer {
public:
    // Points per grid cell; the window's size is the water's size.
    explicit SceneNode(unsigned int meshFactor);
    ~SceneNode() override;

    // An autoreleased node after CCLayer's init, or null.
    static SceneNode* create(unsigned int meshFactor);

    // The engine's built-in position-and-texture program is enough: the
    // two file names are not read. True.
    bool loadShader(const char* vertexFile, const char* fragmentFile);
    // Loads and keeps the picture and sets the water up over it. False when
    // the picture cannot be loaded. Water that cannot be set up leaves the
    // picture shown plainly (true).
    bool initWithTextureFile(const char* file);
    void setDamping(bool noDamping, float divisor);
    // A drop at a point, in points.
    void touchAt(const CCPoint& point);

    void draw() override;
    // The GL context may have been rebuilt: the buffers are made anew.
    virtual void onComeToForeground(CCObject* sender);

    // Null while there is no water (no picture, or water refused).
    RippleModel* getModel() const { return m_model; }
    CCTexture2D* getTexture() const { return m_texture; }
    GLuint getVertexBuffer() const { return m_vertexBuffer; }
    GLuint getTexCoordBuffer() const { return m_texCoordBuffer; }
    GLuint getIndexBuffer() const { return m_indexBuffer; }

private:
    void createBuffers();
    void deleteBuffers();
    void showPlainPicture();

    GLuint m_vertexBuffer = 0;
    GLuint m_texCoordBuffer = 0;
    GLuint m_indexBuffer = 0;
    float m_width = 0;
    float m_height = 0;
    CCSize m_textureSize;
    unsigned int m_meshFactor;
    RippleModel* m_model = nullptr; // owned
    CCTexture2D* m_texture = nullptr; // retained
};

} // namespace engine2d
