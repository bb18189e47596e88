/*
 * Drives the engine's shared CCScheduler with Probe targets that log each callback into g_log as
 * "name.selector(dt)" and can run an injected action, so a callback can schedule, unschedule or
 * pause during a pass. The fixture clears the log, owns every probe it hands out, and runs frames
 * by calling update once per listed time step, returning only the log of those frames. TearDown
 * unschedules each probe, checks that the scheduler has handed back its retain, and then releases
 * the probe. The cases cover timer start, interval, repeat and delay, changes made during a pass,
 * update priority, pausing, null arguments and the release of targets when a scheduler is
 * destroyed.
 */
#include "engine2d/CCScheduler.h"
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "tests/support/AssertCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine2d;

// Shared by all probes and cleared by SetUp and by each frames call, so an expectation sees only
// the entries of the frames it ran.
std::vector<std::string> g_log;

// A scheduled target that logs its calls as "name.selector(dt)" and runs an
// optional action inside each call.
class Probe : public CCObject {
public:
    explicit Probe(std::string name)
        : m_name(std::move(name))
    {
    }

    void tickA(float dt) { record("a", dt, onA); }
    void tickB(float dt) { record("b", dt, onB); }
    // Logged as "update", which keeps calls from scheduleUpdateForTarget apart from the selector
    // timers.
    void update(float dt) override { record("update", dt, onUpdate); }

    // Each action runs after its log entry, so a callback that changes the schedule is recorded
    // first; an empty function is skipped.
    std::function<void()> onA;
    std::function<void()> onB;
    std::function<void()> onUpdate;

private:
    void record(const char* what, float dt, const std::function<void()>& action)
    {
        char text[64];
        // %g prints dt in short form, such as 0.5, 0.125 or 0, which the expected logs match
        // exactly.
        std::snprintf(text, sizeof text, "%s.%s(%g)", m_name.c_str(), what, dt);
        g_log.push_back(text);
        if (action) {
            action();
        }
    }

    std::string m_name;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    // Unscheduling first gives back the scheduler's retain, so a count of 1 shows that only the
    // reference from new is left before release frees the probe.
    void TearDown() override
    {
        for (Probe* probe : m_probes) {
            scheduler->unscheduleAllSelectorsForTarget(probe);
            EXPECT_EQ(probe->retainCount(), 1u);
            probe->release();
        }
        // Later tests start with no pools.
        CCPoolManager::purgePoolManager();
    }

    // The returned probe holds one reference from new and stays valid until TearDown releases it.
    Probe* probe(const char* name)
    {
        m_probes.push_back(new Probe(name));
        return m_probes.back();
    }

    std::vector<std::string> frames(std::initializer_list<float> steps)
    {
        // Clearing here leaves out setup frames such as frames({ 0 }), which only start timers.
        g_log.clear();
        for (float dt : steps) {
            scheduler->update(dt);
        }
        return g_log;
    }

    // The scheduler the engine's nodes use.
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    // Its functions() list is compared with the scheduler calls expected to report an assertion.
    velorin_test::AssertCounter asserts;

private:
    std::vector<Probe*> m_probes;
};

using Log = std::vector<std::string>;

TEST_F(SchedulerTest, IntervalZeroStartsOnFirstUpdateThenRunsEveryFrame)
{
    Probe* p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
    // The 0.5 step only starts the timer; each later step calls tickA with that step's dt.
    EXPECT_EQ(frames({ 0.5f, 0.25f, 0.125f }), (Log { "p.a(0.25)", "p.a(0.125)" }));
}

TEST_F(SchedulerTest, IntervalAccumulatesAcrossFramesAndDropsTheExcess)
{
    Probe* p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 1.0f, false);
    // The first update only starts the timer; then 0.4 + 0.4 + 0.4 >= 1.
    EXPECT_EQ(frames({ 0.4f, 0.4f, 0.4f, 0.4f }), (Log { "p.a(1.2)" }));
    // Elapsed restarted at 0: the 0.2 beyond the interval is lost.
    EXPECT_EQ(frames({ 0.4f, 0.4f }), Log {});
    // 0.8 from the two steps above plus 0.4 reaches the interval again, giving 1.2 as before.
    EXPECT_EQ(frames({ 0.4f }), (Log { "p.a(1.2)" }));
}

