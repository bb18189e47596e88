// The framework's key-value coder. Every operation is a stub: it reports
// through the assertion box and answers an empty value, so objects that are
// asked to code themselves change nothing.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCObject;
}

class CCCoder {
public:
    virtual ~CCCoder() = default;

    virtual void encodeObject(engine2d::CCObject* object, const char* key);
    virtual void encodeCCPoint(const engine2d::CCPoint& point, const char* key);
    virtual void encodeInt(int value, const char* key);
    virtual void encodeFloat(float value, const char* key);
    virtual void encodeBool(bool value, const char* key);

    virtual engine2d::CCObject* decodeObjectForKey(const char* key);
    virtual engine2d::CCPoint decodeCCPointForKey(const char* key);
    virtual int decodeIntForKey(const char* key);
    virtual float decodeFloatForKey(const char* key);
    virtual bool decodeBoolForKey(const char* key);
};
