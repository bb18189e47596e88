/*
 * Turns a layout document, held as a property-list dictionary, into a tree of engine nodes.
 * nodeGraphFromFile reads and parses the file, choosing the tablet form when one is bundled;
 * buildNodeGraph takes an already parsed dictionary. Both go through buildChecked, which checks
 * the whole document before any node is made and refuses it on the first structural problem.
 * buildNode then recurses over the node dictionaries: it creates each node by class, applies its
 * property parts, adds its children, assigns member variables and notifies custom classes. The
 * file-wide resolver, when set, rewrites picture names before they load.
 */
#include "engine2d/extern/CCBReader/CCBReader.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelBMFont.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/ResourcePath.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/InputLimits.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"

namespace engine2d {

namespace {

    // These are shown in place of a picture or a font that cannot be loaded.
    constexpr const char* kMissingTexture = "missing-texture.png";
    constexpr const char* kMissingFont = "missing-font.fnt";
    // Room for the particles a layout's emitter is made with; a larger total
    // grows it.
    constexpr unsigned int kLayoutParticles = 2048;

    // This resolver is shared by every reader and every build; null means names are used as
    // written.
    CCBReader::ResourceNameResolver s_resolver = nullptr;

    // The resolver is applied in makeSprite and to menu-item pictures. Fonts, particle textures
    // and menu-item frame files are loaded without it.
    std::string resolved(const std::string& name) { return s_resolver ? s_resolver(name) : name; }

    // What a property's value must look like: a text (numbers and flags are
    // texts once read), or an array of a fixed number of texts.
    // Two integers have a range: the emitter's mode and the particles one
    // system draws.
    enum class Kind {
        Int,
        Float,
        Bool,
        Text,
        Point,
        Size,
        Color3,
        Color4,
        Blend,
        EmitterMode,
        ParticleCount
    };

    // Supplies the wording that completes "is not ..." in a note, for example: the CCSprite
    // property "flipX" is not a flag; left at its default.
    std::string kindName(Kind kind)
    {
        switch (kind) {
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::Bool:
            return "a flag";
        case Kind::Text:
            return "a text";
        case Kind::Point:
            return "a point of two numbers";
        case Kind::Size:
            return "a size of two numbers";
        case Kind::Color3:
            return "a colour of three integers";
        case Kind::Color4:
            return "a colour of four numbers";
        case Kind::Blend:
            return "a blend function of two integers";
        case Kind::EmitterMode:
            return "an emitter mode, 0 or 1";
        case Kind::ParticleCount:
            return "a particle count from 0 to " + std::to_string(CCParticleSystem::kMaxParticles);
        }
        return "";
    }

    // Gives the item count of an array-valued kind; 0 marks a kind held as a single text.
    unsigned countOf(Kind kind)
    {
        switch (kind) {
        case Kind::Point:
        case Kind::Size:
        case Kind::Blend:
            return 2;
        case Kind::Color3:
            return 3;
        case Kind::Color4:
            return 4;
        default:
            return 0;
        }
    }

    using KeyKinds = std::vector<std::pair<const char*, Kind>>;

    // These tables only drive the notes made by checkNode. The apply functions read each key by
    // its own literal and check it again through usable, so a key's kind must agree in both
    // places.
    const KeyKinds kNodeKeys = { { "position", Kind::Point }, { "refPointType", Kind::Int },
        { "positionRelative", Kind::Point }, { "contentSize", Kind::Size }, { "scaleX", Kind::Float },
        { "scaleY", Kind::Float }, { "anchorPoint", Kind::Point }, { "rotation", Kind::Float },
        { "isRelativeAnchorPoint", Kind::Bool }, { "visible", Kind::Bool }, { "tag", Kind::Int },
        { "customClass", Kind::Text }, { "memberVarAssignmentType", Kind::Int },
        { "memberVarAssignmentName", Kind::Text }, { "zOrder", Kind::Int } };
    const KeyKinds kLayerKeys = { { "touchEnabled", Kind::Bool }, { "accelerometerEnabled", Kind::Bool } };
    const KeyKinds kColorKeys
        = { { "color", Kind::Color3 }, { "opacity", Kind::Int }, { "blendFunc", Kind::Blend } };
    const KeyKinds kGradientKeys
        = { { "endColor", Kind::Color3 }, { "endOpacity", Kind::Int }, { "vector", Kind::Point } };
    const KeyKinds kSpriteKeys = { { "opacity", Kind::Int }, { "color", Kind::Color3 },
        { "flipX", Kind::Bool }, { "flipY", Kind::Bool }, { "blendFunc", Kind::Blend },
        { "spriteFile", Kind::Text }, { "spriteFramesFile", Kind::Text } };
    const KeyKinds kMenuItemKeys = { { "isEnabled", Kind::Bool }, { "spriteFileNormal", Kind::Text },
        { "spriteFileSelected", Kind::Text }, { "spriteFileDisabled", Kind::Text },
        { "spriteFramesFile", Kind::Text }, { "target", Kind::Int }, { "selector", Kind::Text } };
    const KeyKinds kLabelKeys = { { "opacity", Kind::Int }, { "color", Kind::Color3 },
        { "string", Kind::Text }, { "fontFile", Kind::Text } };
    // Sizes, spins, radii, angles, speeds and accelerations are whole numbers.
    const KeyKinds kParticleKeys = { { "spriteFile", Kind::Text }, { "emitterMode", Kind::EmitterMode },
        { "emissionRate", Kind::Float }, { "duration", Kind::Float }, { "posVar", Kind::Point },
        { "totalParticles", Kind::ParticleCount }, { "life", Kind::Float }, { "lifeVar", Kind::Float },
        { "startSize", Kind::Int }, { "startSizeVar", Kind::Int }, { "endSize", Kind::Int },
        { "endSizeVar", Kind::Int }, { "startSpin", Kind::Int }, { "startSpinVar", Kind::Int },
        { "endSpin", Kind::Int }, { "endSpinVar", Kind::Int }, { "startColor", Kind::Color4 },
        { "startColorVar", Kind::Color4 }, { "endColor", Kind::Color4 }, { "endColorVar", Kind::Color4 },
        { "blendFunc", Kind::Blend }, { "startRadius", Kind::Int }, { "startRadiusVar", Kind::Int },
        { "endRadius", Kind::Int }, { "endRadiusVar", Kind::Int }, { "rotatePerSecond", Kind::Int },
        { "rotatePerSecondVar", Kind::Int }, { "gravity", Kind::Point }, { "angle", Kind::Int },
        { "angleVar", Kind::Int }, { "speed", Kind::Int }, { "speedVar", Kind::Int },
        { "tangentialAccel", Kind::Int }, { "tangentialAccelVar", Kind::Int }, { "radialAccel", Kind::Int },
        { "radialAccelVar", Kind::Int } };

