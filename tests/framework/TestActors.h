// Actor classes for the framework's tests: a bare actor with no picture, and
// a sprite actor of the sheet "sheet.png" whose sprite name is its class name.
#pragma once

#include <string>

#include "framework/QNActor.h"
#include "framework/actors/BaseActor.h"
#include "framework/pools/QNActorClasses.h"

namespace velorin_test {

class BareActor : public QNActor {
public:
    BareActor() { ++s_alive; }
    ~BareActor() override { --s_alive; }
    bool init(const std::string& definitionName) override { return QNGameObject::init(definitionName); }
    engine2d::CCNode* getNode() override { return nullptr; }
    static int alive() { return s_alive; }
    static QNActor* make() { return new BareActor(); }

private:
    static inline int s_alive = 0;
};

class SpriteActor : public BaseActor {
public:
    bool init(const std::string& definitionName) override
    {
        QNGameObject::init(definitionName);
        return initWithSprite(definitionName, "sheet.png");
    }
    int getActorType() override { return m_type; }
    void setType(int type) { m_type = type; }
    static QNActor* make() { return new SpriteActor(); }

private:
    int m_type = 0;
};

} // namespace velorin_test
