/*
 * Tests the keyed container: lookups and removals by string or integer key, the iteration order,
 * how storing and replacing values retain and release them, conversion of values to strings, and
 * the asserts for misuse. A dictionary takes its key type from the first successful store and
 * keeps it even when emptied. Calls with the other key kind then report through the fixture's
 * asserts record. The keys helper walks the entries in iteration order and collects their string
 * keys, so it only fits string-keyed dictionaries.
 */
#include "engine2d/cocoa/CCDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;
using velorin_test::LiveObject;

namespace {

class DictionaryTest : public velorin_test::EngineObjectTest {
protected:
    static std::vector<std::string> keys(const CCDictionary* dictionary)
    {
        std::vector<std::string> result;
        for (const CCDictElement& element : *dictionary) {
            result.push_back(element.getStrKey());
        }
        return result;
    }
};

TEST_F(DictionaryTest, NewDictionaryAnswersNullSilently)
{
    CCDictionary* dictionary = CCDictionary::create();
    // A fresh dictionary has no key type yet, so lookups and removal of either kind return nothing
    // without reporting.
    EXPECT_EQ(dictionary->objectForKey("missing"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(7), nullptr);
    dictionary->removeObjectForKey("missing");
    EXPECT_EQ(dictionary->count(), 0u);
    EXPECT_TRUE(asserts.empty());
}

TEST_F(DictionaryTest, StoringAgainMovesTheKeyToTheEnd)
{
    CCDictionary* dictionary = CCDictionary::create();
    auto* first = new LiveObject();
    dictionary->setObject(first, "a");
    dictionary->setObject(CCString::create("b"), "b");
    dictionary->setObject(CCString::create("c"), "c");
    first->release();
    // Iteration follows insertion order.
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"a", "b", "c"}));

    // Storing the object already held under the key changes nothing: the dictionary, its only
    // owner after the release above, still holds one reference, and the key keeps its place.
    dictionary->setObject(first, "a");
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"a", "b", "c"}));

    // A different object under an existing key releases the old one, destroying it, and moves the
    // key to the end.
    dictionary->setObject(CCString::create("new a"), "a");
    EXPECT_EQ(LiveObject::alive(), 0);
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(dictionary->count(), 3u);
    EXPECT_STREQ(dictionary->valueForKey("a")->getCString(), "new a");
}

TEST_F(DictionaryTest, ReplacingTheOwnerOfTheNewObject)
{
    // The old value is the new value's only owner.
    auto* owner = new CCArray();
    auto* value = new LiveObject();
    owner->addObject(value);
    value->release();
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(owner, 1);
    owner->release();

    // Replacing owner releases it, and with it the array's hold on value; value stays alive at
    // count 1, so the dictionary takes its reference before dropping owner.
    dictionary->setObject(value, 1);
    EXPECT_EQ(dictionary->objectForKey(1), value);
    EXPECT_EQ(value->retainCount(), 1u);
    EXPECT_EQ(LiveObject::alive(), 1);
}

TEST_F(DictionaryTest, ValueForKeyOfAMissingOrForeignEntryIsAnEmptyString)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(CCArray::create(), "list");
    for (const char* key : {"missing", "list"}) {
        CCString* value = dictionary->valueForKey(key);
        ASSERT_NE(value, nullptr);
        // valueForKey gives a non-null empty string both for a missing key and for a value that is
        // not a string, so callers need no null check.
        EXPECT_EQ(value->length(), 0u);
    }
}

TEST_F(DictionaryTest, LongKeysAreKeptWhole)
{
    const std::string tail(256, 't');
    const std::string first = std::string(44, 'x') + tail;
    // Two 300-character keys that differ only in their first 44 characters and share the same
    // 256-character tail.
    const std::string second = std::string(44, 'y') + tail;
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(CCString::create("first"), first);
    dictionary->setObject(CCString::create("second"), second);

    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_STREQ(dictionary->valueForKey(first)->getCString(), "first");
    EXPECT_STREQ(dictionary->valueForKey(second)->getCString(), "second");
    // Looking up the shared tail alone finds nothing, so keys are matched in full.
    EXPECT_EQ(dictionary->objectForKey(tail), nullptr);
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{first, second}));
}

TEST_F(DictionaryTest, OneKindOfKeyForLife)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(CCString::create("one"), 1);
    // The first store fixed integer keys; this string-keyed store is refused with an assert and
    // adds nothing.
    dictionary->setObject(CCString::create("text"), "one");
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_EQ(dictionary->objectForKey("one"), nullptr);

    dictionary->removeAllObjects();
    // removeAllObjects empties the dictionary but keeps its integer key type, so string keys still
    // report.
    EXPECT_EQ(dictionary->objectForKey("one"), nullptr);
    dictionary->removeObjectForKey("one");
    EXPECT_EQ(asserts.functions(),
              (std::vector<std::string>{"setObject", "objectForKey", "objectForKey", "removeObjectForKey"}));
}

TEST_F(DictionaryTest, EmptyKeysAndNullObjectsAreRefused)
{
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(CCString::create("x"), "");
    dictionary->setObject(nullptr, "key");
    dictionary->setObject(nullptr, 3);
    EXPECT_EQ(dictionary->count(), 0u);
    // Refused stores do not fix the key type.
    EXPECT_EQ(dictionary->keyType(), CCDictionary::KeyType::None);
    EXPECT_EQ(asserts.functions(), (std::vector<std::string>{"setObject", "setObject", "setObject"}));
}

TEST_F(DictionaryTest, RemovalsByKey)
{
    CCDictionary* dictionary = CCDictionary::create();
    for (const char* key : {"a", "b", "c", "d"}) {
        dictionary->setObject(new LiveObject(), key);
        // The lookup returns the stored object; releasing it drops the reference from new, leaving
        // the dictionary as the only owner.
        dictionary->objectForKey(key)->release();
    }
    dictionary->removeObjectForKey("b");
    // Keys are given as an array of strings; the absent "zz" removes nothing.
    dictionary->removeObjectsForKeys(CCArray::create(CCString::create("d"), CCString::create("zz"), nullptr));
    EXPECT_EQ(keys(dictionary), (std::vector<std::string>{"a", "c"}));
    // Only the removed entries were destroyed.
    EXPECT_EQ(LiveObject::alive(), 2);
}

TEST_F(DictionaryTest, CopiesHoldCopiesInTheSameOrder)
{
    // Runs once with string keys and once with integer keys.
    for (bool textKeys : {true, false}) {
        CCDictionary* dictionary = CCDictionary::create();
        for (int key : {3, 1, 2}) {
            CCString* value = CCString::createWithFormat("%d", key);
            if (textKeys) {
                dictionary->setObject(value, value->getCString());
            } else {
                dictionary->setObject(value, key);
            }
        }
        auto* copy = static_cast<CCDictionary*>(dictionary->copy());
        std::vector<std::string> values;
        auto original = dictionary->begin();
        for (const CCDictElement& element : *copy) {
            // The original's iterator advances in step, pairing entries by position; each copied
            // value is a new object.
            EXPECT_NE(element.getObject(), original->getObject());
            values.push_back(static_cast<CCString*>(element.getObject())->getCString());
            ++original;
        }
        // The copy keeps insertion order 3, 1, 2, not sorted order.
        EXPECT_EQ(values, (std::vector<std::string>{"3", "1", "2"}));
        EXPECT_EQ(copy->keyType(), dictionary->keyType());
        // copy() hands back a reference the caller owns and must release.
        copy->release();
    }
    EXPECT_TRUE(asserts.empty());
}

} // namespace
