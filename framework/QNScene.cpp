/*
 * Builds a framework scene around an engine scene with one main layer. It keeps its actors in an
 * ordered array and in a by-name dictionary, and attaches each actor's node either to its sprite
 * batch node or to the main layer. init schedules update every frame and unbindControl removes
 * that schedule. The destructor detaches the control and clears each actor's scene pointer before
 * releasing everything it retained.
 */
#include "framework/QNScene.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/QNActor.h"
#include "framework/QNOption.h"
#include "framework/QNSceneDef.h"
#include "framework/QNSwipe.h"
#include "framework/actors/BaseActorBatchNodeBase.h"

using namespace engine2d;

QNScene::~QNScene()
{
    // The shared control must not call a scene that is gone.
    QNControl::forgetDelegate(this);
    if (m_definition) {
        m_definition->release();
    }
    if (m_objects) {
        // An actor that outlives the scene (held by a timer or its pool)
        // must not reach back into it.
        for (unsigned int i = 0; i < m_objects->count(); ++i) {
            auto* actor = dynamic_cast<QNActor*>(m_objects->objectAtIndex(i));
            if (actor && actor->getScene() == this) {
                actor->setScene(nullptr);
            }
        }
        m_objects->release();
    }
    if (m_objectsByName) {
        m_objectsByName->release();
    }
    if (m_ccScene) {
        m_ccScene->release();
    }
    if (m_mainLayer) {
        m_mainLayer->release();
    }
    if (m_batchNodes) {
        m_batchNodes->release();
    }
}

