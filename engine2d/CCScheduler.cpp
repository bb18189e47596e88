/*
 * Keeps two kinds of registration per target: a per-frame update held in one of three priority
 * lists and found through an index map, and a per-target entry holding a vector of CCTimer
 * objects, with entries kept in the order targets were first scheduled. Each registration retains
 * its target, and each vector slot holds one reference to its timer. update() walks the update
 * lists, then runs the timers of each unpaused entry, with the update index locked so that update
 * removals made meanwhile are only marked and swept at the end. A timer or entry removed while it
 * is being run is salvaged (an extra reference or a flag) until the running pass can let it go.
 */
#include "engine2d/CCScheduler.h"

#include "engine2d/platform/CCCommon.h"

#include <algorithm>

namespace engine2d {

// Only a positive delay counts, and kCCRepeatForever keeps m_done false for good.
CCTimer::CCTimer(CCObject* target, SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
    : m_selector(selector)
    , m_interval(interval)
    , m_target(target)
    , m_runForever(repeat == kCCRepeatForever)
    , m_useDelay(delay > 0.0f)
    , m_repeat(repeat)
    , m_delay(delay)
{
}

void CCTimer::update(float dt)
{
    // m_elapsed starts at -1, so this first update only starts the clock and discards dt: with
    // interval 0.5 and dt 0.3 the first call comes on the third update, at elapsed 0.6.
    if (m_elapsed == -1) {
        m_elapsed = 0;
        m_timesExecuted = 0;
        return;
    }
    m_elapsed += dt;
    // This branch calls the selector directly rather than through call(), so m_timesExecuted and
    // m_done never change.
    if (m_runForever && !m_useDelay) {
        // At most one call per frame; time beyond the interval is dropped.
        if (m_elapsed >= m_interval) {
            (m_target->*m_selector)(m_elapsed);
            m_elapsed = 0;
        }
        return;
    }
    if (m_useDelay) {
        // The excess over the delay is kept: a delay of 1.0 reached at elapsed 1.2 leaves 0.2
        // toward the first interval.
        if (m_elapsed >= m_delay) {
            call();
            m_elapsed -= m_delay;
            m_useDelay = false;
        }
    } else if (m_elapsed >= m_interval) {
        // Here, as in the forever branch, any time beyond the interval is dropped.
        call();
        m_elapsed = 0;
    }
}

// Marked done before its last call, so that the selector may schedule itself
// again from that call: the scheduler then makes a new timer instead of
// adjusting this one, and removes only this one afterwards.
void CCTimer::call()
{
    // Done once the count before the call reaches m_repeat, so a timer makes m_repeat + 1 calls:
    // repeat 0 calls once, and repeat 2 calls at counts 0, 1 and 2 and is done on the third.
    m_done = !m_runForever && m_timesExecuted >= m_repeat;
    ++m_timesExecuted;
    (m_target->*m_selector)(m_elapsed);
}

CCScheduler::~CCScheduler() { unscheduleAll(); }

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused)
{
    scheduleSelector(selector, target, interval, paused, kCCRepeatForever, 0.0f);
}

void CCScheduler::scheduleSelector(
    SEL_SCHEDULE selector, CCObject* target, float interval, bool paused, unsigned int repeat, float delay)
{
    // A null selector or target is reported and ignored.
    if (!CCAssert(selector, "Argument selector must be non-nil")) {
        return;
    }
    if (!CCAssert(target, "Argument target must be non-nil")) {
        return;
    }

    // A target's first timer gives it an entry at the end of m_timers, which retains the target.
    auto found = m_timersIndex.find(target);
    if (found == m_timersIndex.end()) {
        target->retain();
        auto entry = m_timers.emplace(m_timers.end());
        entry->target = target;
        entry->paused = paused;
        entry->timers.reserve(10);
        found = m_timersIndex.emplace(target, entry).first;
    } else {
        // The target keeps the paused state it already has.
        CCAssert(found->second->paused == paused,
            "CCScheduler. Trying to schedule a selector with a pause value different than the target");
    }

    TimersEntry& entry = *found->second;
    // An active timer for the same selector only takes the new interval; its repeat count, delay
    // and elapsed time stay. A done timer is passed over, so a selector scheduled from its own
    // last call gets a second timer.
    for (CCTimer* timer : entry.timers) {
        if (timer->getSelector() == selector && !timer->isDone()) {
            timer->setInterval(interval);
            return;
        }
    }
    CCTimer* timer = new CCTimer(target, selector, interval, repeat, delay);
    entry.timers.push_back(timer); // takes the creation reference
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target)
{
    // Null arguments and unknown targets are ignored without a report.
    if (!selector || !target) {
        return;
    }
    auto found = m_timersIndex.find(target);
    if (found == m_timersIndex.end()) {
        return;
    }
    // A timer making its last call is removed by the pass once the call
    // returns; the selector's name now belongs to any timer scheduled since.
    std::vector<CCTimer*>& timers = found->second->timers;
    auto timer = std::find_if(timers.begin(), timers.end(),
        [selector](const CCTimer* each) { return each->getSelector() == selector && !each->isDone(); });
    if (timer != timers.end()) {
        removeTimer(found->second, *timer);
    }
}

void CCScheduler::removeTimer(TimersList::iterator entry, CCTimer* timer)
{
    auto at = std::find(entry->timers.begin(), entry->timers.end(), timer);
    if (at == entry->timers.end()) {
        return;
    }
    const size_t i = static_cast<size_t>(at - entry->timers.begin());
    // The timer whose call is under way gets one extra reference, taken once, so that runTimers
    // can still use it after the call; runTimers drops it.
    if (timer == entry->currentTimer && !entry->currentTimerSalvaged) {
        timer->retain();
        entry->currentTimerSalvaged = true;
    }
    entry->timers.erase(at);
    timer->release();
    // Keeps the running pass on the timer that followed the removed one.
    if (entry->timerIndex >= i) {
        // Example: removing the running timer at index 2 sets timerIndex to 1, and the loop's
        // increment brings it to 2, the old index 3. At index 0 the unsigned value wraps and the
        // increment wraps it back to 0.
        --entry->timerIndex;
    }
    // An entry whose last timer is gone goes with it, unless update() is running this entry; then
    // the flag leaves its removal to update().
    if (entry->timers.empty()) {
        if (m_currentTarget == &*entry) {
            m_currentTargetSalvaged = true;
        } else {
            removeTimersEntry(entry);
        }
    }
}

// After every entry of the same priority, so equal priorities keep the order
// of registration.
void CCScheduler::insertUpdate(UpdateList& list, CCObject* target, int priority, bool paused)
{
    // Finds the first entry of higher priority: priority 1 inserted into 0, 1, 1, 2 lands just
    // before the 2.
    auto position = std::find_if(
        list.begin(), list.end(), [priority](const UpdateEntry& entry) { return priority < entry.priority; });
    auto entry = list.insert(position, UpdateEntry { target, priority, paused, false });
    target->retain();
    // std::list iterators stay valid across other insertions and removals, so the index can keep
    // one per target.
    m_updateIndex.emplace(target, UpdateIndexEntry { &list, entry });
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused)
{
    if (!target) {
        return;
    }
    auto found = m_updateIndex.find(target);
    // An existing registration keeps its list, priority and paused state; scheduling it again only
    // cancels a pending deletion.
    if (found != m_updateIndex.end()) {
        found->second.entry->markedForDeletion = false;
        return;
    }
    UpdateList& list = priority < 0 ? m_updatesNegative : priority == 0 ? m_updates0 : m_updatesPositive;
    insertUpdate(list, target, priority, paused);
}

void CCScheduler::removeUpdate(const CCObject* target)
{
    auto found = m_updateIndex.find(target);
    if (found == m_updateIndex.end()) {
        return;
    }
    // Copied first, since erasing the map entry invalidates found.
    UpdateIndexEntry index = found->second;
    CCObject* object = index.entry->target;
    m_updateIndex.erase(found);
    index.list->erase(index.entry);
    // Last: the target's destructor may call back into the scheduler.
    object->release();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target)
{
    if (!target) {
        return;
    }
    auto found = m_updateIndex.find(target);
    if (found == m_updateIndex.end()) {
        return;
    }
    // While update() runs, the entry is only marked; the walks skip it and the sweep at the end of
    // the frame removes it.
    if (m_updateIndexLocked) {
        found->second.entry->markedForDeletion = true;
    } else {
        removeUpdate(target);
    }
}

void CCScheduler::unscheduleAllSelectorsForTarget(CCObject* target)
{
    if (!target) {
        return;
    }
    auto found = m_timersIndex.find(target);
    if (found != m_timersIndex.end()) {
        TimersEntry& entry = *found->second;
        // The running timer, if still listed, gets the extra reference removeTimer would give it,
        // so the releases below cannot destroy it during its call.
        if (entry.currentTimer && !entry.currentTimerSalvaged
            && std::find(entry.timers.begin(), entry.timers.end(), entry.currentTimer)
                != entry.timers.end()) {
            entry.currentTimer->retain();
            entry.currentTimerSalvaged = true;
        }
        while (!entry.timers.empty()) {
            CCTimer* timer = entry.timers.back();
            entry.timers.pop_back();
            timer->release();
        }
        if (m_currentTarget == &entry) {
            m_currentTargetSalvaged = true;
        } else {
            removeTimersEntry(found->second);
        }
    }
    // The per-frame update goes too, deferred while update() runs.
    unscheduleUpdateForTarget(target);
}

void CCScheduler::removeTimersEntry(TimersList::iterator entry)
{
    // Everything is unlinked before the first release, so a destructor calling back finds no trace
    // of the target.
    std::vector<CCTimer*> timers = std::move(entry->timers);
    CCObject* target = entry->target;
    m_timersIndex.erase(target);
    m_timers.erase(entry);
    // Released after the entry is gone: a destructor may call back into the
    // scheduler.
    while (!timers.empty()) {
        timers.back()->release();
        timers.pop_back();
    }
    target->release();
}

void CCScheduler::unscheduleAll()
{
    // Targets are collected first because unscheduling erases entries, and a release may already
    // have unscheduled a later target; the count check skips those.
    std::vector<CCObject*> targets;
    for (const TimersEntry& entry : m_timers) {
        targets.push_back(entry.target);
    }
    for (CCObject* target : targets) {
        if (m_timersIndex.count(target)) {
            unscheduleAllSelectorsForTarget(target);
        }
    }
    targets.clear();
    // Timer targets lost their updates above, so these are the rest; while update() runs they are
    // only marked.
    for (UpdateList* list : { &m_updates0, &m_updatesNegative, &m_updatesPositive }) {
        for (const UpdateEntry& entry : *list) {
            targets.push_back(entry.target);
        }
    }
    for (CCObject* target : targets) {
        unscheduleUpdateForTarget(target);
    }
}

void CCScheduler::pauseTarget(CCObject* target)
{
    // Flags whichever registrations exist; an unregistered target is unaffected, and a later
    // registration takes the paused value given then.
    if (!CCAssert(target, "target must be non nil")) {
        return;
    }
    auto timers = m_timersIndex.find(target);
    if (timers != m_timersIndex.end()) {
        timers->second->paused = true;
    }
    auto update = m_updateIndex.find(target);
    if (update != m_updateIndex.end()) {
        update->second.entry->paused = true;
    }
}

void CCScheduler::resumeTarget(CCObject* target)
{
    if (!CCAssert(target, "target must be non nil")) {
        return;
    }
    auto timers = m_timersIndex.find(target);
    if (timers != m_timersIndex.end()) {
        timers->second->paused = false;
    }
    auto update = m_updateIndex.find(target);
    if (update != m_updateIndex.end()) {
        update->second.entry->paused = false;
    }
}

void CCScheduler::walkUpdates(UpdateList& list, float dt)
{
    // Entries removed during the walk are only marked, so the next entry is
    // still valid after the call.
    for (auto entry = list.begin(); entry != list.end();) {
        auto next = std::next(entry);
        if (!entry->paused && !entry->markedForDeletion) {
            entry->target->update(dt);
        }
        entry = next;
    }
}

void CCScheduler::runTimers(TimersList::iterator entry, float dt)
{
    // Walked by index: calls may append timers, reallocating the vector, or remove them, and
    // removeTimer keeps timerIndex in step. Timers appended during the pass run in it, their first
    // update only starting them.
    for (entry->timerIndex = 0; entry->timerIndex < entry->timers.size(); ++entry->timerIndex) {
        CCTimer* timer = entry->timers[entry->timerIndex];
        entry->currentTimer = timer;
        entry->currentTimerSalvaged = false;
        timer->update(dt);
        // If the call already removed the timer, removeTimer finds nothing here.
        if (timer->isDone()) {
            removeTimer(entry, timer);
        }
        // Drops the extra reference taken by removeTimer or unscheduleAllSelectorsForTarget, which
        // may destroy the timer.
        if (entry->currentTimerSalvaged) {
            timer->release();
        }
        entry->currentTimer = nullptr;
    }
}

void CCScheduler::removeMarkedUpdates(UpdateList& list)
{
    // Collected first, since removeUpdate erases list nodes and its release may call back.
    std::vector<const CCObject*> marked;
    for (const UpdateEntry& entry : list) {
        if (entry.markedForDeletion) {
            marked.push_back(entry.target);
        }
    }
    for (const CCObject* target : marked) {
        removeUpdate(target);
    }
}

void CCScheduler::update(float dt)
{
    // Held through the timers as well, so an update unscheduled from a timer call is also
    // deferred.
    m_updateIndexLocked = true;

    walkUpdates(m_updatesNegative, dt);
    walkUpdates(m_updates0, dt);
    walkUpdates(m_updatesPositive, dt);

    for (auto entry = m_timers.begin(); entry != m_timers.end();) {
        // Set even for paused entries, so removals compare against it and leave this entry's
        // removal to the loop.
        m_currentTarget = &*entry;
        m_currentTargetSalvaged = false;
        if (!entry->paused) {
            runTimers(entry, dt);
        }
        // Taken after the timers ran: their calls may erase other entries or append new ones,
        // which then run this frame.
        auto next = std::next(entry);
        // An entry emptied during its own pass goes now, unless a call scheduled a new timer on
        // it.
        if (m_currentTargetSalvaged && entry->timers.empty()) {
            removeTimersEntry(entry);
        }
        entry = next;
    }
    m_currentTarget = nullptr;

    removeMarkedUpdates(m_updatesNegative);
    removeMarkedUpdates(m_updates0);
    removeMarkedUpdates(m_updatesPositive);

    m_updateIndexLocked = false;
}

} // namespace engine2d
