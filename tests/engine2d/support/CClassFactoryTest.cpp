#include "engine2d/support/CClassFactory.h"

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;

namespace {

// Two layout classes that register under one name: the first one must win.
class FirstLayer : public CObject {
public:
    static CCObject* create() { return new FirstLayer(); }
};

class SecondLayer : public CObject {
public:
    static CCObject* create() { return new SecondLayer(); }
};

const CClassRegister s_first("ClassFactoryTestLayer", &FirstLayer::create);
const CClassRegister s_second("ClassFactoryTestLayer", &SecondLayer::create);

class CClassFactoryTest : public velorin_test::EngineObjectTest {
protected:
    // Purging forgets the registrations made at start-up; later tests in this
    // process need the built-in one back.
    void TearDown() override
    {
        CClassRegister again("CObject", &CObject::createInstance);
        EngineObjectTest::TearDown();
    }
};

TEST_F(CClassFactoryTest, NamesRegisteredAtStartUpMakeNewUnmanagedObjects)
{
    for (const char* name : { "CObject", "ClassFactoryTestLayer" }) {
        CCObject* made = CClassFactory::getInstance()->createObject(name);
        ASSERT_NE(dynamic_cast<CObject*>(made), nullptr) << name;
        EXPECT_EQ(made->retainCount(), 1u);
        EXPECT_FALSE(made->isManaged());
        made->release();
    }
}

TEST_F(CClassFactoryTest, TheFirstRegistrationOfANameWins)
{
    CCObject* made = CClassFactory::getInstance()->createObject("ClassFactoryTestLayer");
    EXPECT_NE(dynamic_cast<FirstLayer*>(made), nullptr);
    made->release();

    CClassFactory::getInstance()->registerClass("CObject", &SecondLayer::create);
    made = CClassFactory::getInstance()->createObject("CObject");
    EXPECT_EQ(dynamic_cast<SecondLayer*>(made), nullptr);
    made->release();
}

TEST_F(CClassFactoryTest, UnknownAndEmptyNamesMakeNothing)
{
    EXPECT_EQ(CClassFactory::getInstance()->createObject("NoSuchLayer"), nullptr);
    EXPECT_EQ(CClassFactory::getInstance()->createObject(""), nullptr);
}

TEST_F(CClassFactoryTest, PurgeForgetsEveryRegistration)
{
    CClassFactory::purge();
    EXPECT_EQ(CClassFactory::getInstance()->createObject("CObject"), nullptr);
    EXPECT_EQ(CClassFactory::getInstance()->createObject("ClassFactoryTestLayer"), nullptr);
}

} // namespace
