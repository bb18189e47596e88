/*
 * Gives every encode and decode call a body that only asserts with "no coder"; the decoders then
 * return null, the zero point, 0 or false.
 */
#include "framework/CCCoder.h"

#include "engine2d/platform/CCCommon.h"

using namespace engine2d;

void CCCoder::encodeObject(CCObject*, const char*) { CCAssert(false, "no coder"); }

void CCCoder::encodeCCPoint(const CCPoint&, const char*) { CCAssert(false, "no coder"); }

void CCCoder::encodeInt(int, const char*) { CCAssert(false, "no coder"); }

void CCCoder::encodeFloat(float, const char*) { CCAssert(false, "no coder"); }

void CCCoder::encodeBool(bool, const char*) { CCAssert(false, "no coder"); }

CCObject* CCCoder::decodeObjectForKey(const char*)
{
    CCAssert(false, "no coder");
    // Returns null after the assert, so a caller that goes on must check for it.
    return nullptr;
}

CCPoint CCCoder::decodeCCPointForKey(const char*)
{
    CCAssert(false, "no coder");
    return CCPointZero;
}

int CCCoder::decodeIntForKey(const char*)
{
    CCAssert(false, "no coder");
    return 0;
}

float CCCoder::decodeFloatForKey(const char*)
{
    CCAssert(false, "no coder");
    return 0;
}

bool CCCoder::decodeBoolForKey(const char*)
{
    CCAssert(false, "no coder");
    return false;
}
