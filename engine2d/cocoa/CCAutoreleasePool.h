// Autorelease pools and the pool manager.
//
// A pool holds one reference per autorelease() call and gives them all back
// when it is cleared. The director pushes one pool when it starts and pops it
// (clearing it) after every drawn frame.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCArray;

class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over the caller's reference to the object.
    void addObject(CCObject* object);
    // Forgets the first entry of the object without releasing it.
    void removeObject(CCObject* object);
    // Releases every entry, the most recently added first.
    void clear();

    unsigned int count() const;

private:
    CCArray* m_pManagedObjectArray;
};

class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    void push();
    void pop();
    void clearAll();
    CCAutoreleasePool* getCurReleasePool();

    void addObject(CCObject* object);
    void removeObject(CCObject* object);

    CCPoolManager(const CCPoolManager&) = delete;
    CCPoolManager& operator=(const CCPoolManager&) = delete;

private:
    CCPoolManager();
    ~CCPoolManager();

    CCArray* m_pReleasePoolStack;
    CCAutoreleasePool* m_pCurReleasePool = nullptr;
};

} // namespace engine2d
