// A node that draws the first n quads of a texture atlas made from an image
// of equal tiles, tinted through the "u_color" uniform. Subclasses fill the
// quads (updateAtlasValues).
#pragma once

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"

namespace engine2d {

class CCTextureAtlas;

class CCAtlasNode : public CCNode, public CCRGBAProtocol, public CCTextureProtocol {
public:
    CCAtlasNode();
    ~CCAtlasNode() override;

    static CCAtlasNode* create(
        const char* tile, unsigned int tileWidth, unsigned int tileHeight, unsigned int itemsToRender);

    // Without a texture the node releases itself and returns false: the
    // caller must not touch it then.
    bool initWithTileFile(
        const char* tile, unsigned int tileWidth, unsigned int tileHeight, unsigned int itemsToRender);

    void draw() override;

    virtual CCTextureAtlas* getTextureAtlas();
    virtual void setTextureAtlas(CCTextureAtlas* atlas);
    bool getIsOpacityModifyRGB() override;
    void setIsOpacityModifyRGB(bool value) override;
    ccBlendFunc getBlendFunc() override;
    void setBlendFunc(ccBlendFunc blendFunc) override;
    GLubyte getOpacity() override;
    void setOpacity(GLubyte opacity) override;
    // The colour as set while opacity modifies RGB, else the colour applied.
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    virtual unsigned int getQuadsToDraw();
    virtual void setQuadsToDraw(unsigned int count);
    // Subclasses write the atlas quads; here it only reports.
    virtual void updateAtlasValues();
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;

    unsigned int getItemsPerRow() const { return m_itemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_itemsPerColumn; }
    // The colour the draw sends as "u_color".
    ccColor4F getUniformColor() const;

protected:
    void calculateMaxItems();
    void updateBlendFunc();

    unsigned int m_itemsPerRow = 0;
    unsigned int m_itemsPerColumn = 0;
    unsigned int m_itemWidth = 0;
    unsigned int m_itemHeight = 0;
    ccColor3B m_colorUnmodified {};
    CCTextureAtlas* m_textureAtlas = nullptr;
    bool m_isOpacityModifyRGB = false;
    ccBlendFunc m_blendFunc;
    GLubyte m_opacity = 0;
    ccColor3B m_color {};
    unsigned int m_quadsToDraw = 0;
    GLint m_uniformColor = 0;
};

} // namespace engine2d
