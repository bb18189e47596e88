/*
 * Builds and hands out the engine's built-in GL programs. The table kBuiltIn gives, for each
 * shader type, the dictionary key, the two sources and the attribute bindings. sharedShaderCache
 * creates the single cache on first call, and init then builds every table entry in enum order
 * through loadDefaultShader, storing each under its key. programForKey looks programs up in that
 * dictionary, and purgeSharedShaderCache drops the cache so that the next call builds a new one.
 */
#include "engine2d/shaders/CCShaderCache.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/ccShaders.h"

namespace engine2d {

namespace {

    // One attribute name and the fixed location it is bound to before linking.
    struct Binding {
        const char* name;
        GLuint location;
    };

    // One row of the built-in table: only the first bindingCount entries of bindings are used.
    struct BuiltInProgram {
        const char* key;
        const GLchar* const* vertexSource;
        const GLchar* const* fragmentSource;
        Binding bindings[3];
        int bindingCount;
    };

    const Binding kPosition { kCCAttributeNamePosition, AttribPosition };
    const Binding kColor { kCCAttributeNameColor, AttribColor };
    const Binding kTexCoords { kCCAttributeNameTexCoord, AttribTexCoords };

    // Indexed by shader type. The sources are referred to by address because
    // they are defined in another file.
    const BuiltInProgram kBuiltIn[kCCShaderType_MAX] = {
        { kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag,
            { kPosition, kColor, kTexCoords }, 3 },
        { kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert,
            &ccPositionTextureColorAlphaTest_frag, { kPosition, kColor, kTexCoords }, 3 },
        { kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag, { kPosition, kColor }, 2 },
        { kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag,
            { kPosition, kTexCoords }, 2 },
        { kCCShader_PositionTexture_uColor, &ccPositionTexture_vert, &ccPositionTexture_uColor_frag,
            { kPosition, kTexCoords }, 2 },
        { kCCShader_PositionTextureA8Color, &ccPositionTextureColor_vert, &ccPositionTextureA8Color_frag,
            { kPosition, kColor, kTexCoords }, 3 },
        { kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPositionColor_frag, { kPosition }, 1 },
    };

    // Set by the first sharedShaderCache call and cleared by purgeSharedShaderCache.
    CCShaderCache* g_sharedShaderCache = nullptr;

} // namespace

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    if (!g_sharedShaderCache) {
        // The cache is created and filled in one step, so every caller sees all the programs.
        g_sharedShaderCache = new CCShaderCache();
        g_sharedShaderCache->init();
    }
    return g_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache()
{
    if (g_sharedShaderCache) {
        g_sharedShaderCache->release();
    }
    // Cleared after the release so that the next sharedShaderCache call builds a new cache rather
    // than returning the released one.
    g_sharedShaderCache = nullptr;
}

CCShaderCache::~CCShaderCache()
{
    // Null only if init never ran.
    if (m_pPrograms) {
        m_pPrograms->release();
    }
}

bool CCShaderCache::init()
{
    // The cache owns this dictionary and releases it in the destructor.
    m_pPrograms = new CCDictionary();
    loadDefaultShaders();
    return true;
}

void CCShaderCache::loadDefaultShaders()
{
    // type runs over the same indices as kBuiltIn, so each program is stored under its own row's
    // key.
    for (int type = 0; type < kCCShaderType_MAX; ++type) {
        CCGLProgram* program = new CCGLProgram();
        loadDefaultShader(program, type);
        m_pPrograms->setObject(program, kBuiltIn[type].key);
        // Drops the reference taken by new once the dictionary holds the program.
        program->release();
    }
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, int type)
{
    // A null program or an out-of-range type returns before any GL call.
    if (!program || type < 0 || type >= kCCShaderType_MAX) {
        return;
    }
    const BuiltInProgram& builtIn = kBuiltIn[type];
    // The table holds the sources' addresses, so their current values are read here at run time.
    program->initWithVertexShaderByteArray(*builtIn.vertexSource, *builtIn.fragmentSource);
    for (int i = 0; i < builtIn.bindingCount; ++i) {
        program->addAttribute(builtIn.bindings[i].name, builtIn.bindings[i].location);
    }
    // Link comes after the bindings so that they take effect, and before updateUniforms because
    // uniform locations exist only once the program is linked.
    program->link();
    program->updateUniforms();
}

CCGLProgram* CCShaderCache::programForKey(const char* key)
{
    // A null key returns before the dictionary is consulted.
    if (!key) {
        return nullptr;
    }
    return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key));
}

} // namespace engine2d