QNScene* QNScene::create(const std::string& sceneName)
{
    auto* scene = new QNScene();
    // A failed init drops the only reference here, so the caller gets null instead of a half-built
    // scene.
    if (!scene->init(sceneName)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void QNScene::update(float) { }

bool QNScene::init(const std::string& sceneName)
{
    if (!QNGameObject::init(sceneName)) {
        return true;
    }
    // The new definition's creation reference is dropped right after it is stored, so the scene's
    // own reference is what keeps it.
    setRetained(m_definition, new QNSceneDef());
    m_definition->release();
    setRetained(m_mainLayer, CCLayer::create());
    m_mainLayer->setTag(kMainLayerTag);
    setCCScene(CCScene::create());
    m_ccScene->addChild(m_mainLayer);
    setRetained(m_objectsByName, CCDictionary::create());
    // With interval 0 and paused false, update is called every frame from now on; unbindControl
    // removes this schedule.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(QNScene::update), this, 0, false);
    setRetained(m_objects, CCArray::create());
    return true;
}

void QNScene::setCCScene(CCScene* scene) { setRetained(m_ccScene, scene); }

void QNScene::bindControl(int controlType)
{
    // The swipe is first taken off this scene and detached, because setControlType below may
    // release it and put a new one in its place.
    QNSwipe* swipe = QNSwipe::sharedSwipe();
    if (swipe->getControlNode() && m_ccScene) {
        m_ccScene->removeChild(swipe->getControlNode(), true);
    }
    swipe->setDelegate(nullptr);
    swipe->setEnabled(false);
    QNOption::sharedOption()->setControlType(controlType);
    // Fetched again because the shared control may have been replaced by setControlType.
    QNSwipe* control = QNSwipe::sharedSwipe();
    control->setDelegate(this);
    control->setEnabled(true);
    if (control->getControlNode() && m_ccScene) {
        m_ccScene->addChild(control->getControlNode(), kControlNodeZ);
    }
}

void QNScene::unbindControl()
{
    // Removes both the selector schedule from init and any update schedule, so a replaced scene
    // stops ticking.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    QNSwipe* swipe = QNSwipe::sharedSwipe();
    if (m_ccScene && swipe->getControlNode()) {
        m_ccScene->removeChild(swipe->getControlNode(), true);
    }
    swipe->setDelegate(nullptr);
    swipe->setEnabled(false);
}

void QNScene::bindDefaultControl()
{
    bindControl(m_definition ? m_definition->getControlType() : QNControl::kSwipe);
}

void QNScene::controlMoved(QNControl*, const CCPoint&) { }
void QNScene::controlBegan(QNControl*, const CCPoint&) { }
void QNScene::controlBeganWithPoints(QNControl*, CCArray*) { }
void QNScene::controlEnded(QNControl*, const CCPoint&) { }

void QNScene::addObject(QNActor* actor)
{
    if (!actor || !m_objects) {
        return;
    }
    // Keyed by name, so an actor with the same name as an earlier one replaces it in the
    // dictionary while both stay in the array.
    m_objectsByName->setObject(actor, actor->getName());
    m_objects->addObject(actor);
    actor->setScene(this);
    CCNode* node = actor->getNode();
    // A node that already has a parent is left where it is; an actor without a node is only
    // registered.
    if (!node || node->getParent()) {
        return;
    }
    // A batched actor adds its sprite node to its own batch node, only when both exist; other
    // actors go onto the main layer. In both cases the z order comes from the actor.
    if (auto* batched = dynamic_cast<BaseActorBatchNodeBase*>(actor)) {
        if (batched->getSpriteBatchNode() && batched->getSpriteNode()) {
            batched->getSpriteBatchNode()->addChild(batched->getSpriteNode(), actor->getZ());
        }
    } else {
        m_mainLayer->addChild(node, actor->getZ());
    }
}

void QNScene::removeObject(QNActor* actor)
{
    if (!actor || !m_objects || !m_objects->containsObject(actor)) {
        return;
    }
    // The scene's references may be the last ones.
    actor->retain();
    if (CCNode* node = actor->getNode()) {
        auto* batched = dynamic_cast<BaseActorBatchNodeBase*>(actor);
        auto* spriteNode = batched ? dynamic_cast<CCSprite*>(batched->getSpriteNode()) : nullptr;
        // A sprite with an initialised atlas index is removed from its batch node, but only while
        // that batch node is still its parent; any other node is removed only when the main layer
        // is its parent.
        if (spriteNode && spriteNode->getAtlasIndex() != CCSpriteIndexNotInitialized) {
            if (batched->getSpriteBatchNode() && spriteNode->getParent() == batched->getSpriteBatchNode()) {
                batched->getSpriteBatchNode()->removeChild(spriteNode, true);
            }
        } else if (node->getParent() == m_mainLayer) {
            m_mainLayer->removeChild(node, true);
        }
    }
    m_objectsByName->removeObjectForKey(actor->getName());
    m_objects->removeObject(actor);
    // Balances the retain above; the actor may be destroyed here if the scene held the last
    // references.
    actor->release();
}

CCArray* QNScene::objectsInGroup(const std::string& group)
{
    // Scans every named object and collects those whose group equals the argument exactly; the
    // result is autoreleased and is empty when nothing matches.
    CCArray* result = CCArray::create();
    if (!m_objectsByName) {
        return result;
    }
    for (const CCDictElement& element : *m_objectsByName) {
        auto* object = dynamic_cast<QNGameObject*>(element.getObject());
        if (object && object->getGroup() == group) {
            result->addObject(object);
        }
    }
    return result;
}

QNActor* QNScene::objectForName(const std::string& name) const
{
    return m_objectsByName ? dynamic_cast<QNActor*>(m_objectsByName->objectForKey(name)) : nullptr;
}

// Batch nodes are cached per image file. To build a missing one, create must be exactly 1: the
// texture is loaded, the node is added to the main layer at z and then cached. Any other create
// value only looks the node up.
CCSpriteBatchNode* QNScene::batchNodeWithFile(const char* imageFile, int create, int z)
{
    if (!imageFile) {
        return nullptr;
    }
    if (!m_batchNodes) {
        m_batchNodes = new CCDictionary();
    }
    if (auto* found = static_cast<CCSpriteBatchNode*>(m_batchNodes->objectForKey(imageFile))) {
        return found;
    }
    if (create != 1 || !m_mainLayer) {
        return nullptr;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(imageFile);
    if (!texture) {
        return nullptr;
    }
    CCSpriteBatchNode* batchNode = CCSpriteBatchNode::batchNodeWithTexture(texture);
    if (!batchNode) {
        return nullptr;
    }
    m_batchNodes->setObject(batchNode, imageFile);
    m_mainLayer->addChild(batchNode, z);
    return batchNode;
}
