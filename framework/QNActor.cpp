/*
 * Base actor behaviour: update ticks the children, then copies the stored rotation onto the node,
 * and the two bound objects stay retained until cleanResources lets them go.
 */
#include "framework/QNActor.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCCommon.h"

using namespace engine2d;

// Calls this class's version explicitly, so both bound objects are released and nulled.
QNActor::~QNActor() { QNActor::cleanResources(); }

bool QNActor::init(const std::string&) { return true; }

void QNActor::update(float dt)
{
    if (m_children) {
        for (unsigned i = 0; i < m_children->count(); ++i) {
            if (CCObject* child = m_children->objectAtIndex(i)) {
                child->update(dt);
            }
        }
    }
    // Only rotation is pushed to the node here; position goes the other way and is read back
    // through syncPosition.
    if (CCNode* node = getNode()) {
        node->setRotation(getRotation());
    }
}

CCPoint QNActor::setPosition(const CCPoint&)
{
    CCAssert(false, "the actor class must place its node");
    return m_position;
}

void QNActor::setRotation(float) { }

CCPoint QNActor::syncPosition()
{
    if (CCNode* node = getNode()) {
        m_position = node->getPosition();
    }
    return m_position;
}

void QNActor::cleanResources()
{
    if (m_boundObjectB) {
        m_boundObjectB->release();
    }
    m_boundObjectB = nullptr;
    if (m_boundObjectA) {
        m_boundObjectA->release();
    }
    m_boundObjectA = nullptr;
}

void QNActor::setBoundObjectA(CCObject* object) { setRetained(m_boundObjectA, object); }

void QNActor::setBoundObjectB(CCObject* object) { setRetained(m_boundObjectB, object); }
