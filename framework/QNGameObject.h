// A framework object that plays in a scene: transform, z order, enable flag,
// a parent and children, the group by which scenes select it, and the
// definition name that names the pool owning it.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/QNObject.h"

namespace engine2d {
class CCArray;
}

class QNGameObject : public QNObject {
public:
    QNGameObject() = default;
    ~QNGameObject() override;

    bool initWithCoder(CCCoder* coder) override;
    void encodeWithCoder(CCCoder* coder) override;

    // Stores the definition name and sets the scale to (1, 1).
    virtual bool init(const std::string& definitionName);
    void update(float dt) override;

    virtual engine2d::CCPoint getScale() const { return m_scale; }
    virtual void setScale(const engine2d::CCPoint& scale) { m_scale = scale; }
    virtual engine2d::CCPoint getPosition() const { return m_position; }
    // Returns the stored point.
    virtual engine2d::CCPoint setPosition(const engine2d::CCPoint& position);
    virtual float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    virtual bool isEnable() const { return m_enable; }
    virtual void setEnable(bool enable) { m_enable = enable; }
    virtual int getZ() const { return m_z; }
    virtual void setZ(int z) { m_z = z; }
    virtual QNGameObject* getParentObject() const { return m_parentObject; }
    virtual void setParentObject(QNGameObject* parent);
    virtual engine2d::CCArray* getChildren() const { return m_children; }
    virtual void setChildren(engine2d::CCArray* children);
    virtual std::string getGroup() const { return m_group; }
    virtual void setGroup(const std::string& group) { m_group = group; }
    virtual std::string getBindClass() const { return m_bindClass; }
    virtual void setBindClass(const std::string& bindClass) { m_bindClass = bindClass; }

    // Written by init only; the pool registry reads it to find the pool an
    // object goes back to.
    const std::string& definitionName() const { return m_definitionName; }

protected:
    engine2d::CCPoint m_scale; // (0, 0) until init
    engine2d::CCPoint m_position;
    float m_rotation = 0;
    bool m_enable = false;
    int m_z = 0;
    QNGameObject* m_parentObject = nullptr; // retained
    engine2d::CCArray* m_children = nullptr; // retained
    std::string m_group;
    std::string m_bindClass;
    std::string m_definitionName;
};
