// The shop's jackpot: a five-place rolling counter that rolls up from 0 to the
// jackpot's value.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class NumberScrollLabel;

class JackPot : public engine2d::CCLayer {
public:
    JackPot() = default;
    ~JackPot() override;

    bool init(int value);

    int getValue() const { return m_value; }
    void setValue(int value) { m_value = value; }
    NumberScrollLabel* getCounter() const { return m_counter; }
    // Retains the new counter and releases the old one.
    void setCounter(NumberScrollLabel* counter);

private:
    int m_value = 0;
    NumberScrollLabel* m_counter = nullptr;
};
