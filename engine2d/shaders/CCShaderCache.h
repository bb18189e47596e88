// The shared cache of the seven built-in programs, built together on first
// use and handed out by key.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCDictionary;
class CCGLProgram;

inline constexpr const char* kCCShader_PositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kCCShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* kCCShader_PositionColor = "ShaderPositionColor";
inline constexpr const char* kCCShader_PositionTexture = "ShaderPositionTexture";
inline constexpr const char* kCCShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kCCShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* kCCShader_Position_uColor = "ShaderPosition_uColor";

// The built-in programs in the order they are built.
enum {
    kCCShaderType_PositionTextureColor,
    kCCShaderType_PositionTextureColorAlphaTest,
    kCCShaderType_PositionColor,
    kCCShaderType_PositionTexture,
    kCCShaderType_PositionTexture_uColor,
    kCCShaderType_PositionTextureA8Color,
    kCCShaderType_Position_uColor,
    kCCShaderType_MAX,
};

class CCShaderCache : public CCObject {
public:
    // Built, with all seven programs, on first use; a GL context must be current.
    static CCShaderCache* sharedShaderCache();
    // Releases the cache; programs still held by nodes live on with them.
    static void purgeSharedShaderCache();

    ~CCShaderCache() override;

    bool init();
    void loadDefaultShaders();
    // Compiles, binds the attributes of, links and sets up one built-in
    // program; a type outside the built-in ones does nothing.
    void loadDefaultShader(CCGLProgram* program, int type);
    // Null when no program is stored under the key.
    CCGLProgram* programForKey(const char* key);

private:
    CCDictionary* m_pPrograms = nullptr;
};

} // namespace engine2d
