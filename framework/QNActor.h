// A game object that owns a display node: the base of every actor. It keeps
// two bound objects, the scene that holds it and a few values for the
// game's classes.
#pragma once

#include <string>

#include "framework/CleanResources.h"
#include "framework/QNGameObject.h"

namespace engine2d {
class CCNode;
}

class QNScene;

class QNActor : public QNGameObject, public CleanResources {
public:
    QNActor() = default;
    ~QNActor() override;

    // Stores nothing: the actor classes store their definition name themselves.
    bool init(const std::string& definitionName) override;
    // Updates the children in order, then turns the node to the actor's rotation.
    void update(float dt) override;
    // Actor classes place their node themselves; here it is reported and
    // nothing changes.
    engine2d::CCPoint setPosition(const engine2d::CCPoint& position) override;
    void setRotation(float degrees) override;

    virtual int getActorState() { return 0; }
    // Takes the node's position as the object's position.
    virtual engine2d::CCPoint syncPosition();
    // Lets go of both bound objects.
    void cleanResources() override;
    virtual engine2d::CCObject* getBoundObjectA() const { return m_boundObjectA; }
    virtual void setBoundObjectA(engine2d::CCObject* object);
    virtual engine2d::CCNode* getNode() = 0;
    virtual engine2d::CCNode* getBatchNode() const { return m_batchNode; }
    virtual void setBatchNode(engine2d::CCNode* node) { m_batchNode = node; }
    virtual engine2d::CCObject* getBoundObjectB() const { return m_boundObjectB; }
    virtual void setBoundObjectB(engine2d::CCObject* object);
    virtual int getUserValue() const { return m_userValue; }
    virtual void setUserValue(int value) { m_userValue = value; }
    virtual QNScene* getScene() const { return m_scene; }
    virtual void setScene(QNScene* scene) { m_scene = scene; }
    virtual std::string getLabel() const { return m_label; }
    virtual void setLabel(const std::string& label) { m_label = label; }
    virtual bool getFlagA() const { return m_flagA; }
    virtual void setFlagA(bool flag) { m_flagA = flag; }
    virtual bool getFlagB() const { return m_flagB; }
    // Stays false.
    virtual void setFlagB(bool) { }

protected:
    engine2d::CCObject* m_boundObjectA = nullptr; // retained
    engine2d::CCNode* m_batchNode = nullptr;
    engine2d::CCObject* m_boundObjectB = nullptr; // retained
    int m_userValue = 0;
    QNScene* m_scene = nullptr;
    std::string m_label;
    bool m_flagA = false;
    bool m_flagB = false;
};
