// The move data of one fish track in a track library: how the fish swims
// along it. One record per kind (straight, ellipse, U-turn, burst-and-glide,
// Bezier, composite), each read from its move-data dictionary; the fish's
// track movers follow them.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
class CCDictionary;
} // namespace engine2d

class MoveDataBase : public engine2d::CCObject {
public:
    enum Kind { kStraight = 0, kEllipse = 1, kUturn = 2, kCuttle = 3, kBezier = 4, kCompages = 5 };

    // A new empty record of the kind (reference count 1), or null for a
    // kind outside 0 to 5.
    static MoveDataBase* createOfKind(int kind);

    // Reads "type" and "action"; the kinds read their own keys after these.
    virtual MoveDataBase* initWithDictionary(engine2d::CCDictionary* dictionary);

    int type = 0;
    // The fish animation played along the path.
    int action = 0;
};

class MoveDataStraight : public MoveDataBase {
public:
    MoveDataBase* initWithDictionary(engine2d::CCDictionary* dictionary) override;

    float speed = 0.0f;
    engine2d::CCPoint startPosition;
    engine2d::CCPoint endPosition;
};

class MoveDataEllipse : public MoveDataBase {
public:
    MoveDataBase* initWithDictionary(engine2d::CCDictionary* dictionary) override;

    float speed = 0.0f;
    bool onTheRrc = false;
    // The last item of "Radius"; (0, 0) without the key.
    engine2d::CCPoint radius;
    bool beRightDir = false;
};

class MoveDataUtype : public MoveDataBase {
public:
    MoveDataBase* initWithDictionary(engine2d::CCDictionary* dictionary) override;

    float speed = 0.0f;
    float radius = 0.0f;
    float straightDistance = 0.0f;
    bool clockwise = false;
    int initDir = 0;
};

class MoveDataCuttleStyle : public MoveDataBase {
public:
    MoveDataBase* initWithDictionary(engine2d::CCDictionary* dictionary) override;

    float originalSpeed = 0.0f;
    float acceleration = 0.0f;
    float minusAcceleration = 0.0f;
    int speedUpFrameStart = 0;
    int speedUpFrameEnd = 0;
    int speedDownFrameStart = 0;
    int speedDownFrameEnd = 0;
    engine2d::CCPoint startPosition;
    engine2d::CCPoint endPosition;
};

class MoveDataBezier : public MoveDataBase {
public:
    MoveDataBase* initWithDictionary(engine2d::CCDictionary* dictionary) override;

    engine2d::CCPoint startPosition;
    engine2d::CCPoint endPosition;
    engine2d::CCPoint controlPoint;
    engine2d::CCPoint controlPoint2;
    engine2d::CCPoint controlPoint3;
    engine2d::CCPoint controlPoint4;
    float time = 0.0f;
};

// One part of a composite path: a straight or Bezier move, or none for any
// other kind (the part still counts).
class CompagesDataUnit : public engine2d::CCObject {
public:
    ~CompagesDataUnit() override;

    CompagesDataUnit* initWithDictionary(engine2d::CCDictionary* dictionary);

    int type = 0;
    MoveDataBase* moveData = nullptr; // owned; may be null
    float endCondition = 0.0f;
};

class MoveDataCompages : public MoveDataBase {
public:
    MoveDataCompages();
    ~MoveDataCompages() override;

    MoveDataBase* initWithDictionary(engine2d::CCDictionary* dictionary) override;

    int partCount = 0;
    engine2d::CCArray* parts; // of CompagesDataUnit, owned
};
