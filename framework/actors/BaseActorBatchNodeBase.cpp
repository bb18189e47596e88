/*
 * Puts the actor's sprite into the current scene's batch node for its image. It keeps both that
 * batch node and the sprite's root node retained, so the actor can rebind its sprite when the
 * batch node changes.
 */
#include "framework/actors/BaseActorBatchNodeBase.h"

#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "framework/sprites/QNSprite.h"

using namespace engine2d;

BaseActorBatchNodeBase::~BaseActorBatchNodeBase()
{
    if (m_spriteNode) {
        m_spriteNode->release();
    }
    if (m_spriteBatchNode) {
        m_spriteBatchNode->release();
    }
}

QNScene* BaseActorBatchNodeBase::getCurrentScene()
{
    QNGameController* game = QNGameController::sharedGame();
    return game ? game->getScene() : nullptr;
}

void BaseActorBatchNodeBase::setSpriteNode(CCNode* node) { setRetained(m_spriteNode, node); }

void BaseActorBatchNodeBase::setSpriteBatchNode(CCSpriteBatchNode* batchNode)
{
    if (batchNode == m_spriteBatchNode) {
        return;
    }
    setRetained(m_spriteBatchNode, batchNode);
    if (m_sprite) {
        m_sprite->setBatchNode(batchNode);
        // The sprite node is refreshed after rebinding, so it is the root node the sprite has now.
        setSpriteNode(m_sprite->getRootNode());
    }
}

bool BaseActorBatchNodeBase::initWithSpriteName(
    const std::string& spriteName, const std::string& imageFile, const CCPoint& position)
{
    QNScene* scene = getCurrentScene();
    // Asks for the batch node with create 1 and z 1, making it on the main layer if needed; with
    // no scene the sprite gets no batch node.
    setSpriteBatchNode(scene ? scene->batchNodeWithFile(imageFile.c_str(), 1, 1) : nullptr);
    m_animationIndex = 0;
    QNSprite* sprite = QNSprite::create(spriteName);
    if (!sprite) {
        return false;
    }
    setSprite(sprite);
    sprite->setBatchNode(m_spriteBatchNode);
    sprite->setAnimation(0);
    sprite->setPlaying(true);
    setSpriteNode(sprite->getRootNode());
    m_alive = true;
    setPaused(false);
    setPosition(position);
    return true;
}
