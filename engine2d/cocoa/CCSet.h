// An unordered set of objects (the touches of one event); it retains its
// members and iterates them in ascending pointer order.
#pragma once

#include <set>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCSet : public CCObject {
public:
    using const_iterator = std::set<CCObject*>::const_iterator;

    CCSet() = default;
    CCSet(const CCSet& other);
    ~CCSet() override;

    // New sets with the same members (reference count 1, not autoreleased).
    CCSet* copy();
    CCSet* mutableCopy();

    unsigned int count() const { return static_cast<unsigned int>(m_pSet.size()); }
    // Each add holds one reference, also for an object already a member.
    void addObject(CCObject* object);
    // Takes the object out and gives back one reference.
    void removeObject(CCObject* object);
    bool containsObject(CCObject* object) const;

    const_iterator begin() const { return m_pSet.begin(); }
    const_iterator end() const { return m_pSet.end(); }

private:
    std::set<CCObject*> m_pSet;
};

} // namespace engine2d
