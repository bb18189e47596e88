// The one manager of every running action, kept per target node and stepped
// once per frame (the director schedules its update at priority 0).
//
// Actions and the code they call may add and remove actions, of their own
// target or of others, while update runs: an action removed during its own
// step stays alive until the step returns, and a target whose actions are all
// removed during its turn keeps its entry until the turn ends. Only finished
// actions are stopped; removed ones are released without stop.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <list>
#include <unordered_map>
#include <vector>

namespace engine2d {

class CCAction;
class CCNode;

class CCActionManager : public CCObject {
public:
    CCActionManager() = default;
    ~CCActionManager() override;

    // Starts the action on the target at once. A target without actions gets
    // an entry with the given paused flag; an existing entry keeps its own.
    void addAction(CCAction* action, CCNode* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCObject* target);
    // Removes the action from the target it was last started on.
    void removeAction(CCAction* action);
    unsigned int numberOfRunningActionsInTarget(CCObject* target);

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

    void update(float dt) override;

private:
    struct Entry {
        CCObject* target = nullptr; // retained while the entry exists
        std::vector<CCAction*> actions; // retained
        unsigned int actionIndex = 0;
        CCAction* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
    };
    // Entries in the order they were made; erasing one leaves the others'
    // positions valid.
    using EntryList = std::list<Entry>;

    Entry* find(const CCObject* target);
    void removeActionAtIndex(unsigned int index, Entry& entry);
    void releaseActions(Entry& entry);
    void deleteEntry(Entry& entry);

    EntryList m_entries;
    std::unordered_map<const CCObject*, EntryList::iterator> m_index;
    Entry* m_currentTarget = nullptr;
    bool m_currentTargetSalvaged = false;
};

} // namespace engine2d
