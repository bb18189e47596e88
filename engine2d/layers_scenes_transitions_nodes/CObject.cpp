#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

#include "engine2d/support/CClassFactory.h"

namespace engine2d {

namespace {

    const CClassRegister s_registerCObject("CObject", &CObject::createInstance);

} // namespace

CCObject* CObject::createInstance() { return new CObject(); }

} // namespace engine2d
