// A pool of reusable actors of one class: it hands out a free object (the
// most recently returned first) or builds a new one, and takes objects back
// when they leave the scene. An object is listed at most once, so it is
// never handed out twice.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
}

class QNActor;

class QNReusablePool : public engine2d::CCObject {
public:
    QNReusablePool() = default;
    ~QNReusablePool() override;

    // An autoreleased pool of the class, prefilled with count objects.
    static QNReusablePool* create(int count, const std::string& className);

    // Starts both lists afresh and builds count free objects.
    void prefill(int count);
    // A free object, or a new one; null when the class cannot be built.
    QNActor* get();
    // Takes an object back; one already free stays listed once.
    void recycle(QNActor* object);
    void reset() { }
    // Lets go of the free objects; the ones in use stay.
    void clear();

    const std::string& getClassName() const { return m_className; }
    engine2d::CCArray* getFreeObjects() const { return m_freeObjects; }
    engine2d::CCArray* getUsedObjects() const { return m_usedObjects; }

private:
    // Builds an initialised, autoreleased object of the pool's class.
    QNActor* createObject();

    engine2d::CCArray* m_freeObjects = nullptr;
    engine2d::CCArray* m_usedObjects = nullptr;
    std::string m_className;
    QNActor* (QNReusablePool::*m_creator)() = &QNReusablePool::createObject;
};
