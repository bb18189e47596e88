// The base of the account panels read from their interface files: the
// layout's named nodes kept by their place in the class's list of names
// (the content view first), and labels put on the layout's marked spots.
#pragma once

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

#include <string>
#include <vector>

namespace engine2d {
class CCLabelTTF;
}

class TMUCLayoutView : public engine2d::CObject {
public:
    // More names than this cannot be bound.
    static constexpr int kMaxMembers = 24;

    // The view of the class read from the file, autoreleased; null with one
    // line on the log when the file is refused or builds another class.
    template <class View> static View* load(const char* file)
    {
        return dynamic_cast<View*>(loadLayout(file, [](engine2d::CCNode* node) {
            return dynamic_cast<View*>(node) != nullptr;
        }));
    }

    // The named node, or null when the layout has none.
    engine2d::CCNode* member(int which) const;

    // The layouts give their nodes no size: the content view (the first
    // name) takes the size of its board, the first picture in it.
    void onNodeLoaded() override;

protected:
    // The panels' lettering.
    static constexpr float kTextSize = 14;
    static constexpr float kTitleSize = 18;
    static constexpr engine2d::ccColor3B kInk = { 30, 50, 90 };

    // The class's names, in the order member() takes them.
    explicit TMUCLayoutView(std::vector<const char*> memberNames);
    void registerMemberSetters() override;
    // A label centred on the member's spot (a child of it); null when the
    // layout has no such spot.
    engine2d::CCLabelTTF* labelAt(int which, const std::string& text, float size, const engine2d::ccColor3B& colour);
    // A white caption centred on the member's frame (a button's picture).
    engine2d::CCLabelTTF* captionOn(int which, const std::string& text);

private:
    static engine2d::CCNode* loadLayout(const char* file, bool (*isView)(engine2d::CCNode*));
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);

    std::vector<const char*> m_memberNames;
    std::vector<engine2d::CCNode*> m_members; // children of the layout
};