    // The keys each known class reads, by part.
    const std::map<std::string, std::vector<const KeyKinds*>>& classKeys()
    {
        // The map is built on the first call. A class missing from it is neither checked nor
        // built. buildNode has a branch for each class listed, and a listed class without a branch
        // would build nothing.
        static const std::map<std::string, std::vector<const KeyKinds*>> keys = {
            { "CCNode", { &kNodeKeys } },
            { "CCLayer", { &kNodeKeys, &kLayerKeys } },
            { "CCMenu", { &kNodeKeys, &kLayerKeys } },
            { "CCLayerColor", { &kNodeKeys, &kLayerKeys, &kColorKeys } },
            { "CCLayerGradient", { &kNodeKeys, &kLayerKeys, &kColorKeys, &kGradientKeys } },
            { "CCSprite", { &kNodeKeys, &kSpriteKeys } },
            { "CCMenuItemImage", { &kNodeKeys, &kMenuItemKeys } },
            { "CCLabelBMFont", { &kNodeKeys, &kLabelKeys } },
            { "CCParticleSystem", { &kNodeKeys, &kParticleKeys } },
        };
        return keys;
    }

    bool isKnownClass(const std::string& name) { return classKeys().count(name) != 0; }

    bool fits(CCObject* value, Kind kind)
    {
        // Any text fits Int, Float, Bool and Text, so "abc" given as an integer passes and reads
        // as 0. Only the two ranged kinds look at the number. An emitter mode that is neither mode
        // constant does not fit, and neither does a particle count of "-5".
        const unsigned count = countOf(kind);
        if (count == 0) {
            CCString* text = dynamic_cast<CCString*>(value);
            if (text && kind == Kind::EmitterMode) {
                const int mode = text->intValue();
                return mode == kCCParticleModeGravity || mode == kCCParticleModeRadius;
            }
            if (text && kind == Kind::ParticleCount) {
                const int total = text->intValue();
                return total >= 0 && static_cast<unsigned int>(total) <= CCParticleSystem::kMaxParticles;
            }
            return text != nullptr;
        }
        // Array kinds need exactly countOf items, each a text. ["1","2"] fits a point;
        // ["1","2","3"] and ["1", a dictionary] do not.
        CCArray* items = dynamic_cast<CCArray*>(value);
        if (!items || items->count() != count) {
            return false;
        }
        for (unsigned i = 0; i < count; ++i) {
            if (!dynamic_cast<CCString*>(items->objectAtIndex(i))) {
                return false;
            }
        }
        return true;
    }

    CCDictionary* dictionaryAt(CCDictionary* dictionary, const char* key)
    {
        // A null dictionary, a missing key and a value of another type all give null, so callers
        // need only one check.
        return dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey(key)) : nullptr;
    }

    CCArray* arrayAt(CCDictionary* dictionary, const char* key)
    {
        return dictionary ? dynamic_cast<CCArray*>(dictionary->objectForKey(key)) : nullptr;
    }

    CCString* textAt(CCDictionary* dictionary, const char* key)
    {
        return dictionary ? dynamic_cast<CCString*>(dictionary->objectForKey(key)) : nullptr;
    }

    float numberAt(CCArray* items, unsigned index)
    {
        // The index must be below the array's count. Callers pass arrays from tupleAt, whose count
        // is known. A null array reads as 0.
        CCString* text = items ? dynamic_cast<CCString*>(items->objectAtIndex(index)) : nullptr;
        return text ? text->floatValue() : 0.0f;
    }

    int integerAt(CCArray* items, unsigned index)
    {
        CCString* text = items ? dynamic_cast<CCString*>(items->objectAtIndex(index)) : nullptr;
        return text ? text->intValue() : 0;
    }

    // An array of the expected count, else null.
    CCArray* tupleAt(CCDictionary* properties, const char* key, unsigned count)
    {
        // Example: a point stored as three items reads as (0,0) through readPoint, because
        // numberAt then sees a null array.
        CCArray* items = arrayAt(properties, key);
        return items && items->count() == count ? items : nullptr;
    }

