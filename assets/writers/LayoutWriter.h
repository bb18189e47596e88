// Writes layout-editor layouts (".ccb"): XML property lists whose root holds
// the file type "LayoutEditor", the file version and the node graph, each
// node a dictionary of its class name, its properties and its children in
// drawing order.
#pragma once

#include <string>
#include <vector>

#include "assets/writers/PlistWriter.h"

namespace assets {

// The value encodings of layout properties: points, sizes and particle
// colours as arrays of reals, colours and blend functions as arrays of
// integers (OpenGL blend-factor values).
PlistValue layoutPoint(double x, double y);
PlistValue layoutSize(double width, double height);
PlistValue layoutColor(int red, int green, int blue);
PlistValue layoutColor4(double red, double green, double blue, double alpha);
PlistValue layoutBlendFunc(int source, int destination);

struct LayoutNode {
    // A node of the class with the properties the editor writes for every
    // node of it: placement, scale 1, anchor, visible, no tag, z 0, touch on
    // for menus, opacity 255, white and alpha blending where the class has
    // them, and for particle systems an endless emitter of white particles.
    explicit LayoutNode(std::string className);

    // Stores a property, replacing one of the same key.
    LayoutNode& set(const std::string& key, PlistValue value);
    // Removes a property, so that the reader sees it absent.
    LayoutNode& remove(const std::string& key);
    LayoutNode& add(LayoutNode child);

    std::string className;
    PlistDictionary properties;
    std::vector<LayoutNode> children;
};

struct Layout {
    explicit Layout(LayoutNode root)
        : nodeGraph(std::move(root))
    {
    }

    std::string fileType = "LayoutEditor";
    int fileVersion = 2;
    LayoutNode nodeGraph;
};

PlistValue layoutDocument(const Layout& layout);
PlistValue nodeDictionary(const LayoutNode& node);

// False when the file cannot be written.
bool writeLayout(const std::string& path, const Layout& layout);

} // namespace assets
