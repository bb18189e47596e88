// An actor whose sprite lives in the scene's batch node for its sheet image.
#pragma once

#include "framework/actors/BaseActorBase.h"

namespace engine2d {
class CCSpriteBatchNode;
}

class BaseActorBatchNodeBase : public BaseActorBase {
public:
    BaseActorBatchNodeBase() = default;
    ~BaseActorBatchNodeBase() override;

    // Binds a new sprite of the name to the current scene's batch node of
    // the image, starts it and places it.
    bool initWithSpriteName(const std::string& spriteName, const std::string& imageFile,
        const engine2d::CCPoint& position) override;

    virtual bool isBatchNodeActor() { return true; }
    // The current scene of the shared game controller.
    virtual QNScene* getCurrentScene();
    virtual engine2d::CCNode* getSpriteNode() { return m_spriteNode; }
    virtual void setSpriteNode(engine2d::CCNode* node);
    virtual engine2d::CCSpriteBatchNode* getSpriteBatchNode() { return m_spriteBatchNode; }
    // Binds the sprite to a new batch node.
    virtual void setSpriteBatchNode(engine2d::CCSpriteBatchNode* batchNode);

private:
    engine2d::CCNode* m_spriteNode = nullptr; // retained
    engine2d::CCSpriteBatchNode* m_spriteBatchNode = nullptr; // retained
};