    // Why the node dictionary (and its subtree) cannot be built; empty when
    // it can. A property of the wrong kind or out of range does not stop the
    // build: it is noted, and the node keeps its own value. Nodes of unknown
    // classes are not read, so not checked either.
    std::string checkNode(CCObject* object, size_t depth, std::vector<std::string>& notes)
    {
        // This is checked before anything else, so the recursion depth stays bounded by the limit.
        // The document root is at depth 0.
        if (depth > InputLimits::kMaxNesting) {
            return "nodes nested more than " + std::to_string(InputLimits::kMaxNesting) + " deep";
        }
        CCDictionary* node = dynamic_cast<CCDictionary*>(object);
        if (!node) {
            return "a node is not a dictionary";
        }
        // A node without a class reads as "" and, like any unknown class, is accepted unchecked.
        // buildNode then builds nothing for it or its children.
        CCObject* name = node->objectForKey("class");
        if (name && !dynamic_cast<CCString*>(name)) {
            return "a node's class is not a text";
        }
        const std::string className = name ? static_cast<CCString*>(name)->getCString() : "";
        if (!isKnownClass(className)) {
            return "";
        }
        CCObject* properties = node->objectForKey("properties");
        if (properties && !dynamic_cast<CCDictionary*>(properties)) {
            return "the properties of a " + className + " are not a dictionary";
        }
        // at cannot throw here, because isKnownClass has just found the name.
        for (const KeyKinds* part : classKeys().at(className)) {
            for (const auto& [key, kind] : *part) {
                CCObject* value
                    = properties ? static_cast<CCDictionary*>(properties)->objectForKey(key) : nullptr;
                // Absent values are not noted; they are set to the zero of their kind when the
                // node is built.
                if (value && !fits(value, kind)) {
                    notes.push_back("the " + className + " property \"" + key + "\" is not " + kindName(kind)
                        + "; left at its default");
                }
            }
        }
        CCObject* children = node->objectForKey("children");
        if (children && !dynamic_cast<CCArray*>(children)) {
            return "the children of a " + className + " are not an array";
        }
        // The first child with a problem ends the check and refuses the whole document. Notes
        // collected up to that point are never printed.
        for (unsigned i = 0; children && i < static_cast<CCArray*>(children)->count(); ++i) {
            std::string problem
                = checkNode(static_cast<CCArray*>(children)->objectAtIndex(i), depth + 1, notes);
            if (!problem.empty()) {
                return problem;
            }
        }
        return "";
    }

    // Why the document cannot be built; empty when it can. Notes on
    // properties left at their defaults are added to notes.
    std::string checkDocument(CCDictionary* root, std::vector<std::string>& notes)
    {
        // The file type must be a text equal to "LayoutEditor"; a missing or empty one refuses the
        // document.
        CCObject* type = root->objectForKey("fileType");
        if (!type || !dynamic_cast<CCString*>(type) || static_cast<CCString*>(type)->length() == 0
            || std::string(static_cast<CCString*>(type)->getCString()) != "LayoutEditor") {
            return "not a layout (file type is not \"LayoutEditor\")";
        }
        // A missing version is accepted. A non-numeric version reads as 0, so it passes the
        // newer-version test below.
        CCObject* version = root->objectForKey("fileVersion");
        if (version && !dynamic_cast<CCString*>(version)) {
            return "the file version is not an integer";
        }
        if (version && static_cast<CCString*>(version)->intValue() > CCBReader::kFileVersion) {
            return "file version " + std::to_string(static_cast<CCString*>(version)->intValue())
                + " is newer than this reader's " + std::to_string(CCBReader::kFileVersion);
        }
        CCDictionary* graph = dictionaryAt(root, "nodeGraph");
        if (!graph) {
            return "no node graph";
        }
        // Unlike children, the root must be of a known class, because an unknown root would build
        // no tree at all.
        CCString* name = textAt(graph, "class");
        if (!name || !isKnownClass(name->getCString())) {
            return "the root node's class is not one this reader builds";
        }
        return checkNode(graph, 0, notes);
    }

    void reportRefused(const std::string& source, const std::string& problem)
    {
        // Printed once per refused document, naming its source: the file name, or "document" when
        // buildNodeGraph is used.
        report("layout %s: %s; not loaded", source.c_str(), problem.c_str());
    }

    // The custom class's object when it is made and of the kind the layout's
    // class needs; an object of another kind is dropped.
    template <typename Kind> Kind* customObject(const std::string& name)
    {
        // An empty custom class name means no custom class is wanted.
        if (name.empty()) {
            return nullptr;
        }
        CCObject* object = CClassFactory::getInstance()->createObject(name);
        if (!object) {
            return nullptr;
        }
        // The object is autoreleased before the kind check, so an object of the wrong kind is left
        // to the pool rather than kept.
        object->autorelease();
        Kind* node = dynamic_cast<Kind*>(object);
        if (node) {
            if (CObject* custom = dynamic_cast<CObject*>(object)) {
                // The setters are registered here because buildNode looks them up on this node
                // later, after building its children.
                custom->registerMemberSetters();
            }
        }
        return node;
    }

    template <typename Node> Node* initialised(Node* node)
    {
        // The result of init is not checked.
        node->init();
        node->autorelease();
        return node;
    }

    // A property's value for its setter: the zero of its kind when absent,
    // nothing when it is of the wrong kind or out of range, so that the node
    // keeps its own value.
    template <typename T>
    std::optional<T> usable(
        CCDictionary* properties, const char* key, Kind kind, T (*read)(CCDictionary*, const char*))
    {
        // Example: an absent "scaleX" gives 0, while a "scaleX" held as an array gives nothing and
        // the node keeps its scale.
        CCObject* value = properties ? properties->objectForKey(key) : nullptr;
        if (value && !fits(value, kind)) {
            return std::nullopt;
        }
        return read(properties, key);
    }

