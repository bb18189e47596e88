/*
 * Binds a layout file's named nodes to slots by their position in the class's list of names.
 * registerMemberSetters() maps "set" plus each name to a setter for that index, the reader calls
 * these setters while it builds the layout, and member() reads the slots back. onNodeLoaded() then
 * sizes the content view from its first sprite, and labelAt() and captionOn() hang labels on bound
 * nodes. loadLayout() refuses a file that cannot be read or whose root is not the class asked for.
 */
#include "shell/account/TMUCLayoutView.h"

#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "shell/ViewWidgets.h"

#include <array>
#include <utility>

using namespace engine2d;

TMUCLayoutView::TMUCLayoutView(std::vector<const char*> memberNames)
    : m_memberNames(std::move(memberNames))
    , m_members(m_memberNames.size(), nullptr)
{
}

template <int Which> void TMUCLayoutView::storeMember(CObject* owner, CCNode* node)
{
    // There is one instantiation per index, since a setter is a plain function pointer with no
    // room to carry the index. An index past this view's own names is ignored.
    if (auto* view = dynamic_cast<TMUCLayoutView*>(owner); view && Which < static_cast<int>(view->m_members.size())) {
        view->m_members[Which] = node;
    }
}

void TMUCLayoutView::registerMemberSetters()
{
    // Builds the kMaxMembers setters once for all views; names past the 24th get no setter and
    // stay null.
    static const auto setters = []<int... Which>(std::integer_sequence<int, Which...>) {
        return std::array<CMemberSetter, kMaxMembers> { &TMUCLayoutView::storeMember<Which>... };
    }(std::make_integer_sequence<int, kMaxMembers>());
    for (size_t i = 0; i < m_memberNames.size() && i < setters.size(); ++i) {
        // For example, "contentView" registers "setcontentView" with the setter for index 0.
        m_memberSetters[std::string("set") + m_memberNames[i]] = setters[i];
    }
}

CCNode* TMUCLayoutView::member(int which) const
{
    // A negative or out-of-range index gives null instead of reading past the vector.
    return which >= 0 && which < static_cast<int>(m_members.size()) ? m_members[static_cast<size_t>(which)] : nullptr;
}

void TMUCLayoutView::onNodeLoaded()
{
    CCNode* content = member(0);
    CCArray* children = content ? content->getChildren() : nullptr;
    // Only the first sprite child counts. The size spans from the content view's origin to the
    // sprite's far corner, so a board at (10, 20) sized 300 by 200 gives 310 by 220.
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* board = dynamic_cast<CCSprite*>(children->objectAtIndex(i))) {
            const CCRect frame = board->boundingBox();
            content->setContentSize(CCSize(frame.origin.x + frame.size.width, frame.origin.y + frame.size.height));
            return;
        }
    }
}

CCLabelTTF* TMUCLayoutView::labelAt(int which, const std::string& text, float size, const ccColor3B& colour)
{
    CCNode* spot = member(which);
    // With no spot, no label is made.
    CCLabelTTF* label = spot ? ViewWidgets::label(text, size, colour) : nullptr;
    if (label) {
        spot->addChild(label);
    }
    return label;
}

CCLabelTTF* TMUCLayoutView::captionOn(int which, const std::string& text)
{
    CCNode* button = member(which);
    CCLabelTTF* caption = button ? ViewWidgets::label(text, kTextSize, { 255, 255, 255 }) : nullptr;
    if (caption) {
        // Centring uses the node's content size, so a node of zero size puts the caption at its
        // origin.
        const CCSize size = button->getContentSize();
        caption->setPosition(CCPoint(size.width / 2, size.height / 2));
        button->addChild(caption);
    }
    return caption;
}

CCNode* TMUCLayoutView::loadLayout(const char* file, bool (*isView)(CCNode*))
{
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(file);
    if (!root) {
        report("account: the layout %s cannot be read; the panel is not shown", file);
        return nullptr;
    }
    // The class check arrives as a function pointer, so this code outside the template can test
    // the template's class.
    if (!isView(root)) {
        report("account: the layout %s does not build its panel; the panel is not shown", file);
        return nullptr;
    }
    return root;
}
