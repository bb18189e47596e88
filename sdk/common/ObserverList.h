// The observers of one value of an object, told each time it is set. They
// are not owned: an observer removes itself before it goes, also while it
// is being told.
#pragma once

#include <algorithm>
#include <vector>

template <typename Observer> class ObserverList {
public:
    void add(Observer* observer)
    {
        if (observer && !contains(observer)) {
            m_observers.push_back(observer);
        }
    }
    void remove(Observer* observer) { std::erase(m_observers, observer); }
    bool contains(Observer* observer) const
    {
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }

    // Calls tell(observer) for each observer still in the list when its turn
    // comes.
    template <typename Tell> void notify(Tell tell) const
    {
        const std::vector<Observer*> observers = m_observers;
        for (Observer* observer : observers) {
            if (contains(observer)) {
                tell(observer);
            }
        }
    }

private:
    std::vector<Observer*> m_observers;
};