    std::optional<int> intOf(CCDictionary* properties, const char* key)
    {
        // Each of these helpers pins a kind to its reader, so a setter gets a value only after
        // fits has passed.
        return usable(properties, key, Kind::Int, &CCBReader::readInt);
    }

    std::optional<float> floatOf(CCDictionary* properties, const char* key)
    {
        return usable(properties, key, Kind::Float, &CCBReader::readFloat);
    }

    std::optional<bool> flagOf(CCDictionary* properties, const char* key)
    {
        return usable(properties, key, Kind::Bool, &CCBReader::readBool);
    }

    std::optional<CCPoint> pointOf(CCDictionary* properties, const char* key)
    {
        return usable(properties, key, Kind::Point, &CCBReader::readPoint);
    }

    std::optional<ccColor3B> color3Of(CCDictionary* properties, const char* key)
    {
        return usable(properties, key, Kind::Color3, &CCBReader::readColor3);
    }

    std::optional<ccColor4F> color4Of(CCDictionary* properties, const char* key)
    {
        return usable(properties, key, Kind::Color4, &CCBReader::readColor4F);
    }

    std::optional<ccBlendFunc> blendOf(CCDictionary* properties, const char* key)
    {
        return usable(properties, key, Kind::Blend, &CCBReader::readBlendFunc);
    }

    // An opacity keeps the low 8 bits of its integer.
    std::optional<GLubyte> opacityOf(CCDictionary* properties, const char* key)
    {
        // Examples: 300 gives 44, and -1 gives 255.
        const std::optional<int> value = intOf(properties, key);
        return value ? std::optional<GLubyte>(static_cast<GLubyte>(*value & 0xff)) : std::nullopt;
    }

} // namespace

// The new resolver takes effect for names resolved by later builds.
void CCBReader::setResourceNameResolver(ResourceNameResolver resolver) { s_resolver = resolver; }

CCBReader* CCBReader::sharedReader()
{
    // The reader is made on the first call, and every later call returns the same one.
    static CCBReader* reader = new CCBReader();
    return reader;
}

int CCBReader::readInt(CCDictionary* properties, const char* key)
{
    // A missing key, a non-text value or a null dictionary gives 0. readFloat and readText follow
    // the same rule with 0.0 and "", and readBool with false.
    CCString* text = textAt(properties, key);
    return text ? text->intValue() : 0;
}

float CCBReader::readFloat(CCDictionary* properties, const char* key)
{
    CCString* text = textAt(properties, key);
    return text ? text->floatValue() : 0.0f;
}

bool CCBReader::readBool(CCDictionary* properties, const char* key)
{
    CCString* text = textAt(properties, key);
    return text && text->boolValue();
}

std::string CCBReader::readText(CCDictionary* properties, const char* key)
{
    CCString* text = textAt(properties, key);
    return text ? text->getCString() : "";
}

CCPoint CCBReader::readPoint(CCDictionary* properties, const char* key)
{
    // A missing array, or one with another item count, reads as (0,0); a non-numeric item reads as
    // 0.
    CCArray* items = tupleAt(properties, key, 2);
    return CCPoint(numberAt(items, 0), numberAt(items, 1));
}

CCSize CCBReader::readSize(CCDictionary* properties, const char* key)
{
    CCArray* items = tupleAt(properties, key, 2);
    return CCSize(numberAt(items, 0), numberAt(items, 1));
}

ccColor3B CCBReader::readColor3(CCDictionary* properties, const char* key)
{
    CCArray* items = tupleAt(properties, key, 3);
    // Each channel keeps the low 8 bits: 256 gives 0, and -1 gives 255.
    return ccColor3B { static_cast<GLubyte>(integerAt(items, 0) & 0xff),
        static_cast<GLubyte>(integerAt(items, 1) & 0xff), static_cast<GLubyte>(integerAt(items, 2) & 0xff) };
}

ccColor4F CCBReader::readColor4F(CCDictionary* properties, const char* key)
{
    CCArray* items = tupleAt(properties, key, 4);
    return ccColor4F { numberAt(items, 0), numberAt(items, 1), numberAt(items, 2), numberAt(items, 3) };
}

ccBlendFunc CCBReader::readBlendFunc(CCDictionary* properties, const char* key)
{
    CCArray* items = tupleAt(properties, key, 2);
    ccBlendFunc blend;
    // The integers are cast straight to GLenum, with no check that they name a blend factor.
    blend.src = static_cast<GLenum>(integerAt(items, 0));
    blend.dst = static_cast<GLenum>(integerAt(items, 1));
    return blend;
}

namespace {

    // A layout is in points, not pixels: a tablet reads its own form of a
    // layout ("<name>-ipadhd.ccb", laid out for its larger screen and art) at
    // every density, where the bundle has one.
    std::string deviceForm(const std::string& name)
    {
        // Off tablets the name is used as given. On a tablet the tablet form is used only when the
        // bundle has it; otherwise the plain name is used.
        if (!isPad()) {
            return name;
        }
        const std::string form = ResourcePath::withSuffix(name, "-ipadhd");
        return CCFileUitlAddtion::bundleResource(form).empty() ? name : form;
    }

} // namespace