TEST_F(SchedulerTest, SchedulingAScheduledSelectorAgainOnlyChangesItsInterval)
{
    Probe* p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 1.0f, false, 0, 0);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.5f, false);
    // Still limited to one call (repeat 0 kept), now after 0.5 s.
    EXPECT_EQ(frames({ 0, 0.5f, 0.5f, 0.5f }), (Log { "p.a(0.5)" }));
    // A count of 1 after the single call shows that the second scheduling took no second retain
    // and that the finished one-shot was released.
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, RepeatAndDelayLimitTheCallsThenReleaseTheTarget)
{
    struct Case {
        unsigned int repeat;
        float delay;
        std::initializer_list<float> steps;
        Log expected;
    };
    // Interval 0.25 s; each run starts with the update that only starts the
    // timer. After a delay the time beyond it (0.1) counts towards the interval.
    const Case cases[] = {
        { 0, 0.5f, { 0, 0.3f, 0.3f, 0.3f, 0.3f }, { "p.a(0.6)" } },
        { 2, 0, { 0, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f }, { "p.a(0.3)", "p.a(0.3)", "p.a(0.3)" } },
        { 1, 0.5f, { 0, 0.3f, 0.3f, 0.2f, 0.3f, 0.3f }, { "p.a(0.6)", "p.a(0.3)" } },
    };
    for (const Case& c : cases) {
        Probe* p = probe("p");
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.25f, false, c.repeat, c.delay);
        // The scheduler holds a reference while the timer is scheduled, on top of the fixture's.
        EXPECT_EQ(p->retainCount(), 2u);
        EXPECT_EQ(frames(c.steps), c.expected) << "repeat " << c.repeat;
        // The target is given back after its last allowed call, without any unschedule.
        EXPECT_EQ(p->retainCount(), 1u) << "repeat " << c.repeat;
    }
}

TEST_F(SchedulerTest, OneShotTimerSchedulingItselfFromItsCallRunsOnceMore)
{
    // Both ways a callback sets up its next one-shot: scheduling again, or
    // unscheduling first as a reset.
    struct Case {
        const char* name;
        bool unscheduleFirst;
    };
    const Case cases[] = { { "schedule", false }, { "unschedule then schedule", true } };
    for (const Case& c : cases) {
        Probe* p = probe("p");
        Probe* q = probe("q");
        // The action clears itself, so only the first call of tickA sets up the next one-shot.
        p->onA = [&] {
            if (c.unscheduleFirst) {
                scheduler->unscheduleSelector(schedule_selector(Probe::tickA), p);
            }
            scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.25f, false, 0, 0);
            p->onA = nullptr; // last: this ends the action itself
        };
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.5f, false, 0, 0);
        scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), q, 0, false);
        frames({ 0 });
        // The new timer is reached in the same pass, where it only starts; the
        // target's other timer and the next target still run.
        EXPECT_EQ(frames({ 0.5f }), (Log { "p.a(0.5)", "p.b(0.5)", "q.a(0.5)" })) << c.name;
        // The replacement tickA now runs after tickB within p, and as a one-shot it is gone by the
        // second step.
        EXPECT_EQ(frames({ 0.25f, 0.25f }), (Log { "p.b(0.25)", "p.a(0.25)", "q.a(0.25)", "p.b(0.25)", "q.a(0.25)" }))
            << c.name;
        // With tickB gone p has no timers left, so a count of 1 shows that the first and the
        // replacement tickA were both released.
        scheduler->unscheduleSelector(schedule_selector(Probe::tickB), p);
        EXPECT_EQ(p->retainCount(), 1u) << c.name;
        // q is removed here so that it doesn't add entries to the next case's log.
        scheduler->unscheduleAllSelectorsForTarget(q);
    }
}

