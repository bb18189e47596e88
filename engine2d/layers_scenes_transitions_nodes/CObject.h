// The base of layers made from layout files. The class registry creates them
// by name; the layout reader then hands each named child node to its owner
// through the owner's member-setter table, and calls the hooks below while it
// builds the layout and when one of the layout's menu items is pressed.
#pragma once

#include <map>
#include <string>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

namespace engine2d {

class CObject;

// Stores the node where the owner's class keeps that member.
using CMemberSetter = void (*)(CObject* owner, CCNode* node);

// Keyed "set" followed by the member name as the layout writes it, for
// example "setrestartItem".
using CMemberSetterTable = std::map<std::string, CMemberSetter>;

class CObject : public CCLayer {
public:
    // The creator registered as "CObject": a new plain layer owned by the
    // caller (reference count 1, not autoreleased).
    static CCObject* createInstance();

    // The layout reader calls this once the node has been read and handed to
    // its owner.
    virtual void onNodeLoaded() { }
    // The layout reader calls this right after creating the object by name;
    // a class fills its member-setter table here.
    virtual void registerMemberSetters() { }
    // Every menu item of a layout calls this on its target; classes tell the
    // buttons apart by the sender's tag.
    virtual void onMenuItemClicked(CCObject* /*sender*/) { }

    CMemberSetterTable& getMemberSetters() { return m_memberSetters; }

protected:
    CMemberSetterTable m_memberSetters;
};

// Registers the engine's own layout classes ("CObject") with the class
// registry. The application calls it as it starts, before its launch phases:
// a static registrar would sit in an object file that nothing else refers to,
// which the linker leaves out of the executable.
void registerEngineClasses();

} // namespace engine2d