CCNode* CCBReader::nodeGraphFromFile(const char* file, CCObject* owner)
{
    // A null file becomes the empty name, which reads nothing and fails the assertion below.
    const std::string name = file ? file : "";
    const std::string path = CCFileUtils::fullPathFromRelativePath(deviceForm(name).c_str());
    unsigned long size = 0;
    // The buffer from getFileData belongs to the caller and is freed with delete[].
    unsigned char* bytes = CCFileUtils::getFileData(path.c_str(), "rb", &size);
    CCDictionary* root = bytes ? PropertyList::parseDictionary(bytes, size) : nullptr;
    // The bytes are freed right after parsing. root is used afterwards, so the parsed dictionary
    // must not refer to these bytes.
    delete[] bytes;
    // CCAssert reports a null root and yields false, so an unreadable or unparsable file returns
    // null.
    if (!CCAssert(root, "the layout file cannot be read")) {
        return nullptr;
    }
    // Names in a file are taken as they stand, with an empty folder, and the file name labels the
    // reports.
    CCNode* node = buildChecked(root, "", owner, name);
    // The reference returned by parseDictionary is given back once the tree is built.
    root->release();
    return node;
}

CCNode* CCBReader::buildNodeGraph(CCDictionary* root, const std::string& folder, CCObject* owner)
{
    // The caller keeps its reference to root. folder is put before the file names the document
    // refers to, except frame names looked up inside a frames file.
    return buildChecked(root, folder, owner, "document");
}

CCNode* CCBReader::buildChecked(
    CCDictionary* root, const std::string& folder, CCObject* owner, const std::string& source)
{
    std::vector<std::string> notes;
    // A null root is refused like any other problem, so buildNodeGraph needs no check of its own.
    const std::string problem = root ? checkDocument(root, notes) : "no document";
    if (!problem.empty()) {
        reportRefused(source, problem);
        return nullptr;
    }
    // Notes are printed only for documents that will be built.
    for (const std::string& note : notes) {
        report("layout %s: %s", source.c_str(), note.c_str());
    }
    // The root is built with no document root and then becomes the document root of every node
    // below it.
    return buildNode(dictionaryAt(root, "nodeGraph"), folder, owner, nullptr);
}

CCSprite* CCBReader::pictureFromFile(const std::string& file)
{
    // An empty name skips the load and falls back without a report.
    if (CCSprite* sprite = file.empty() ? nullptr : CCSprite::spriteWithFile(file.c_str())) {
        return sprite;
    }
    return missingPicture(file);
}

CCSprite* CCBReader::pictureFromFrame(const std::string& frame)
{
    // Asked first, so that a missing frame falls back quietly instead of
    // raising the sprite's assertion box.
    CCSpriteFrame* found = frame.empty()
        ? nullptr
        : CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str());
    if (found) {
        return CCSprite::spriteWithSpriteFrame(found);
    }
    return missingPicture(frame);
}

bool CCBReader::fontLoads(const std::string& font)
{
    // Asked first, so that a missing font or font page falls back quietly
    // instead of raising the label's assertion boxes.
    unsigned long size = 0;
    // The file is read only to learn that it exists. unique_ptr<unsigned char[]> frees it with
    // delete[] on every return.
    std::unique_ptr<unsigned char[]> bytes(font.empty()
            ? nullptr
            : CCFileUtils::getFileData(CCFileUtils::fullPathFromRelativePath(font.c_str()), "rb", &size));
    if (!bytes) {
        return false;
    }
    const std::string& page = loadFontConfiguration(font.c_str())->getAtlasName();
    // The font counts as loaded only when its configuration names a page texture that the texture
    // cache can load.
    return !page.empty() && CCTextureCache::sharedTextureCache()->addImage(page.c_str());
}

CCSprite* CCBReader::missingPicture(const std::string& name)
{
    // A picture the layout leaves empty is no fault of the bundle's.
    if (!name.empty()) {
        report("layout picture %s cannot be loaded; showing %s", name.c_str(), kMissingTexture);
    }
    return CCSprite::spriteWithFile(kMissingTexture);
}

CCNode* CCBReader::makeSprite(CCDictionary* properties, const std::string& folder)
{
    // Example with folder "ui/": with no frames file, spriteFile "a.png" loads
    // resolved("ui/a.png"). With frames file "f.plist", the frames come from
    // resolved("ui/f.plist") and "a.png" is looked up as a frame name without the folder.
    const std::string frames = readText(properties, "spriteFramesFile");
    const std::string file = readText(properties, "spriteFile");
    if (frames.empty()) {
        return pictureFromFile(resolved(folder + file));
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resolved(folder + frames).c_str());
    return pictureFromFrame(resolved(file));
}

CCNode* CCBReader::makeLabel(CCDictionary* properties, const std::string& folder)
{
    const std::string text = readText(properties, "string");
    // The font path gets the folder but is not passed through the resolver.
    const std::string font = folder + readText(properties, "fontFile");
    if (CCLabelBMFont* label
        = fontLoads(font) ? CCLabelBMFont::labelWithString(text.c_str(), font.c_str()) : nullptr) {
        return label;
    }
    // The placeholder font is checked the same way. When it fails too, null is returned, and
    // buildNode leaves out the label with its children.
    CCLabelBMFont* fallback
        = fontLoads(kMissingFont) ? CCLabelBMFont::labelWithString(text.c_str(), kMissingFont) : nullptr;
    if (fallback) {
        report("layout font %s cannot be loaded; showing %s", font.c_str(), kMissingFont);
    } else {
        report("layout font %s cannot be loaded, nor %s; the label is left out", font.c_str(), kMissingFont);
    }
    return fallback;
}

CCNode* CCBReader::makeParticleSystem(CCDictionary* properties, const std::string& folder)
{
    // new gives the one reference. It is released if init fails and otherwise handed to the pool.
    auto* system = new CCParticleSystemQuad();
    if (!system->initWithTotalParticles(kLayoutParticles)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    // A layout that names no texture is no fault of the bundle's.
    const std::string name = readText(properties, "spriteFile");
    if (name.empty()) {
        return system;
    }
    const std::string file = folder + name;
    // The texture path gets the folder but not the resolver. A system whose texture fails to load
    // is still returned.
    if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str())) {
        system->setTexture(texture);
    } else {
        report(
            "layout particle texture %s cannot be loaded; the particles are drawn without it", file.c_str());
    }
    return system;
}

