/*
 * Keeps a std::set of object pointers and holds one reference per member. addObject retains before
 * inserting, removeObject releases only what it erased, and the destructor releases every member.
 */
#include "engine2d/cocoa/CCSet.h"

namespace engine2d {

CCSet::CCSet(const CCSet& other)
    : CCObject()
    , m_pSet(other.m_pSet)
{
    // The member pointers were copied from other, so each one gets an extra reference for this set
    // to release.
    for (CCObject* member : m_pSet) {
        member->retain();
    }
}

CCSet::~CCSet()
{
    for (CCObject* member : m_pSet) {
        member->release();
    }
}

CCSet* CCSet::copy() { return new CCSet(*this); }

CCSet* CCSet::mutableCopy() { return copy(); }

void CCSet::addObject(CCObject* object)
{
    if (!object) {
        return;
    }
    object->retain();
    m_pSet.insert(object);
}

void CCSet::removeObject(CCObject* object)
{
    // Only a member's reference is the set's to give back.
    if (m_pSet.erase(object) > 0) {
        object->release();
    }
}

bool CCSet::containsObject(CCObject* object) const { return m_pSet.count(object) > 0; }

} // namespace engine2d