TEST_F(SchedulerTest, OneShotTimerUnschedulingItselfFromItsLastCallIsRemovedOnce)
{
    Probe* p = probe("p");
    p->onA = [&] { scheduler->unscheduleSelector(schedule_selector(Probe::tickA), p); };
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0.5f, false, 0, 0);
    // The second 0.5 step logs nothing, and the count staying at 1 shows that the timer was
    // released only once, not again when the one-shot ended.
    EXPECT_EQ(frames({ 0, 0.5f, 0.5f }), (Log { "p.a(0.5)" }));
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, CallbackUnschedulingItselfLetsTheNextTimerOfItsTargetRun)
{
    Probe* p = probe("p");
    p->onA = [&] { scheduler->unscheduleSelector(schedule_selector(Probe::tickA), p); };
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
    // tickB still runs in the pass where tickA removed itself, and in the next one.
    EXPECT_EQ(frames({ 0, 0.5f, 0.5f }), (Log { "p.a(0.5)", "p.b(0.5)", "p.b(0.5)" }));
}

TEST_F(SchedulerTest, CallbackUnschedulingAllOfItsTargetStopsItsOtherTimersAndUpdate)
{
    Probe* p = probe("p");
    Probe* q = probe("q");
    p->onA = [&] { scheduler->unscheduleAllSelectorsForTarget(p); };
    scheduler->scheduleUpdateForTarget(p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), q, 0, false);
    frames({ 0 });
    // The update runs before the timers of its target; p.b is skipped once p.a has cleared p,
    // while q, another target, still runs.
    EXPECT_EQ(frames({ 0.5f }), (Log { "p.update(0.5)", "p.a(0.5)", "q.a(0.5)" }));
    EXPECT_EQ(p->retainCount(), 1u);
    EXPECT_EQ(frames({ 0.5f }), (Log { "q.a(0.5)" }));
}

TEST_F(SchedulerTest, CallbackUnschedulingOtherTargetsSkipsThemInTheSamePass)
{
    Probe* p = probe("p");
    Probe* q = probe("q");
    Probe* r = probe("r");
    // p removes the target after it (not yet run) and the one before it.
    p->onA = [&] {
        scheduler->unscheduleSelector(schedule_selector(Probe::tickA), q);
        scheduler->unscheduleAllSelectorsForTarget(r);
    };
    // Registration order r, p, q is also the order of the pass, so r has already run when p
    // removes it, and q hasn't.
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), r, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), q, 0, false);
    frames({ 0 });
    EXPECT_EQ(frames({ 0.5f }), (Log { "r.a(0.5)", "p.a(0.5)" }));
    // Both counts show that the removed timers gave their retains back.
    EXPECT_EQ(q->retainCount(), 1u);
    EXPECT_EQ(r->retainCount(), 1u);
    EXPECT_EQ(frames({ 0.5f }), (Log { "p.a(0.5)" }));
}

TEST_F(SchedulerTest, TimerScheduledDuringThePassStartsOnItsOwnFirstUpdate)
{
    Probe* p = probe("p");
    Probe* q = probe("q");
    // The action clears itself after its first call, so the two new timers are added only once.
    p->onA = [&] {
        scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
        scheduler->scheduleSelector(schedule_selector(Probe::tickA), q, 0, false);
        p->onA = nullptr;
    };
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
    frames({ 0 });
    // Both new timers are reached in the same pass, where they only start.
    EXPECT_EQ(frames({ 0.5f }), (Log { "p.a(0.5)" }));
    EXPECT_EQ(frames({ 0.25f }), (Log { "p.a(0.25)", "p.b(0.25)", "q.a(0.25)" }));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfRegistration)
{
    const std::pair<const char*, int> registrations[]
        = { { "z1", 0 }, { "p1", 1 }, { "n1", -1 }, { "z2", 0 }, { "p0", 1 }, { "n2", -5 } };
    for (const auto& [name, priority] : registrations) {
        scheduler->scheduleUpdateForTarget(probe(name), priority, false);
    }
    EXPECT_EQ(frames({ 0.5f }),
        (Log { "n2.update(0.5)", "n1.update(0.5)", "z1.update(0.5)", "z2.update(0.5)", "p1.update(0.5)",
            "p0.update(0.5)" }));
}