CCNode* CCBReader::makeMenuItem(
    CCDictionary* properties, const std::string& folder, CCObject* owner, CCNode* documentRoot)
{
    const std::string frames = readText(properties, "spriteFramesFile");
    if (!frames.empty()) {
        // Here the frames file gets the folder but not the resolver, unlike in makeSprite.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((folder + frames).c_str());
    }
    CCSprite* pictures[3] = {};
    const char* keys[3] = { "spriteFileNormal", "spriteFileSelected", "spriteFileDisabled" };
    for (int i = 0; i < 3; ++i) {
        const std::string name = readText(properties, keys[i]);
        // Each state's picture falls back on its own: a missing selected picture becomes the
        // placeholder while the others still load.
        pictures[i]
            = frames.empty() ? pictureFromFile(resolved(folder + name)) : pictureFromFrame(resolved(name));
    }

    // The click goes to the target's handler, whatever the selector's text;
    // an empty selector means no click. Only layout layers have the handler.
    const int target = readInt(properties, "target");
    // Target 1 sends clicks to the document root, target 2 to the owner, and any other value to no
    // one. A listener that is not a CObject is dropped. When the menu item is itself the document
    // root, documentRoot is null, so target 1 gives no listener.
    CObject* listener = dynamic_cast<CObject*>(target == 1 ? static_cast<CCObject*>(documentRoot)
            : target == 2                                  ? owner
                                                           : nullptr);
    CCString* selector = textAt(properties, "selector");
    // Only a present but empty selector clears the listener; a missing selector keeps it.
    if (selector && selector->length() == 0) {
        listener = nullptr;
    }
    // The handler is always CObject::onMenuItemClicked; with no listener the item also gets a null
    // handler.
    return CCMenuItemSprite::create(pictures[0], pictures[1], pictures[2], listener,
        listener ? menu_selector(CObject::onMenuItemClicked) : nullptr);
}

CCNode* CCBReader::buildNode(
    CCDictionary* dictionary, const std::string& folder, CCObject* owner, CCNode* documentRoot)
{
    // A null dictionary reads as class "" and builds nothing.
    const std::string className = readText(dictionary, "class");
    CCDictionary* properties = dictionaryAt(dictionary, "properties");
    const std::string customClass = readText(properties, "customClass");

    CCNode* node = nullptr;
    // This is set only for objects made by the class factory, and only those get onNodeLoaded
    // below.
    CCNode* custom = nullptr;
    if (className == "CCMenuItemImage") {
        node = makeMenuItem(properties, folder, owner, documentRoot);
        if (node) {
            applyNodeProperties(node, properties);
            applyMenuItemProperties(static_cast<CCMenuItem*>(node), properties);
        }
    } else if (className == "CCMenu") {
        // Menus never take a custom class. A menu starts empty and gains its items as the children
        // added below.
        CCMenu* menu = CCMenu::createWithArray(nullptr);
        node = menu;
        applyNodeProperties(menu, properties);
        applyLayerProperties(menu, properties);
    } else if (className == "CCSprite") {
        node = makeSprite(properties, folder);
        if (node) {
            applyNodeProperties(node, properties);
            applySpriteProperties(static_cast<CCSprite*>(node), properties);
        }
    } else if (className == "CCLabelBMFont") {
        node = makeLabel(properties, folder);
        if (node) {
            applyNodeProperties(node, properties);
            applyLabelProperties(static_cast<CCLabelBMFont*>(node), properties);
        }
    } else if (className == "CCParticleSystem") {
        node = makeParticleSystem(properties, folder);
        if (node) {
            applyNodeProperties(node, properties);
            applyParticleProperties(static_cast<CCParticleSystem*>(node), properties);
        }
    } else if (className == "CCLayerGradient") {
        // A factory object of another kind is dropped, and the plain class is made instead.
        CCLayerGradient* layer = customObject<CCLayerGradient>(customClass);
        custom = layer;
        if (!layer) {
            layer = CCLayerGradient::create();
        }
        node = layer;
        applyNodeProperties(layer, properties);
        applyLayerProperties(layer, properties);
        applyLayerColorProperties(layer, properties);
        applyGradientProperties(layer, properties);
    } else if (className == "CCLayerColor") {
        CCLayerColor* layer = customObject<CCLayerColor>(customClass);
        custom = layer;
        if (!layer) {
            layer = initialised(new CCLayerColor());
        }
        node = layer;
        applyNodeProperties(layer, properties);
        applyLayerProperties(layer, properties);
        applyLayerColorProperties(layer, properties);
    } else if (className == "CCLayer") {
        CCLayer* layer = customObject<CCLayer>(customClass);
        custom = layer;
        if (!layer) {
            layer = CCLayer::create();
        }
        node = layer;
        applyNodeProperties(layer, properties);
        applyLayerProperties(layer, properties);
    } else if (className == "CCNode") {
        custom = customObject<CCNode>(customClass);
        node = custom ? custom : CCNode::create();
        applyNodeProperties(node, properties);
    }
    // Unknown classes and nodes that could not be made stop here, and the subtree under them is
    // left out.
    if (!node) {
        return nullptr;
    }

    CCArray* children = arrayAt(dictionary, "children");
    for (unsigned i = 0; children && i < children->count(); ++i) {
        CCDictionary* child = dynamic_cast<CCDictionary*>(children->objectAtIndex(i));
        CCNode* built = buildNode(child, folder, owner, documentRoot ? documentRoot : node);
        if (built) {
            // zOrder is read here without the kind check, so a value of the wrong kind gives 0.
            node->addChild(built, readInt(dictionaryAt(child, "properties"), "zOrder"));
        }
    }

    // Assignment runs after the children are built, so the setter sees the node's full subtree.
    // Type 1 assigns to the document root, or to this node when it is the root; type 2 assigns to
    // the owner.
    const std::string member = readText(properties, "memberVarAssignmentName");
    const int assignment = readInt(properties, "memberVarAssignmentType");
    if (!member.empty() && (assignment == 1 || assignment == 2)) {
        CCObject* holder = assignment == 1 ? (documentRoot ? documentRoot : node) : owner;
        if (CObject* object = dynamic_cast<CObject*>(holder)) {
            // The setter name is "set" followed by the member name unchanged: "startButton" looks
            // up "setstartButton".
            auto setter = object->getMemberSetters().find("set" + member);
            // A missing or empty setter is skipped without a report.
            if (setter != object->getMemberSetters().end() && setter->second) {
                setter->second(object, node);
            }
        }
    }

    // This is called after the node's own member assignment and after its whole subtree is built.
    // A custom root therefore hears last, once every member setter has run.
    if (CObject* loaded = dynamic_cast<CObject*>(custom)) {
        loaded->onNodeLoaded();
    }
    return node;
}

