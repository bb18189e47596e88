/*
 * Registers the plain layout layer's creator with the class registry under the name CObject.
 */
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

#include "engine2d/support/CClassFactory.h"

namespace engine2d {

CCObject* CObject::createInstance() { return new CObject(); }

void registerEngineClasses()
{
    CClassFactory::getInstance()->registerClass("CObject", &CObject::createInstance);
}

} // namespace engine2d