TEST_F(SchedulerTest, UpdateUnscheduledDuringThePassIsRemovedAtItsEndUnlessScheduledAgain)
{
    Probe* p = probe("p");
    Probe* q = probe("q");
    Probe* r = probe("r");
    // q comes after p at priority 0, so removing it here keeps it from running in this pass.
    p->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(p);
        scheduler->unscheduleUpdateForTarget(q);
    };
    scheduler->scheduleUpdateForTarget(p, 0, false);
    scheduler->scheduleUpdateForTarget(q, 0, false);
    scheduler->scheduleUpdateForTarget(r, 1, false);
    // r takes q back before the end of the pass, asking for another priority.
    r->onUpdate = [&] { scheduler->scheduleUpdateForTarget(q, 5, false); };
    EXPECT_EQ(frames({ 0.5f }), (Log { "p.update(0.5)", "r.update(0.5)" }));
    // p's update entry and its retain are given up by the end of the pass.
    EXPECT_EQ(p->retainCount(), 1u);
    r->onUpdate = nullptr;
    // At priority 3, p now runs after r at priority 1.
    scheduler->scheduleUpdateForTarget(p, 3, false);
    // q kept its place at priority 0, ahead of r.
    EXPECT_EQ(frames({ 0.25f }), (Log { "q.update(0.25)", "r.update(0.25)", "p.update(0.25)" }));
}

TEST_F(SchedulerTest, PausedTargetKeepsItsPauseAcrossNewSchedulings)
{
    Probe* p = probe("p");
    scheduler->scheduleUpdateForTarget(p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
    frames({ 0 });
    // The update and both timers of p stop until resumeTarget.
    scheduler->pauseTarget(p);
    EXPECT_EQ(frames({ 0.5f }), Log {});

    scheduler->scheduleSelector(schedule_selector(Probe::tickB), p, 0, false);
    // This scheduling is reported through the counter, yet the new timer is paused with the rest
    // of p, as the empty frame below shows.
    EXPECT_EQ(asserts.functions(), std::vector<std::string> { "scheduleSelector" });
    EXPECT_EQ(frames({ 0.5f }), Log {});

    scheduler->resumeTarget(p);
    // tickB only starts on the first pass after resuming and runs from the second; update and
    // tickA run on both.
    EXPECT_EQ(frames({ 0.5f, 0.25f }),
        (Log { "p.update(0.5)", "p.a(0.5)", "p.update(0.25)", "p.a(0.25)", "p.b(0.25)" }));
}

TEST_F(SchedulerTest, NullArgumentsAreReportedAndIgnored)
{
    Probe* p = probe("p");
    scheduler->scheduleSelector(nullptr, p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tickA), nullptr, 0, false);
    scheduler->pauseTarget(nullptr);
    scheduler->resumeTarget(nullptr);
    EXPECT_EQ(asserts.functions(),
        (std::vector<std::string> { "scheduleSelector", "scheduleSelector", "pauseTarget", "resumeTarget" }));
    // Null unschedule calls are ignored without a report, as the list above stays at four names.
    scheduler->unscheduleSelector(nullptr, p);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllSelectorsForTarget(nullptr);
    // Nothing was scheduled, so no pass logs anything.
    EXPECT_EQ(frames({ 0, 0.5f }), Log {});
}

TEST_F(SchedulerTest, DestroyingASchedulerReleasesEveryTarget)
{
    Probe* p = probe("p");
    // A scheduler of its own, apart from the shared one the fixture unschedules in TearDown.
    auto* own = new CCScheduler();
    own->scheduleSelector(schedule_selector(Probe::tickA), p, 0, false);
    own->scheduleUpdateForTarget(p, -1, false);
    // One reference from the fixture, one for the timer and one for the update entry.
    EXPECT_EQ(p->retainCount(), 3u);
    own->release();
    // Releasing the scheduler gives back both of its references to p.
    EXPECT_EQ(p->retainCount(), 1u);
}

} // namespace
