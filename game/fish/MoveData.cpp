/*
 * Builds track move records from their dictionaries. createOfKind makes an empty record for a kind
 * number. Each record's initWithDictionary reads the base type and action before its own keys, and
 * returns the record itself so creation and reading can be chained. A composite record holds an
 * owned array of parts, each owning at most one straight or Bezier move.
 */
#include "game/fish/MoveData.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "game/fish/TrackDataReader.h"

using namespace engine2d;
using namespace TrackDataReader;

MoveDataBase* MoveDataBase::createOfKind(int kind)
{
    // Any number outside the six kinds gives null, so a caller must check the result before
    // calling initWithDictionary on it.
    switch (kind) {
    case kStraight:
        return new MoveDataStraight();
    case kEllipse:
        return new MoveDataEllipse();
    case kUturn:
        return new MoveDataUtype();
    case kCuttle:
        return new MoveDataCuttleStyle();
    case kBezier:
        return new MoveDataBezier();
    case kCompages:
        return new MoveDataCompages();
    default:
        return nullptr;
    }
}

MoveDataBase* MoveDataBase::initWithDictionary(CCDictionary* dictionary)
{
    // type comes from the dictionary, not from the class that was created, so it holds whatever
    // the data says.
    type = readInt(dictionary, "type");
    action = readInt(dictionary, "action");
    return this;
}

MoveDataBase* MoveDataStraight::initWithDictionary(CCDictionary* dictionary)
{
    MoveDataBase::initWithDictionary(dictionary);
    speed = readFloat(dictionary, "speed");
    startPosition = readPoint(dictionary, "startPosition");
    endPosition = readPoint(dictionary, "endPosition");
    return this;
}

MoveDataBase* MoveDataEllipse::initWithDictionary(CCDictionary* dictionary)
{
    MoveDataBase::initWithDictionary(dictionary);
    speed = readFloat(dictionary, "speed");
    onTheRrc = readBool(dictionary, "onTheRrc");
    // Each pass overwrites radius; e.g. [(10,20),(30,40)] leaves (30,40).
    if (CCArray* radii = readArray(dictionary, "Radius")) {
        for (unsigned int i = 0; i < radii->count(); ++i) {
            radius = pointFromObject(radii->objectAtIndex(i));
        }
    }
    beRightDir = readBool(dictionary, "beRightDir");
    return this;
}

MoveDataBase* MoveDataUtype::initWithDictionary(CCDictionary* dictionary)
{
    MoveDataBase::initWithDictionary(dictionary);
    speed = readFloat(dictionary, "speed");
    radius = readFloat(dictionary, "radius");
    straightDistance = readFloat(dictionary, "straightDistance");
    clockwise = readBool(dictionary, "clockwise");
    initDir = readInt(dictionary, "initDir");
    return this;
}

MoveDataBase* MoveDataCuttleStyle::initWithDictionary(CCDictionary* dictionary)
{
    MoveDataBase::initWithDictionary(dictionary);
    originalSpeed = readFloat(dictionary, "originalSpeed");
    acceleration = readFloat(dictionary, "acceleration");
    minusAcceleration = readFloat(dictionary, "minusAcceleration");
    speedUpFrameStart = readInt(dictionary, "speedUpFrameStart");
    speedUpFrameEnd = readInt(dictionary, "speedUpFrameEnd");
    speedDownFrameStart = readInt(dictionary, "speedDownFrameStart");
    speedDownFrameEnd = readInt(dictionary, "speedDownFrameEnd");
    startPosition = readPoint(dictionary, "startPosition");
    endPosition = readPoint(dictionary, "endPosition");
    return this;
}

MoveDataBase* MoveDataBezier::initWithDictionary(CCDictionary* dictionary)
{
    MoveDataBase::initWithDictionary(dictionary);
    startPosition = readPoint(dictionary, "startPosition");
    endPosition = readPoint(dictionary, "endPosition");
    controlPoint = readPoint(dictionary, "controlPoint");
    controlPoint2 = readPoint(dictionary, "controlPoint2");
    controlPoint3 = readPoint(dictionary, "controlPoint3");
    controlPoint4 = readPoint(dictionary, "controlPoint4");
    time = readFloat(dictionary, "time");
    return this;
}

CompagesDataUnit::~CompagesDataUnit()
{
    // Gives back the reference that createOfKind handed this unit.
    if (moveData) {
        moveData->release();
    }
}

CompagesDataUnit* CompagesDataUnit::initWithDictionary(CCDictionary* dictionary)
{
    // type is read from the inner "moveData" dictionary, not from the part itself.
    CCDictionary* move = readDictionary(dictionary, "moveData");
    type = readInt(move, "type");
    // Only kinds 0 and 4 get a move record, so createOfKind cannot return null here; any other
    // kind leaves moveData null while the part is still added.
    if (move && (type == MoveDataBase::kStraight || type == MoveDataBase::kBezier)) {
        moveData = MoveDataBase::createOfKind(type);
        moveData->initWithDictionary(move);
    }
    endCondition = readFloat(dictionary, "endCondition");
    return this;
}

MoveDataCompages::MoveDataCompages()
    : parts(new CCArray())
{
}

MoveDataCompages::~MoveDataCompages() { parts->release(); }

MoveDataBase* MoveDataCompages::initWithDictionary(CCDictionary* dictionary)
{
    MoveDataBase::initWithDictionary(dictionary);
    // partCount is taken as given and not compared with the number of "paths" read.
    partCount = readInt(dictionary, "partCount");
    if (CCArray* paths = readArray(dictionary, "paths")) {
        for (unsigned int i = 0; i < paths->count(); ++i) {
            auto* unit = new CompagesDataUnit();
            unit->initWithDictionary(dynamic_cast<CCDictionary*>(paths->objectAtIndex(i)));
            // The array keeps its own hold on the unit, so releasing the creating reference leaves
            // the array as the unit's owner.
            parts->addObject(unit);
            unit->release();
        }
    }
    return this;
}
