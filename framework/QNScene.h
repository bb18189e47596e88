// A framework scene: a game object that owns an engine scene with one main
// layer (tag 2233), keeps the objects that play in it by name and in the
// order they came, gathers sprite nodes into one batch node per image file,
// binds the shared input control and updates itself every frame from the
// moment it is initialised until it is unbound.
//
// The scheduler holds the scene while its update is scheduled: a scene goes
// away only after unbindControl.
#pragma once

#include <string>

#include "framework/QNControlDelegate.h"
#include "framework/QNGameObject.h"

namespace engine2d {
class CCArray;
class CCDictionary;
class CCLayer;
class CCScene;
class CCSpriteBatchNode;
} // namespace engine2d

class QNActor;
class QNSceneDef;

class QNScene : public QNGameObject, public QNControlDelegate {
public:
    static constexpr int kMainLayerTag = 2233;
    static constexpr int kControlNodeZ = 10000;

    QNScene() = default;
    ~QNScene() override;

    // An autoreleased scene after init, or null.
    static QNScene* create(const std::string& sceneName);

    void update(float dt) override;
    bool init(const std::string& sceneName) override;
    virtual engine2d::CCScene* getCCScene() const { return m_ccScene; }
    virtual void setCCScene(engine2d::CCScene* scene);
    // 0 here; the game's scenes say which kind they are.
    virtual int getSceneKind() { return 0; }
    virtual void retainScene() { retain(); }
    virtual void releaseScene() { release(); }
    virtual void bindControl(int controlType);
    virtual void unbindControl();
    virtual void bindDefaultControl();

    // The control callbacks do nothing here; the game's scenes act on them.
    void controlMoved(QNControl* control, const engine2d::CCPoint& movement) override;
    void controlBegan(QNControl* control, const engine2d::CCPoint& point) override;
    void controlBeganWithPoints(QNControl* control, engine2d::CCArray* points) override;
    void controlEnded(QNControl* control, const engine2d::CCPoint& point) override;

    // Stores the actor under its name, keeps it, and puts its node on the
    // main layer (or its sprite node in its batch node) unless the node
    // already has a parent.
    void addObject(QNActor* actor);
    // Takes the actor's node off the screen and lets go of the actor; an
    // actor the scene does not hold is left alone.
    void removeObject(QNActor* actor);
    // A new autoreleased array of the objects of the group, in the order
    // their names were stored.
    engine2d::CCArray* objectsInGroup(const std::string& group);
    // The batch node of an image file; with create 1 one is made (and put
    // on the main layer at z) when there is none. Null without a texture.
    engine2d::CCSpriteBatchNode* batchNodeWithFile(const char* imageFile, int create, int z);

    // The objects in the order they were added, and the one stored under a name.
    engine2d::CCArray* getObjects() const { return m_objects; }
    QNActor* objectForName(const std::string& name) const;
    engine2d::CCLayer* getMainLayer() const { return m_mainLayer; }
    QNSceneDef* getDefinition() const { return m_definition; }

private:
    QNSceneDef* m_definition = nullptr;
    engine2d::CCArray* m_objects = nullptr;
    engine2d::CCDictionary* m_objectsByName = nullptr;
    engine2d::CCScene* m_ccScene = nullptr;
    engine2d::CCLayer* m_mainLayer = nullptr;
    engine2d::CCDictionary* m_batchNodes = nullptr;
};
