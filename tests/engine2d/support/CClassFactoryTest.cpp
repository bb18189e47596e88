/*
 * Tests the registry that maps class names to constructors. Each test first clears the registry,
 * registers the engine classes again, and adds two test layers under one shared name. It then
 * checks which object each name makes. Made objects must start with one reference and be
 * unmanaged, a later registration of a name already taken must be ignored, and ending the director
 * must empty the registry.
 */
#include "engine2d/support/CClassFactory.h"

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "tests/support/EngineObjectTest.h"
#include "tests/support/TempHome.h"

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

class CClassFactoryTest : public velorin_test::EngineObjectTest {
protected:
    // Registrations are made once, at start-up, and a purged director (in an
    // earlier test) takes them all: each test registers again as start-up does.
    void SetUp() override
    {
        CClassFactory::purge();
        registerEngineClasses();
        // The second registrar uses the same name as the first. It is expected to change nothing,
        // which TheFirstRegistrationOfANameWins checks.
        CClassRegister first("ClassFactoryTestLayer", &FirstLayer::create);
        CClassRegister second("ClassFactoryTestLayer", &SecondLayer::create);
    }
};

TEST_F(CClassFactoryTest, RegisteredNamesMakeNewUnmanagedObjects)
{
    for (const char* name : { "CObject", "ClassFactoryTestLayer" }) {
        CCObject* made = CClassFactory::getInstance()->createObject(name);
        ASSERT_NE(dynamic_cast<CObject*>(made), nullptr) << name;
        // A newly made object holds exactly one reference, owned by the caller, so the release
        // below is what frees it.
        EXPECT_EQ(made->retainCount(), 1u);
        EXPECT_FALSE(made->isManaged());
        made->release();
    }
}

TEST_F(CClassFactoryTest, TheFirstRegistrationOfANameWins)
{
    CCObject* made = CClassFactory::getInstance()->createObject("ClassFactoryTestLayer");
    EXPECT_NE(dynamic_cast<FirstLayer*>(made), nullptr);
    ASSERT_NE(made, nullptr);
    made->release();

    // Calling registerClass directly on a name that is already registered must also leave the
    // earlier binding in place.
    CClassFactory::getInstance()->registerClass("CObject", &SecondLayer::create);
    made = CClassFactory::getInstance()->createObject("CObject");
    EXPECT_EQ(dynamic_cast<SecondLayer*>(made), nullptr);
    ASSERT_NE(made, nullptr);
    made->release();
}

TEST_F(CClassFactoryTest, UnknownAndEmptyNamesMakeNothing)
{
    EXPECT_EQ(CClassFactory::getInstance()->createObject("NoSuchLayer"), nullptr);
    EXPECT_EQ(CClassFactory::getInstance()->createObject(""), nullptr);
}

TEST_F(CClassFactoryTest, PurgingTheDirectorForgetsEveryRegistration)
{
    velorin_test::TempHome home;
    // Calling end() and then one mainLoop pass purges the director and every registration with it.
    // Nothing restores the registrations here; the next test's SetUp registers them again.
    CCDirector::sharedDirector()->end();
    CCDirector::sharedDirector()->mainLoop();
    EXPECT_EQ(CClassFactory::getInstance()->createObject("CObject"), nullptr);
    EXPECT_EQ(CClassFactory::getInstance()->createObject("ClassFactoryTestLayer"), nullptr);
}

} // namespace
