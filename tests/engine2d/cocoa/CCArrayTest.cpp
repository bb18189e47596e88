/*
 * Tests the reference-counted array and set containers: element order, how adding, inserting,
 * replacing and removing retain and release entries, lookups, capacity growth and the asserts
 * raised for bad indexes. The fixture supplies drain(), which empties the autorelease pool so
 * containers made by create are released, and asserts, which records the name of each function
 * that reported an error. Objects on the stack start at retain count 1 and LiveObject counts its
 * live instances. Retain counts and alive() therefore show exactly which references a container
 * took or gave back.
 */
#include "engine2d/cocoa/CCArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine2d/cocoa/CCSet.h"
#include "engine2d/cocoa/CCString.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;
using velorin_test::LiveObject;

namespace {

class ArrayTest : public velorin_test::EngineObjectTest {
protected:
    // The array's elements as they sit in its storage.
    static std::vector<CCObject*> elements(const CCArray* array)
    {
        // Reads the storage directly, the count entries from elements onward, so order is checked
        // without going through objectAtIndex.
        return {array->data->elements, array->data->elements + array->data->count};
    }
};

TEST_F(ArrayTest, CapacityDoublesAsObjectsAreAdded)
{
    auto* array = new CCArray();
    CCObject object;
    std::vector<unsigned int> capacities;
    for (int i = 0; i < 5; ++i) {
        array->addObject(&object);
        capacities.push_back(array->data->capacity);
    }
    // Capacity starts at 1 and doubles only when full: the second add grows it to 2, the third to
    // 4, the fourth fits, and the fifth grows it to 8.
    EXPECT_EQ(capacities, (std::vector<unsigned int>{1, 2, 4, 4, 8}));
    // Each add retains, duplicates included: 1 for the stack object plus 5.
    EXPECT_EQ(object.retainCount(), 6u);
    array->release();
    // Releasing the array releases every entry once.
    EXPECT_EQ(object.retainCount(), 1u);

    // A requested capacity of 0 is raised to 1.
    EXPECT_EQ(CCArray::createWithCapacity(0)->data->capacity, 1u);
    EXPECT_EQ(CCArray::createWithCapacity(16)->data->capacity, 16u);
}

TEST_F(ArrayTest, InsertAndRemoveKeepOrder)
{
    CCObject a, b, c, d;
    CCArray* array = CCArray::create(&a, &c, nullptr);
    // Inserting at 1 shifts c to index 2; index 3 then equals the count, which appends d.
    array->insertObject(&b, 1);
    array->insertObject(&d, 3);
    EXPECT_EQ(elements(array), (std::vector<CCObject*>{&a, &b, &c, &d}));

    array->removeObjectAtIndex(1);
    EXPECT_EQ(elements(array), (std::vector<CCObject*>{&a, &c, &d}));
    array->removeObject(&a);
    array->removeLastObject();
    EXPECT_EQ(elements(array), (std::vector<CCObject*>{&c}));
    // removeObject found a by identity and removeLastObject took d; removed entries were released,
    // so b and d are back to their stack count of 1.
    EXPECT_EQ(b.retainCount(), 1u);
    EXPECT_EQ(d.retainCount(), 1u);
    EXPECT_EQ(array->lastObject(), &c);
    drain(); // before the objects on the stack go
}

TEST_F(ArrayTest, LookupsUseIdentityAndTheFirstIndex)
{
    CCObject a, b, absent;
    CCArray* array = CCArray::create(&a, &b, &a, nullptr);
    EXPECT_EQ(array->indexOfObject(&a), 0u);
    EXPECT_EQ(array->indexOfObject(&b), 1u);
    // A missing object gives the largest unsigned int value, not an error.
    EXPECT_EQ(array->indexOfObject(&absent), 4294967295u);
    EXPECT_FALSE(array->containsObject(&absent));
    EXPECT_EQ(array->objectAtIndex(2), &a);
    // An empty array's last object is null.
    EXPECT_EQ(CCArray::create()->lastObject(), nullptr);
    // A null first argument makes create return null rather than an empty array.
    EXPECT_EQ(CCArray::create(static_cast<CCObject*>(nullptr), nullptr), nullptr);
    drain();
}

TEST_F(ArrayTest, RemovalWithoutReleaseLeavesTheCount)
{
    auto* object = new LiveObject();
    CCArray* array = CCArray::createWithObject(object);
    // Passing false removes the entry without releasing, so the array's reference stays on the
    // object: 1 from new plus 1 from the array, hence the two releases below.
    array->removeObject(object, false);
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(object->retainCount(), 2u);
    object->release();
    object->release();
}

TEST_F(ArrayTest, RemoveAllReleasesEveryEntry)
{
    auto* twice = new LiveObject();
    CCArray* array = CCArray::create(twice, twice, nullptr);
    twice->release();
    // The one object sits in two slots, holding 2 references from the array; removeAllObjects
    // releases each slot, which destroys it.
    array->removeAllObjects();
    EXPECT_EQ(LiveObject::alive(), 0);
    EXPECT_EQ(array->count(), 0u);
    // Emptying keeps the grown storage.
    EXPECT_EQ(array->data->capacity, 2u);
}

TEST_F(ArrayTest, ReplaceTheOnlyReferenceWithItself)
{
    auto* object = new LiveObject();
    CCArray* array = CCArray::createWithObject(object);
    object->release();
    // The array is the object's only owner, and the test requires it to stay alive at count 1 when
    // replaced by itself, so the replacement must not drop the only reference before taking the
    // new one.
    array->replaceObjectAtIndex(0, object);
    EXPECT_EQ(LiveObject::alive(), 1);
    EXPECT_EQ(object->retainCount(), 1u);

    auto* other = new LiveObject();
    array->replaceObjectAtIndex(0, other);
    other->release();
    // The old object is destroyed on replacement; the one left alive is other, now held only by
    // the array.
    EXPECT_EQ(LiveObject::alive(), 1);
    EXPECT_EQ(array->objectAtIndex(0), other);
}

TEST_F(ArrayTest, BadIndexesAreReportedAndChangeNothing)
{
    CCObject a;
    CCArray* array = CCArray::createWithObject(&a);
    EXPECT_EQ(array->objectAtIndex(1), nullptr);
    // Valid insert indexes run from 0 to the count, so 2 is out of range here.
    array->insertObject(&a, 2);
    array->removeObjectAtIndex(5);
    array->replaceObjectAtIndex(1, &a);
    CCArray::create()->removeLastObject();
    // Insert and remove report under the names of their internal helpers, the others under their
    // own; each bad call reports once and leaves the array unchanged.
    EXPECT_EQ(asserts.functions(),
              (std::vector<std::string>{"objectAtIndex", "ccArrayInsertObjectAtIndex", "ccArrayRemoveObjectAtIndex",
                                        "replaceObjectAtIndex", "removeLastObject"}));
    EXPECT_EQ(elements(array), std::vector<CCObject*>{&a});
    // The stack reference plus the one entry: no failed call retained.
    EXPECT_EQ(a.retainCount(), 2u);
    drain();
}

TEST_F(ArrayTest, CreateWithArrayCopiesTheElements)
{
    CCArray* strings = CCArray::create(CCString::create("one"), CCString::create("two"), nullptr);
    CCArray* copy = CCArray::createWithArray(strings);
    ASSERT_EQ(copy->count(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        // The elements are copies: new objects equal in value to the originals.
        EXPECT_NE(copy->objectAtIndex(i), strings->objectAtIndex(i));
        EXPECT_TRUE(copy->objectAtIndex(i)->isEqual(strings->objectAtIndex(i)));
    }
    // After the frame the copy is the only owner of its strings.
    copy->retain();
    drain();
    EXPECT_EQ(copy->objectAtIndex(0)->retainCount(), 1u);
    EXPECT_STREQ(static_cast<CCString*>(copy->objectAtIndex(1))->getCString(), "two");
    copy->release();
}

TEST_F(ArrayTest, InitWithCapacityReleasesWhatWasHeld)
{
    auto* object = new LiveObject();
    CCArray* array = CCArray::createWithObject(object);
    object->release();
    // Re-initialising releases the held entries, destroying the object whose only owner was the
    // array, and sets the new capacity.
    array->initWithCapacity(3);
    EXPECT_EQ(LiveObject::alive(), 0);
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->data->capacity, 3u);
}

class SetTest : public velorin_test::EngineObjectTest {};

TEST_F(SetTest, MembersAreCountedOncePerAdd)
{
    auto* touch = new LiveObject();
    auto* set = new CCSet();
    set->addObject(touch);
    set->addObject(touch);
    EXPECT_EQ(set->count(), 1u);
    // A set holds one membership but retains on every add: 1 from new plus 2.
    EXPECT_EQ(touch->retainCount(), 3u);
    set->removeObject(touch);
    EXPECT_FALSE(set->containsObject(touch));
    // Removing releases once, so the reference from the second add stays; the two releases at the
    // end balance it.
    EXPECT_EQ(touch->retainCount(), 2u);
    // Not a member any more: nothing is released.
    set->removeObject(touch);
    EXPECT_EQ(touch->retainCount(), 2u);
    set->release();
    touch->release();
    touch->release();
}

TEST_F(SetTest, IteratesInPointerOrderAndCopiesRetain)
{
    CCObject objects[3];
    auto* set = new CCSet();
    set->addObject(&objects[2]);
    set->addObject(&objects[0]);
    set->addObject(&objects[1]);
    std::vector<CCObject*> members(set->begin(), set->end());
    // Members come out in address order; elements of an array lie at rising addresses, so
    // insertion order makes no difference.
    EXPECT_EQ(members, (std::vector<CCObject*>{&objects[0], &objects[1], &objects[2]}));

    CCSet* copy = set->copy();
    set->release();
    EXPECT_EQ(copy->count(), 3u);
    // The copy shares the same members and retains them: the stack count of 1 plus the copy's
    // reference, the original's having gone with its release.
    EXPECT_EQ(objects[1].retainCount(), 2u);
    copy->release();
    EXPECT_EQ(objects[1].retainCount(), 1u);
}

} // namespace
