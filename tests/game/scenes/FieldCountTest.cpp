// Each stage on the bundle the build made, played headless for one whole
// round from a seeded draw with nobody shooting, its field counted once a
// simulated second: once the first waves are in, the sea is neither empty
// nor crowded; the fish of one school of big fish never cover one another;
// and every fish swims off within 40 s of being placed.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/FishClasses.h"
#include "game/scenes/StageTracks.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kRoundSeconds = 300;
// The first two waves fill the field; it is judged from then on.
constexpr int kSettleSeconds = 10;
constexpr unsigned int kFewestFish = 15;
constexpr unsigned int kMostFish = 60;
constexpr double kLongestStay = 40.0;

struct Round {
    int stage;
    unsigned int seed;
};

std::ostream& operator<<(std::ostream& out, const Round& round)
{
    return out << "stage " << round.stage << ", seed " << round.seed;
}

// A fish of the field: the pooled object and the serial of this use of it.
using FishKey = std::pair<BaseFishActorBase*, int>;

struct Sighting {
    double placed;
    int school;
    bool big;
};

// The first of a kind of fault in a round, and how often it was seen.
struct Faults {
    int count = 0;
    std::string first;

    void note(const std::string& what)
    {
        if (count++ == 0) {
            first = what;
        }
    }
};

std::string rectText(const CCRect& rect)
{
    std::ostringstream text;
    text << "(" << rect.origin.x << "," << rect.origin.y << " " << rect.size.width << "x" << rect.size.height
         << ")";
    return text.str();
}

// The members of one school appear in the same frame, of one kind, heading
// the same way.
using SchoolKey = std::tuple<int, int, bool>;

// The screen rectangle that the fish's drawn parts cover, turned as drawn.
CCRect drawn(BaseFishActorBase* fish)
{
    QNSprite* sprite = fish->getSprite();
    CCSprite* root = sprite ? sprite->getRootNode() : nullptr;
    CCArray* parts = root ? root->getChildren() : nullptr;
    if (!parts || parts->count() == 0) {
        return CCRectZero;
    }
    const CCAffineTransform toScreen = root->nodeToWorldTransform();
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (unsigned int i = 0; i < parts->count(); ++i) {
        const CCRect box = CCRectApplyAffineTransform(
            static_cast<CCNode*>(parts->objectAtIndex(i))->boundingBox(), toScreen);
        left = std::min(left, box.getMinX());
        bottom = std::min(bottom, box.getMinY());
        right = std::max(right, box.getMaxX());
        top = std::max(top, box.getMaxY());
    }
    return CCRect(left, bottom, right - left, top - bottom);
}

} // namespace

class FieldCountTest : public velorin_test::SceneTest, public ::testing::WithParamInterface<Round> {
protected:
    void TearDown() override
    {
        GameRandom::seed(1);
        SceneTest::TearDown();
    }
};

TEST_P(FieldCountTest, ARoundKeepsTheSeaReadable)
{
    const Round round = GetParam();
    GameRandom::seed(round.seed);
    registerFishClasses();
    GameScene* scene = play(round.stage);
    ASSERT_NE(scene, nullptr);
    loadStageTracks(round.stage);

    std::map<FishKey, Sighting> field;
    std::map<SchoolKey, int> schools;
    Faults crowding, overstays, overlaps;
    unsigned int fewest = ~0u, most = 0;
    double longest = 0;
    for (int frame = 1; frame <= kRoundSeconds * kFramesPerSecond; ++frame) {
        tick();
        const double t = frame / static_cast<double>(kFramesPerSecond);
        CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        std::set<FishKey> present;
        std::map<int, std::vector<BaseFishActorBase*>> bigSchools;
        for (unsigned int i = 0; i < fish->count(); ++i) {
            auto* one = dynamic_cast<BaseFishActorBase*>(fish->objectAtIndex(i));
            ASSERT_NE(one, nullptr);
            const FishKey key(one, one->getSpawnSerial());
            present.insert(key);
            auto seen = field.find(key);
            if (seen == field.end()) {
                const SchoolKey school(frame, one->kindId(), one->isHeadingRight());
                const int id = schools.emplace(school, static_cast<int>(schools.size())).first->second;
                seen = field.emplace(key, Sighting { t, id, one->getSizeClass() >= 2 }).first;
            }
            if (t - seen->second.placed > kLongestStay) {
                overstays.note("a fish of kind " + std::to_string(one->kindId()) + " placed at "
                    + std::to_string(seen->second.placed) + " s");
                seen->second.placed = t; // counted once per 40 s
            }
            if (seen->second.big) {
                bigSchools[seen->second.school].push_back(one);
            }
        }
        for (auto it = field.begin(); it != field.end();) {
            if (present.count(it->first)) {
                ++it;
                continue;
            }
            longest = std::max(longest, t - it->second.placed);
            it = field.erase(it);
        }
        for (const auto& [school, members] : bigSchools) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                for (std::size_t j = i + 1; j < members.size(); ++j) {
                    const CCRect a = drawn(members[i]);
                    const CCRect b = drawn(members[j]);
                    const bool cover = a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX()
                        && a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
                    if (cover) {
                        overlaps.note("kind " + std::to_string(members[i]->kindId()) + " at "
                            + std::to_string(t) + " s: " + rectText(a) + " and " + rectText(b));
                    }
                }
            }
        }
        if (frame % kFramesPerSecond == 0) {
            const unsigned int count = fish->count();
            if (t > kSettleSeconds) {
                fewest = std::min(fewest, count);
                most = std::max(most, count);
                if (count < kFewestFish || count > kMostFish) {
                    crowding.note(std::to_string(count) + " fish at " + std::to_string(t) + " s");
                }
            }
        }
    }
    EXPECT_EQ(crowding.count, 0) << "seconds with a field outside " << kFewestFish << " to " << kMostFish
                                 << " fish (fewest " << fewest << ", most " << most << "), first "
                                 << crowding.first;
    EXPECT_EQ(overstays.count, 0) << "fish still on the field " << kLongestStay
                                  << " s after being placed, first " << overstays.first;
    EXPECT_LE(longest, kLongestStay);
    EXPECT_EQ(overlaps.count, 0) << "frames with big fish of one school drawn over each other, first "
                                 << overlaps.first;
    leave(scene);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, FieldCountTest, ::testing::Values(Round { 1, 7 }, Round { 2, 7 }, Round { 3, 7 }));
