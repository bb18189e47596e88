// The scheduler: per-frame updates and interval timers of target objects.
//
// Targets register either a per-frame update (their CCObject::update, run in
// priority order) or timers (a member function called every interval seconds,
// optionally after a delay and a limited number of times). Registrations may
// change while CCScheduler::update runs; a timer or target removed during its
// own call is kept alive until the call returns ("salvaged"). A timer whose
// last call schedules its own selector again leaves a new timer behind.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <climits>
#include <list>
#include <unordered_map>
#include <vector>

namespace engine2d {

// The repeat count of a timer that repeats until it is unscheduled.
constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;

class CCTimer : public CCObject {
public:
    CCTimer(CCObject* target, SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);

    float getInterval() const { return m_interval; }
    void setInterval(float interval) { m_interval = interval; }
    SEL_SCHEDULE getSelector() const { return m_selector; }

    // Counts the frame's time and calls the selector when it is due. The
    // first update after scheduling only starts the timer.
    void update(float dt) override;
    // The last call allowed by its repeat count is made (or under way): the
    // scheduler removes it after the call.
    bool isDone() const { return m_done; }

private:
    void call();

    SEL_SCHEDULE m_selector;
    float m_interval;
    CCObject* m_target; // not retained: the scheduler's entry holds it
    float m_elapsed = -1;
    bool m_runForever;
    bool m_useDelay;
    unsigned int m_timesExecuted = 0;
    bool m_done = false;
    unsigned int m_repeat;
    float m_delay;
};

class CCScheduler : public CCObject {
public:
    CCScheduler() = default;
    ~CCScheduler() override;

    // Runs one frame: per-frame updates by priority, then the timers target by
    // target in the order the targets were first scheduled.
    void update(float dt) override;

    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused,
        unsigned int repeat, float delay);
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);

    // Equal priorities run in the order they were registered.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const CCObject* target);

    void unscheduleAllSelectorsForTarget(CCObject* target);
    void unscheduleAll();

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

private:
    struct UpdateEntry {
        CCObject* target;
        int priority;
        bool paused;
        bool markedForDeletion;
    };
    using UpdateList = std::list<UpdateEntry>;
    struct UpdateIndexEntry {
        UpdateList* list;
        UpdateList::iterator entry;
    };

    struct TimersEntry {
        CCObject* target = nullptr;
        std::vector<CCTimer*> timers;
        unsigned int timerIndex = 0;
        CCTimer* currentTimer = nullptr;
        bool currentTimerSalvaged = false;
        bool paused = false;
    };
    using TimersList = std::list<TimersEntry>;

    void insertUpdate(UpdateList& list, CCObject* target, int priority, bool paused);
    void removeUpdate(const CCObject* target);
    void removeTimer(TimersList::iterator entry, CCTimer* timer);
    void removeTimersEntry(TimersList::iterator entry);
    void walkUpdates(UpdateList& list, float dt);
    void removeMarkedUpdates(UpdateList& list);
    void runTimers(TimersList::iterator entry, float dt);

    UpdateList m_updatesNegative;
    UpdateList m_updates0;
    UpdateList m_updatesPositive;
    std::unordered_map<const CCObject*, UpdateIndexEntry> m_updateIndex;

    // Targets with timers, kept in the order they were added; the map finds a
    // target's entry by its address.
    TimersList m_timers;
    std::unordered_map<const CCObject*, TimersList::iterator> m_timersIndex;

    TimersEntry* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
    bool m_updateIndexLocked = false;
};

} // namespace engine2d