void CCBReader::applyNodeProperties(CCNode* node, CCDictionary* properties)
{
    // A refPointType of the wrong kind falls back to 0, which places the node at its absolute
    // position.
    const int reference = intOf(properties, "refPointType").value_or(0);
    if (reference == 0) {
        if (const auto position = pointOf(properties, "position")) {
            node->setPosition(*position);
        }
    } else if (const auto offset = pointOf(properties, "positionRelative")) {
        // Example: with a visible rect of (0,0,480,320), refPointType 9 and positionRelative
        // (-20,-20) place the node at (460,300).
        const CCRect visible = VisibleRect::getVisibleRect();
        const float x = visible.origin.x;
        const float y = visible.origin.y;
        const float w = visible.size.width;
        const float h = visible.size.height;
        CCPoint base;
        switch (reference) {
        case 1:
            base = CCPoint(x, y);
            break;
        case 2:
            base = CCPoint(x + w / 2, y);
            break;
        case 3:
            base = CCPoint(x + w, y);
            break;
        // The editor's left and right middles are placed at the centre too.
        case 4:
        case 5:
        case 6:
            base = CCPoint(x + w / 2, y + h / 2);
            break;
        case 7:
            base = CCPoint(x, y + h);
            break;
        case 8:
            base = CCPoint(x + w / 2, y + h);
            break;
        case 9:
            base = CCPoint(x + w, y + h);
            break;
        default:
            // Other reference types use the offset as an absolute position.
            base = CCPointZero;
            break;
        }
        node->setPosition(CCPoint(base.x + offset->x, base.y + offset->y));
    }
    if (const auto scaleX = floatOf(properties, "scaleX")) {
        node->setScaleX(*scaleX);
    }
    if (const auto scaleY = floatOf(properties, "scaleY")) {
        node->setScaleY(*scaleY);
    }
    if (const auto anchor = pointOf(properties, "anchorPoint")) {
        node->setAnchorPoint(*anchor);
    }
    if (const auto rotation = floatOf(properties, "rotation")) {
        node->setRotation(*rotation);
    }
    if (const auto relative = flagOf(properties, "isRelativeAnchorPoint")) {
        node->setIsRelativeAnchorPoint(*relative);
    }
    if (const auto visible = flagOf(properties, "visible")) {
        node->setVisible(*visible);
    }
    if (const auto tag = intOf(properties, "tag")) {
        node->setTag(*tag);
    }
}

void CCBReader::applyLayerProperties(CCLayer* layer, CCDictionary* properties)
{
    if (const auto touch = flagOf(properties, "touchEnabled")) {
        layer->setTouchEnabled(*touch);
    }
    if (const auto accelerometer = flagOf(properties, "accelerometerEnabled")) {
        layer->setAccelerometerEnabled(*accelerometer);
    }
}

void CCBReader::applyLayerColorProperties(CCLayerColor* layer, CCDictionary* properties)
{
    if (const auto color = color3Of(properties, "color")) {
        layer->setColor(*color);
    }
    if (const auto opacity = opacityOf(properties, "opacity")) {
        layer->setOpacity(*opacity);
    }
    if (const auto blend = blendOf(properties, "blendFunc")) {
        layer->setBlendFunc(*blend);
    }
}

void CCBReader::applyGradientProperties(CCLayerGradient* layer, CCDictionary* properties)
{
    // The start colour and opacity come from the same "color" and "opacity" keys that
    // applyLayerColorProperties has just set on the layer.
    if (const auto color = color3Of(properties, "color")) {
        layer->setStartColor(*color);
    }
    if (const auto opacity = opacityOf(properties, "opacity")) {
        layer->setStartOpacity(*opacity);
    }
    if (const auto color = color3Of(properties, "endColor")) {
        layer->setEndColor(*color);
    }
    if (const auto opacity = opacityOf(properties, "endOpacity")) {
        layer->setEndOpacity(*opacity);
    }
    if (const auto vector = pointOf(properties, "vector")) {
        layer->setVector(*vector);
    }
}

