/*
 * Keeps each target's running actions in an entry and steps them once per update. Entries live in
 * a list, with a hash index from target to list position. addAction makes the entry, retaining the
 * target, then retains and starts the action. The removal paths release actions and delete entries
 * through deleteEntry, which releases the target last. While update steps an action,
 * m_currentTarget and the entry's currentAction mark it, and removals that touch them only set the
 * salvaged flags, so update itself releases the action or deletes the entry once the step or the
 * turn ends.
 */
#include "engine2d/actions/CCActionManager.h"

#include "engine2d/actions/CCAction.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/platform/CCCommon.h"

#include <algorithm>

namespace engine2d {

CCActionManager::~CCActionManager() { removeAllActions(); }

CCActionManager::Entry* CCActionManager::find(const CCObject* target)
{
    auto found = m_index.find(target);
    // The Entry's address inside the list node; list nodes never move, so the pointer stays valid
    // until that entry is erased.
    return found == m_index.end() ? nullptr : &*found->second;
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused)
{
    const bool hasAction = CCAssert(action, "null action");
    const bool hasTarget = CCAssert(target, "null target");
    if (!hasAction || !hasTarget) {
        return;
    }

    Entry* entry = find(target);
    if (!entry) {
        // Appended at the end, so update visits targets in the order they first got an action; the
        // retain is matched by the release in deleteEntry.
        auto position = m_entries.emplace(m_entries.end());
        position->target = target;
        position->paused = paused;
        position->actions.reserve(4);
        target->retain();
        m_index.emplace(target, position);
        entry = &*position;
    }
    // Actions are compared by pointer, so one action object can be listed on a target only once.
    const bool running
        = std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end();
    if (!CCAssert(!running, "the action is already running on this target")) {
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void CCActionManager::removeAllActions()
{
    while (!m_entries.empty()) {
        removeAllActionsFromTarget(m_entries.front().target);
    }
}

void CCActionManager::releaseActions(Entry& entry)
{
    // Popped before release, so the vector never lists an action whose release has already run.
    while (!entry.actions.empty()) {
        CCAction* last = entry.actions.back();
        entry.actions.pop_back();
        last->release();
    }
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target)
{
    Entry* entry = target ? find(target) : nullptr;
    if (!entry) {
        return;
    }
    // The action being stepped gets an extra reference, so it outlives this removal until its step
    // returns; update then drops it. The flag stops a second retain if it is removed twice.
    if (entry->currentAction && !entry->currentActionSalvaged
        && std::find(entry->actions.begin(), entry->actions.end(), entry->currentAction)
            != entry->actions.end()) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    releaseActions(*entry);
    // The entry being stepped cannot be erased during its turn; update deletes it when the turn
    // ends and its list is still empty.
    if (entry == m_currentTarget) {
        m_currentTargetSalvaged = true;
    } else {
        deleteEntry(*entry);
    }
}

void CCActionManager::removeAction(CCAction* action)
{
    if (!action) {
        return;
    }
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) {
        return;
    }
    auto found = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (found != entry->actions.end()) {
        removeActionAtIndex(static_cast<unsigned int>(found - entry->actions.begin()), *entry);
    }
}

void CCActionManager::removeActionAtIndex(unsigned int index, Entry& entry)
{
    if (!CCAssert(index < entry.actions.size(), "index out of range")) {
        return;
    }
    CCAction* action = entry.actions[index];
    // Same salvage as in removeAllActionsFromTarget: the stepping action must survive its own
    // removal.
    if (action == entry.currentAction && !entry.currentActionSalvaged) {
        action->retain();
        entry.currentActionSalvaged = true;
    }
    entry.actions.erase(entry.actions.begin() + index);
    action->release();
    // The update loop goes on at the action that moved into the freed place
    // (from 0 the index wraps, and the loop's increment brings it back).
    if (entry.actionIndex >= index) {
        // Example: actionIndex 3 and index 1 is removed; it becomes 2, the loop's ++ gives 3,
        // which now holds the former fourth action, so none is skipped. Outside update the value
        // is reset at the next pass.
        --entry.actionIndex;
    }
    if (entry.actions.empty()) {
        if (&entry == m_currentTarget) {
            m_currentTargetSalvaged = true;
        } else {
            deleteEntry(entry);
        }
    }
}

void CCActionManager::deleteEntry(Entry& entry)
{
    releaseActions(entry);
    CCObject* target = entry.target;
    auto position = m_index.find(target);
    if (position != m_index.end()) {
        // The list node goes before the target's release, so the index never maps to an erased
        // entry.
        m_entries.erase(position->second);
        m_index.erase(position);
    }
    // Last: the target may go with this reference.
    target->release();
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* target)
{
    Entry* entry = find(target);
    return entry ? static_cast<unsigned int>(entry->actions.size()) : 0;
}

void CCActionManager::pauseTarget(CCObject* target)
{
    if (Entry* entry = find(target)) {
        // A target without an entry is not remembered as paused.
        entry->paused = true;
    }
}

void CCActionManager::resumeTarget(CCObject* target)
{
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

void CCActionManager::update(float dt)
{
    for (auto position = m_entries.begin(); position != m_entries.end();) {
        Entry& entry = *position;
        m_currentTarget = &entry;
        m_currentTargetSalvaged = false;

        if (!entry.paused) {
            // The length is read again at every step: actions added during
            // the pass run in it too.
            for (entry.actionIndex = 0; entry.actionIndex < entry.actions.size(); ++entry.actionIndex) {
                CCAction* action = entry.actions[entry.actionIndex];
                entry.currentAction = action;
                if (!action) {
                    continue;
                }
                entry.currentActionSalvaged = false;
                action->step(dt);
                if (entry.currentActionSalvaged) {
                    // Removed during its own step: the extra reference goes.
                    action->release();
                } else if (action->isDone()) {
                    // currentAction is cleared before removeAction, so removeActionAtIndex takes
                    // no salvage reference and the manager's own reference is really dropped.
                    action->stop();
                    entry.currentAction = nullptr;
                    removeAction(action);
                }
                entry.currentAction = nullptr;
            }
        }

        // Read only now: the actions may have deleted other entries.
        ++position;
        // The iterator was advanced first because deleteEntry erases this list node; an entry that
        // got new actions after being emptied is kept.
        if (m_currentTargetSalvaged && entry.actions.empty()) {
            deleteEntry(entry);
        }
    }
    m_currentTarget = nullptr;
}

} // namespace engine2d
