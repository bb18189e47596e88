// Track-library records read from property lists through the engine's
// reader: every kind of move data, the optional and odd keys, and damaged
// trees that must read as empty or zero rather than crash.
#include <gtest/gtest.h>

#include <string>

#include "assets/writers/PlistWriter.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/PropertyList.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/MoveData.h"
#include "game/fish/ScreenWaveData.h"
#include "game/fish/ShipPerWaveData.h"

using namespace engine2d;
using assets::PlistArray;
using assets::PlistDictionary;
using assets::PlistValue;

namespace {

// The dictionary of a property-list document (owned by the caller).
CCDictionary* parse(const PlistValue& root)
{
    // The tree is written as XML and read back through the engine's reader, the same path a file
    // takes. The caller releases the result.
    const std::string xml = assets::plistXml(root);
    return PropertyList::parseDictionary(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
}

ShipPerWaveData* readWave(const PlistValue& root)
{
    // EXPECT rather than ASSERT: initWithDictionary must cope with null, and the tree is released
    // before the test reads the wave.
    CCDictionary* dictionary = parse(root);
    EXPECT_NE(dictionary, nullptr);
    auto* wave = new ShipPerWaveData();
    wave->initWithDictionary(dictionary);
    if (dictionary) {
        dictionary->release();
    }
    return wave;
}

PlistValue track(int type, PlistDictionary move)
{
    // The move dictionary gets the same type as the record, plus action "2". The record carries
    // actorType 3, actorName 7 and initPos {12,34}, which the first checks read back.
    move.insert(move.begin(), { "action", "2" });
    move.insert(move.begin(), { "type", std::to_string(type) });
    return PlistDictionary { { "actorType", "3" }, { "actorName", "7" }, { "type", std::to_string(type) },
        { "initPos", "{12,34}" }, { "moveData", move } };
}

template <typename T> T* moveAt(ShipPerWaveData* wave, unsigned int index)
{
    auto* data = static_cast<ActorTrackData*>(wave->shipArray->objectAtIndex(index));
    // dynamic_cast returns null for a record of another kind, so the ASSERT_NE checks catch a
    // wrong kind instead of misreading its fields.
    return dynamic_cast<T*>(data->moveData);
}

} // namespace

TEST(TrackLibraryRecordTest, EveryKindOfMoveDataIsRead)
{
    // Kinds 0 to 5 give Straight, Ellipse, Utype, CuttleStyle, Bezier and Compages move data. The
    // last two records are kind 1 without "Radius" and kind 9.
    const PlistArray ships = {
        track(0, { { "speed", "80.5" }, { "startPosition", "{1,2}" }, { "endPosition", "{3,4}" } }),
        track(1,
            { { "speed", "40" }, { "onTheRrc", "1" },
                { "Radius", PlistArray { "{1,1}", "{2,2}", "{30,20}" } }, { "beRightDir", "0" } }),
        track(2,
            { { "speed", "60" }, { "radius", "45" }, { "initDir", "3" }, { "straightDistance", "200" },
                { "clockwise", "2" } }),
        track(3,
            { { "acceleration", "5" }, { "minusAcceleration", "6" }, { "speedUpFrameStart", "1" },
                { "speedUpFrameEnd", "4" }, { "speedDownFrameStart", "5" }, { "speedDownFrameEnd", "8" },
                { "originalSpeed", "90" }, { "startPosition", "{0,0}" }, { "endPosition", "{900,10}" } }),
        track(4,
            { { "startPosition", "{0,0}" }, { "endPosition", "{5,5}" }, { "controlPoint", "{1,1}" },
                { "controlPoint2", "{2,2}" }, { "controlPoint3", "{3,3}" }, { "controlPoint4", "{4,4}" },
                { "time", "7.5" } }),
        track(5,
            { { "partCount", "3" },
                { "paths",
                    PlistArray { PlistDictionary {
                                     { "moveData", PlistDictionary { { "type", "0" }, { "speed", "10" } } },
                                     { "endCondition", "1.5" } },
                        PlistDictionary {
                            { "moveData", PlistDictionary { { "type", "1" }, { "speed", "10" } } },
                            { "endCondition", "2.5" } },
                        PlistDictionary {
                            { "moveData", PlistDictionary { { "type", "4" }, { "time", "3" } } },
                            { "endCondition", "0" } } } } }),
        track(1, { { "speed", "40" } }),
        track(9, { { "speed", "40" } }),
    };
    ShipPerWaveData* wave = readWave(PlistDictionary {
        { "shipArray", ships }, { "isSingle", "1" }, { "loopCount", "2" }, { "delay", "1.25" } });
    EXPECT_TRUE(wave->isSingle);
    EXPECT_EQ(wave->loopCount, 2);
    EXPECT_FLOAT_EQ(wave->delay, 1.25f);
    // All 8 records are kept, including the kind-9 one that has no move data.
    ASSERT_EQ(wave->shipArray->count(), 8u);

    auto* first = static_cast<ActorTrackData*>(wave->shipArray->objectAtIndex(0));
    EXPECT_EQ(first->actorType, 3);
    EXPECT_EQ(first->actorName, 7);
    EXPECT_EQ(first->initPos.y, 34.0f);

    auto* straight = moveAt<MoveDataStraight>(wave, 0);
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->action, 2);
    EXPECT_FLOAT_EQ(straight->speed, 80.5f);
    EXPECT_EQ(straight->endPosition.x, 3.0f);