void CCBReader::applySpriteProperties(CCSprite* sprite, CCDictionary* properties)
{
    if (const auto opacity = opacityOf(properties, "opacity")) {
        sprite->setOpacity(*opacity);
    }
    if (const auto color = color3Of(properties, "color")) {
        sprite->setColor(*color);
    }
    if (const auto flip = flagOf(properties, "flipX")) {
        sprite->setFlipX(*flip);
    }
    if (const auto flip = flagOf(properties, "flipY")) {
        sprite->setFlipY(*flip);
    }
    if (const auto blend = blendOf(properties, "blendFunc")) {
        sprite->setBlendFunc(*blend);
    }
}

void CCBReader::applyMenuItemProperties(CCMenuItem* item, CCDictionary* properties)
{
    if (const auto enabled = flagOf(properties, "isEnabled")) {
        item->setEnabled(*enabled);
    }
}

void CCBReader::applyLabelProperties(CCLabelBMFont* label, CCDictionary* properties)
{
    if (const auto opacity = opacityOf(properties, "opacity")) {
        label->setOpacity(*opacity);
    }
    if (const auto color = color3Of(properties, "color")) {
        label->setColor(*color);
    }
}

void CCBReader::applyParticleProperties(CCParticleSystem* system, CCDictionary* properties)
{
    using Setter = void (CCParticleSystem::*)(float);
    // Read whole, set as floats: a fraction in the file is dropped.
    const auto setWhole = [system, properties](std::initializer_list<std::pair<const char*, Setter>> keys) {
        for (const auto& [key, set] : keys) {
            if (const auto value = intOf(properties, key)) {
                (system->*set)(static_cast<float>(*value));
            }
        }
    };
    // setFloat keeps fractions; it is used only for the rate, duration and life keys.
    const auto setFloat = [system, properties](std::initializer_list<std::pair<const char*, Setter>> keys) {
        for (const auto& [key, set] : keys) {
            if (const auto value = floatOf(properties, key)) {
                (system->*set)(*value);
            }
        }
    };
    // The mode is set first because the mode-specific branch at the end asks the system for its
    // mode. A mode that does not fit leaves the system's own mode to decide.
    if (const auto mode = usable(properties, "emitterMode", Kind::EmitterMode, &readInt)) {
        system->setEmitterMode(*mode);
    }
    setFloat({ { "emissionRate", &CCParticleSystem::setEmissionRate },
        { "duration", &CCParticleSystem::setDuration } });
    if (const auto variance = pointOf(properties, "posVar")) {
        system->setPosVar(*variance);
    }
    if (const auto total = usable(properties, "totalParticles", Kind::ParticleCount, &readInt)) {
        // fits has already limited this value to the range from 0 to kMaxParticles.
        system->setTotalParticles(static_cast<unsigned int>(*total));
    }
    setFloat({ { "life", &CCParticleSystem::setLife }, { "lifeVar", &CCParticleSystem::setLifeVar } });
    setWhole({ { "startSize", &CCParticleSystem::setStartSize },
        { "startSizeVar", &CCParticleSystem::setStartSizeVar }, { "endSize", &CCParticleSystem::setEndSize },
        { "endSizeVar", &CCParticleSystem::setEndSizeVar }, { "startSpin", &CCParticleSystem::setStartSpin },
        { "startSpinVar", &CCParticleSystem::setStartSpinVar }, { "endSpin", &CCParticleSystem::setEndSpin },
        { "endSpinVar", &CCParticleSystem::setEndSpinVar } });
    using ColorSetter = void (CCParticleSystem::*)(const ccColor4F&);
    const std::pair<const char*, ColorSetter> colors[] = { { "startColor", &CCParticleSystem::setStartColor },
        { "startColorVar", &CCParticleSystem::setStartColorVar },
        { "endColor", &CCParticleSystem::setEndColor },
        { "endColorVar", &CCParticleSystem::setEndColorVar } };
    // Each colour is read as four floats, not as bytes.
    for (const auto& [key, set] : colors) {
        if (const auto color = color4Of(properties, key)) {
            (system->*set)(*color);
        }
    }
    if (const auto blend = blendOf(properties, "blendFunc")) {
        system->setBlendFunc(*blend);
    }
    // Only the keys of the chosen mode are applied; the other mode's keys in the layout are
    // ignored.
    if (system->getEmitterMode() == kCCParticleModeRadius) {
        setWhole({ { "startRadius", &CCParticleSystem::setStartRadius },
            { "startRadiusVar", &CCParticleSystem::setStartRadiusVar },
            { "endRadius", &CCParticleSystem::setEndRadius },
            { "endRadiusVar", &CCParticleSystem::setEndRadiusVar },
            { "rotatePerSecond", &CCParticleSystem::setRotatePerSecond },
            { "rotatePerSecondVar", &CCParticleSystem::setRotatePerSecondVar } });
    } else {
        if (const auto gravity = pointOf(properties, "gravity")) {
            system->setGravity(*gravity);
        }
        setWhole({ { "angle", &CCParticleSystem::setAngle }, { "angleVar", &CCParticleSystem::setAngleVar },
            { "speed", &CCParticleSystem::setSpeed }, { "speedVar", &CCParticleSystem::setSpeedVar },
            { "tangentialAccel", &CCParticleSystem::setTangentialAccel },
            { "tangentialAccelVar", &CCParticleSystem::setTangentialAccelVar },
            { "radialAccel", &CCParticleSystem::setRadialAccel },
            { "radialAccelVar", &CCParticleSystem::setRadialAccelVar } });
    }
    // Every layout emitter gets grouped positioning, because the layout has no key for the
    // position type.
    system->setPositionType(kCCPositionTypeGrouped);
}

} // namespace engine2d
