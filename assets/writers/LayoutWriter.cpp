/*
 * Builds layout-editor documents as property-list values. A LayoutNode starts with the editor's
 * default properties for its class. Callers adjust those with set and remove, and attach children
 * with add. nodeDictionary turns the tree, recursively, into dictionaries of class, properties and
 * children. layoutDocument wraps the root with the file type and version, and writeLayout hands
 * the result to writePlist.
 */
#include "assets/writers/LayoutWriter.h"

#include <algorithm>

namespace assets {

namespace {

    // Each listed name is compared as an exact string; an empty list matches nothing.
    bool isOneOf(const std::string& name, std::initializer_list<const char*> names)
    {
        return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
    }

} // namespace

PlistValue layoutPoint(double x, double y) { return PlistArray { x, y }; }
PlistValue layoutSize(double width, double height) { return PlistArray { width, height }; }
PlistValue layoutColor(int red, int green, int blue) { return PlistArray { red, green, blue }; }
PlistValue layoutColor4(double red, double green, double blue, double alpha)
{
    return PlistArray { red, green, blue, alpha };
}
PlistValue layoutBlendFunc(int source, int destination) { return PlistArray { source, destination }; }

LayoutNode::LayoutNode(std::string name)
    : className(std::move(name))
{
    // The layer classes, menus included, get the touch and accelerometer keys and a false
    // isRelativeAnchorPoint.
    const bool layer = isOneOf(className, { "CCLayer", "CCLayerColor", "CCLayerGradient", "CCMenu" });
    // Only a plain CCNode anchors at its corner; every other class anchors at its centre.
    const bool centred = className != "CCNode";
    set("position", layoutPoint(0, 0));
    set("refPointType", 0);
    set("positionRelative", layoutPoint(0, 0));
    set("contentSize", layoutSize(0, 0));
    set("scaleX", 1.0);
    set("scaleY", 1.0);
    set("anchorPoint", centred ? layoutPoint(0.5, 0.5) : layoutPoint(0, 0));
    set("rotation", 0.0);
    set("isRelativeAnchorPoint", !layer);
    set("visible", true);
    set("tag", -1);
    set("zOrder", 0);
    set("lockedScaleRatio", true);
    set("isExpanded", true);
    if (layer) {
        set("touchEnabled", className == "CCMenu");
        set("accelerometerEnabled", false);
    }
    // These classes are the ones that carry a tint, so they start fully opaque and white.
    if (isOneOf(className, { "CCLayerColor", "CCLayerGradient", "CCSprite", "CCLabelBMFont" })) {
        set("opacity", 255);
        set("color", layoutColor(255, 255, 255));
    }
    // GL_SRC_ALPHA (770) or GL_ONE (1) with GL_ONE_MINUS_SRC_ALPHA (771).
    if (isOneOf(className, { "CCLayerColor", "CCLayerGradient" })) {
        set("blendFunc", layoutBlendFunc(770, 771));
    }
    // Sprites use GL_ONE as the source factor, for premultiplied alpha, instead of the layers'
    // GL_SRC_ALPHA.
    if (className == "CCSprite") {
        set("blendFunc", layoutBlendFunc(1, 771));
    }
    if (className == "CCMenuItemImage") {
        set("isEnabled", true);
    }
    // Absent particle keys read as zeros (no life, no emission, transparent
    // black, zero blend factors): the editor's new emitter is an endless
    // stream of white, opaque, premultiplied particles.
    if (className == "CCParticleSystem") {
        set("emitterMode", 0);
        set("emissionRate", 10.0);
        set("duration", -1.0);
        set("totalParticles", 50);
        set("life", 1.0);
        set("startSize", 16);
        set("endSize", 16);
        set("startColor", layoutColor4(1, 1, 1, 1));
        set("endColor", layoutColor4(1, 1, 1, 1));
        set("blendFunc", layoutBlendFunc(1, 771));
    }
}

LayoutNode& LayoutNode::set(const std::string& key, PlistValue value)
{
    setEntry(properties, key, std::move(value));
    return *this;
}

LayoutNode& LayoutNode::remove(const std::string& key)
{
    // Every entry with the key is erased, not only the first one.
    std::erase_if(properties, [&key](const auto& entry) { return entry.first == key; });
    return *this;
}

LayoutNode& LayoutNode::add(LayoutNode child)
{
    children.push_back(std::move(child));
    return *this;
}

// Recursion is depth first, and each children array keeps the order in which add appended the
// children.
PlistValue nodeDictionary(const LayoutNode& node)
{
    PlistArray children;
    for (const LayoutNode& child : node.children) {
        children.push_back(nodeDictionary(child));
    }
    return PlistDictionary {
        { "class", node.className },
        { "properties", node.properties },
        { "children", std::move(children) },
    };
}

PlistValue layoutDocument(const Layout& layout)
{
    // Only these three keys sit at the root; everything else lives inside the node graph.
    return PlistDictionary {
        { "fileType", layout.fileType },
        { "fileVersion", layout.fileVersion },
        { "nodeGraph", nodeDictionary(layout.nodeGraph) },
    };
}

bool writeLayout(const std::string& path, const Layout& layout)
{
    return writePlist(path, layoutDocument(layout));
}

} // namespace assets