    // The last "Radius" item counts.
    auto* ellipse = moveAt<MoveDataEllipse>(wave, 1);
    ASSERT_NE(ellipse, nullptr);
    // "1" reads as true and "0" as false.
    EXPECT_TRUE(ellipse->onTheRrc);
    EXPECT_FALSE(ellipse->beRightDir);
    EXPECT_EQ(ellipse->radius.x, 30.0f);
    EXPECT_EQ(ellipse->radius.y, 20.0f);

    // Any non-zero integer is true.
    auto* uturn = moveAt<MoveDataUtype>(wave, 2);
    ASSERT_NE(uturn, nullptr);
    EXPECT_TRUE(uturn->clockwise);
    EXPECT_EQ(uturn->initDir, 3);
    EXPECT_EQ(uturn->straightDistance, 200.0f);

    auto* cuttle = moveAt<MoveDataCuttleStyle>(wave, 3);
    ASSERT_NE(cuttle, nullptr);
    EXPECT_EQ(cuttle->speedUpFrameEnd, 4);
    EXPECT_EQ(cuttle->speedDownFrameEnd, 8);
    EXPECT_EQ(cuttle->minusAcceleration, 6.0f);
    EXPECT_EQ(cuttle->endPosition.x, 900.0f);

    auto* curve = moveAt<MoveDataBezier>(wave, 4);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->controlPoint3.x, 3.0f);
    EXPECT_FLOAT_EQ(curve->time, 7.5f);

    // A part of kind 1 has no move data but still counts, with its end.
    auto* composite = moveAt<MoveDataCompages>(wave, 5);
    ASSERT_NE(composite, nullptr);
    // partCount is taken from its own key, and here it matches the three listed paths.
    EXPECT_EQ(composite->partCount, 3);
    ASSERT_EQ(composite->parts->count(), 3u);
    auto* odd = static_cast<CompagesDataUnit*>(composite->parts->objectAtIndex(1));
    EXPECT_EQ(odd->type, 1);
    EXPECT_EQ(odd->moveData, nullptr);
    EXPECT_FLOAT_EQ(odd->endCondition, 2.5f);
    EXPECT_NE(dynamic_cast<MoveDataStraight*>(
                  static_cast<CompagesDataUnit*>(composite->parts->objectAtIndex(0))->moveData),
        nullptr);
    EXPECT_NE(dynamic_cast<MoveDataBezier*>(
                  static_cast<CompagesDataUnit*>(composite->parts->objectAtIndex(2))->moveData),
        nullptr);

    // Without "Radius" the radius stays (0, 0); a kind outside 0-5 has no move data.
    auto* plain = moveAt<MoveDataEllipse>(wave, 6);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->radius.x, 0.0f);
    EXPECT_EQ(static_cast<ActorTrackData*>(wave->shipArray->objectAtIndex(7))->moveData, nullptr);
    wave->release();
}

TEST(TrackLibraryRecordTest, FlagsAreReadAsIntegers)
{
    // Flags are parsed as integers, so "2" and "-1" are true. Text such as "true", and the empty
    // string, read as 0 and so as false. The wave flag and the move flags follow the same rule.
    const struct {
        const char* text;
        bool value;
    } cases[] = { { "1", true }, { "0", false }, { "2", true }, { "-1", true }, { "true", false },
        { "false", false }, { "", false } };
    for (const auto& flag : cases) {
        SCOPED_TRACE(flag.text);
        const PlistArray tracks
            = { track(2, { { "clockwise", flag.text } }), track(1, { { "onTheRrc", flag.text } }) };
        ShipPerWaveData* wave
            = readWave(PlistDictionary { { "shipArray", tracks }, { "isSingle", flag.text } });
        EXPECT_EQ(wave->isSingle, flag.value);
        ASSERT_EQ(wave->shipArray->count(), 2u);
        EXPECT_EQ(moveAt<MoveDataUtype>(wave, 0)->clockwise, flag.value);
        EXPECT_EQ(moveAt<MoveDataEllipse>(wave, 1)->onTheRrc, flag.value);
        wave->release();
    }
}

