/*
 * Drives CCApplication::run through a subclass that records which launch hooks it reaches and
 * returns preset results. The tests check four things: whether the main loop gets scheduled, that
 * layout classes are in the class factory before the first hook runs, how the shared-application
 * pointer follows the live instances, and how the VELORIN_LANGUAGE variable maps to a language
 * number and code. Tests that run the application tear the director caller down afterwards. The
 * factory test purges the registry before and after, so each test starts from the same empty
 * state.
 */
#include "engine2d/platform/CCApplication.h"

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/support/CClassFactory.h"
#include "tests/support/AssertCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace engine2d;
using velorin_test::AssertCounter;

// Appends the name of each launch hook it reaches to calls, in order, so a test can see whether
// run stopped after initInstance. The two results are fixed at construction.
class TestApplication : public CCApplication {
public:
    TestApplication(bool initResult, bool launchResult)
        : m_initResult(initResult)
        , m_launchResult(launchResult)
    {
    }

    bool initInstance() override
    {
        calls += "init ";
        return m_initResult;
    }
    bool applicationDidFinishLaunching() override
    {
        calls += "launch ";
        return m_launchResult;
    }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }

    // Space-separated hook names, for example "init launch " when both hooks ran.
    std::string calls;

private:
    bool m_initResult;
    bool m_launchResult;
};

TEST(Application, RunStartsTheMainLoopOnlyWhenBothLaunchPhasesSucceed)
{
    struct Case {
        bool init;
        bool launch;
        const char* calls;
        bool mainLoop;
    };
    // A failing initInstance stops run before applicationDidFinishLaunching, so the first case
    // logs only "init ". The main loop is scheduled only in the last case, where both hooks return
    // true, and run returns 0 in every case.
    const Case cases[] = {
        { false, true, "init ", false },
        { true, false, "init launch ", false },
        { true, true, "init launch ", true },
    };
    for (const Case& c : cases) {
        TestApplication application(c.init, c.launch);
        EXPECT_EQ(application.run(), 0);
        EXPECT_EQ(application.calls, c.calls);
        EXPECT_EQ(FrameDriver::hasScheduledLink(), c.mainLoop);
        // Tears down what run scheduled, so the next case's hasScheduledLink check is not affected
        // by this one.
        CCDirectorCaller::destroy();
    }
}

// The executable's start-up is the only place the engine's layout classes are
// registered: nothing here registers them, and the registry starts empty.
TEST(Application, RunRegistersTheEngineLayoutClassesBeforeTheLaunchPhases)
{
    // Tries to create "CObject" from inside initInstance, which shows registration already
    // happened before the first launch hook. Launch returns false, so no main loop is left
    // running.
    class LayoutApplication : public TestApplication {
    public:
        LayoutApplication()
            : TestApplication(true, false)
        {
        }
        bool initInstance() override
        {
            CCObject* made = CClassFactory::getInstance()->createObject("CObject");
            madeDuringLaunch = dynamic_cast<CObject*>(made) != nullptr;
            // createObject gives nullptr for an unregistered name, as the assertion below shows,
            // so the release is guarded.
            if (made) {
                made->release();
            }
            return TestApplication::initInstance();
        }
        bool madeDuringLaunch = false;
    };

    // Purging first empties the registry whatever earlier tests did, and the assertion proves it
    // before run is called.
    CClassFactory::purge();
    ASSERT_EQ(CClassFactory::getInstance()->createObject("CObject"), nullptr);
    LayoutApplication application;
    application.run();
    EXPECT_TRUE(application.madeDuringLaunch);
    CClassFactory::purge();
}

TEST(Application, OneApplicationIsRegisteredAtATime)
{
    AssertCounter asserts;
    // With no application alive, sharedApplication returns nullptr and raises one assertion named
    // after itself.
    EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
    EXPECT_EQ(asserts.functions(), std::vector<std::string> { "sharedApplication" });
    asserts.clear();

    auto* first = new TestApplication(true, true);
    EXPECT_EQ(CCApplication::sharedApplication(), first);
    {
        // Constructing a second instance while the first lives is reported by the constructor, yet
        // the newest instance becomes the shared one.
        TestApplication second(true, true);
        EXPECT_EQ(asserts.functions(), std::vector<std::string> { "CCApplication" });
        EXPECT_EQ(CCApplication::sharedApplication(), &second);
    }
    // Destroying the second instance adds no report. Deleting the first afterwards is reported by
    // the destructor.
    EXPECT_EQ(asserts.functions().size(), 1u);
    delete first;
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "CCApplication", "~CCApplication" }));
}

TEST(Application, OnlyTheFirstPreferredLanguageCountsAndOnlyAnExactMatch)
{
    // The current value is copied before the loop changes it and is restored or unset at the end,
    // so the test leaves the environment as it found it.
    const char* saved = std::getenv("VELORIN_LANGUAGE");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    // Only the first colon-separated entry counts, and it must match a known code exactly and
    // case-sensitively. "ja:zh-Hans" gives 3 from "ja", while "fr-CA", "pt" and "ZH-HANS" fall
    // back to 0, the same number as "en".
    const std::pair<const char*, int> cases[] = {
        { "en", 0 },
        { "zh-Hans", 1 },
        { "zh-Hant", 2 },
        { "ja", 3 },
        { "fr", 4 },
        { "it", 5 },
        { "de", 6 },
        { "es", 7 },
        { "ru", 8 },
        { "en-US:fr", 0 },
        { "fr-CA", 0 },
        { "zh-HK", 0 },
        { "pt", 0 },
        { "en-GB:ja", 0 },
        { "ja:zh-Hans", 3 },
        { "ZH-HANS", 0 },
    };
    for (const auto& [languages, number] : cases) {
        setenv("VELORIN_LANGUAGE", languages, 1);
        EXPECT_EQ(CCApplication::getCurrentLanguage(), number) << languages;
    }
    setenv("VELORIN_LANGUAGE", "zh-Hant:en", 1);
    // The code returned is the first entry as written, "zh-Hant" out of "zh-Hant:en".
    EXPECT_EQ(CCApplication::getCurrentLanguageCode(), "zh-Hant");
    if (previous) {
        setenv("VELORIN_LANGUAGE", previous->c_str(), 1);
    } else {
        unsetenv("VELORIN_LANGUAGE");
    }
}

} // namespace