TEST(TrackLibraryRecordTest, ScreensListTheirUnits)
{
    // Units keep their listed order, so the first unit read has delay 2 and index 1.
    CCDictionary* dictionary = parse(PlistDictionary { { "unitArray",
        PlistArray { PlistDictionary { { "delay", "2" }, { "fishWaveIdx", "1" } },
            PlistDictionary { { "delay", "0.5" }, { "fishWaveIdx", "0" } } } } });
    ASSERT_NE(dictionary, nullptr);
    auto* screen = new ScreenWaveData();
    screen->initWithDictionary(dictionary);
    dictionary->release();
    ASSERT_EQ(screen->unitArray->count(), 2u);
    auto* unit = static_cast<ScreenWaveUnitData*>(screen->unitArray->objectAtIndex(0));
    EXPECT_EQ(unit->fishWaveIdx, 1);
    EXPECT_EQ(unit->delay, 2.0f);
    screen->release();
}

TEST(TrackLibraryRecordTest, DamagedTreesReadAsEmptyOrZero)
{
    // Containers where numbers belong, numbers where containers belong,
    // numbers that are not finite, items that are not dictionaries.
    const PlistArray ships = {
        "not a track",
        PlistDictionary {
            { "type", PlistArray { "4" } }, { "initPos", PlistDictionary {} }, { "moveData", "text" } },
        PlistDictionary { { "type", "4" }, { "initPos", "{nan,inf}" },
            { "moveData",
                PlistDictionary { { "type", "4" }, { "time", "inf" }, { "endPosition", "{1e40,-1e40}" } } } },
        PlistDictionary { { "type", "5" }, { "moveData", PlistDictionary { { "paths", "none" } } } },
        PlistDictionary { { "type", "5" },
            { "moveData", PlistDictionary { { "paths", PlistArray { "x", PlistArray {} } } } } },
    };
    ShipPerWaveData* wave = readWave(PlistDictionary { { "shipArray", ships }, { "loopCount", PlistArray {} },
        { "delay", "nan" }, { "isSingle", PlistDictionary {} } });
    // An array as loopCount reads 0, "nan" as delay reads 0, and a dictionary as isSingle reads
    // false.
    EXPECT_EQ(wave->loopCount, 0);
    EXPECT_EQ(wave->delay, 0.0f);
    EXPECT_FALSE(wave->isSingle);
    // A non-dictionary item still counts as a record, of type 0 with its fields zeroed.
    ASSERT_EQ(wave->shipArray->count(), 5u);
    EXPECT_EQ(static_cast<ActorTrackData*>(wave->shipArray->objectAtIndex(0))->type, 0);
    auto* listType = static_cast<ActorTrackData*>(wave->shipArray->objectAtIndex(1));
    // A type given as an array reads as 0, and kind-0 move data is still made even though
    // "moveData" is text.
    EXPECT_EQ(listType->type, 0);
    ASSERT_NE(listType->moveData, nullptr);
    auto* infinite = static_cast<ActorTrackData*>(wave->shipArray->objectAtIndex(2));
    // Non-finite coordinates read as 0. So do time "inf" and 1e40, which is beyond float range.
    EXPECT_EQ(infinite->initPos.x, 0.0f);
    EXPECT_EQ(infinite->initPos.y, 0.0f);
    auto* curve = dynamic_cast<MoveDataBezier*>(infinite->moveData);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->time, 0.0f);
    EXPECT_EQ(curve->endPosition.x, 0.0f);
    // "paths" given as a string yields no parts. A paths array of non-dictionaries still yields
    // one part per item, each without move data.
    EXPECT_EQ(moveAt<MoveDataCompages>(wave, 3)->parts->count(), 0u);
    auto* parts = moveAt<MoveDataCompages>(wave, 4);
    ASSERT_EQ(parts->parts->count(), 2u);
    EXPECT_EQ(static_cast<CompagesDataUnit*>(parts->parts->objectAtIndex(0))->moveData, nullptr);

    // A wave that is not a dictionary at all.
    auto* empty = new ShipPerWaveData();
    // A null dictionary still leaves an empty, non-null ship array.
    empty->initWithDictionary(nullptr);
    EXPECT_EQ(empty->shipArray->count(), 0u);
    empty->release();
    wave->release();
}
