// The scene-graph node: a 2D transform, z-ordered children with tags, the
// enter/exit life cycle that follows the node's presence in the running scene,
// and shortcuts to the shared scheduler and action manager.
//
// Children are drawn in z order; siblings of equal z in their order of arrival,
// a stamp from a process-wide counter that addChild and reorderChild hand out
// and that visit resets to 0.
#pragma once

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCAction;
class CCActionManager;
class CCArray;
class CCCamera;
class CCGLProgram;
class CCGridBase;
class CCScheduler;
class CCTouch;

class CCNode : public CCObject {
public:
    // Takes the director's action manager and scheduler.
    CCNode();
    ~CCNode() override;

    static CCNode* create();

    virtual int getZOrder() const;

    virtual float getVertexZ() const;
    virtual void setVertexZ(float vertexZ);

    // Degrees, clockwise.
    virtual float getRotation() const;
    virtual void setRotation(float rotation);

    virtual float getScaleX() const;
    virtual void setScaleX(float scaleX);
    virtual float getScaleY() const;
    virtual void setScaleY(float scaleY);
    void setScale(float scale);

    virtual const CCPoint& getPosition() const;
    virtual void setPosition(const CCPoint& position);
    float getPositionX() const;
    float getPositionY() const;
    void setPosition(float x, float y);
    void setPositionY(float y);

    // Degrees.
    virtual float getSkewX() const;
    virtual void setSkewX(float skewX);
    virtual float getSkewY() const;
    virtual void setSkewY(float skewY);

    // Null until the first child is added.
    virtual CCArray* getChildren() const;
    // Made on first use.
    virtual CCCamera* getCamera();
    // Retained. While it is active the node draws through it.
    virtual CCGridBase* getGrid() const;
    virtual void setGrid(CCGridBase* grid);

    virtual bool isVisible() const;
    virtual void setVisible(bool visible);

    // The anchor is a fraction of the content size; the node rotates and
    // scales about it.
    virtual const CCPoint& getAnchorPoint() const;
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPointInPoints() const;

    virtual const CCSize& getContentSize() const;
    virtual void setContentSize(const CCSize& contentSize);

    virtual bool isRunning() const;

    // The parent is not retained.
    virtual CCNode* getParent() const;
    virtual void setParent(CCNode* parent);

    // When false the anchor sits at the position instead of the content's
    // lower-left corner (scenes and layers).
    virtual bool getIsRelativeAnchorPoint() const;
    virtual void setIsRelativeAnchorPoint(bool relative);

    // -1 means no tag.
    virtual int getTag() const;
    virtual void setTag(int tag);
    virtual void* getUserData() const;
    virtual void setUserData(void* userData);

    virtual CCObject* getUserObject() const;
    virtual void setUserObject(CCObject* userObject);
    virtual CCGLProgram* getShaderProgram() const;
    virtual void setShaderProgram(CCGLProgram* program);

    virtual int getOrderOfArrival() const;
    virtual void setOrderOfArrival(int orderOfArrival);
    virtual unsigned getGLServerState() const;
    virtual void setGLServerState(unsigned state);

    virtual CCActionManager* getActionManager() const;
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCScheduler* getScheduler() const;
    virtual void setScheduler(CCScheduler* scheduler);

    // onEnter reaches the children before the node resumes itself; onExit
    // pauses the node before it reaches the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();

    // The one- and two-argument forms go through the three-argument one, so an
    // override of that sees every addition.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);

    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(CCNode* child, int zOrder);
    virtual void sortAllChildren();
    // Drops the node's actions and timers, and those of its subtree, for good.
    virtual void cleanup();

    CCNode* getChildByTag(int tag) const;
    void removeChildByTag(int tag, bool cleanup);
    void removeFromParentAndCleanup(bool cleanup);

    // Draws the node itself in its own space; a plain node draws nothing.
    virtual void draw();
    // Draws the subtree: children with z < 0, the node, the rest.
    virtual void visit();
    void transform();
    void transformAncestors();

    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();

    // Actions on the node's action manager; added paused while the node is
    // not running, like the timers below.
    CCAction* runAction(CCAction* action);
    void stopAction(CCAction* action);
    void stopAllActions();
    unsigned int numberOfRunningActions();

    // Timers and the per-frame update on the node's scheduler; added paused
    // while the node is not running, so they follow it in and out of the
    // running scene.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void unschedule(SEL_SCHEDULE selector);

    CCRect boundingBox();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    // The touch's view point (origin top-left) in this node's space.
    CCPoint convertTouchToNodeSpace(const CCTouch* touch);

protected:
    int m_zOrder = 0;
    float m_vertexZ = 0.0f;
    float m_rotation = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    CCPoint m_position;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    CCArray* m_children = nullptr;
    CCCamera* m_camera = nullptr;
    CCGridBase* m_grid = nullptr;
    bool m_visible = true;
    CCPoint m_anchorPoint;
    CCPoint m_anchorPointInPoints;
    CCSize m_contentSize;
    bool m_running = false;
    CCNode* m_parent = nullptr;
    bool m_isRelativeAnchorPoint = true;
    int m_tag = -1;
    void* m_userData = nullptr;
    CCObject* m_userObject = nullptr;
    CCGLProgram* m_shaderProgram = nullptr;
    int m_orderOfArrival = 0;
    unsigned m_glServerState = 8;
    CCActionManager* m_actionManager = nullptr;
    CCScheduler* m_scheduler = nullptr;
    CCAffineTransform m_cachedTransform = CCAffineTransformIdentity;
    CCAffineTransform m_cachedInverse = CCAffineTransformIdentity;
    bool m_transformDirty = true;
    bool m_inverseDirty = true;
    bool m_reorderChildDirty = false;

private:
    void setTransformDirty();
    bool hasActiveGrid() const;
    // The exit half of a removal, shared by removeChild and removeAllChildren.
    void detachChild(CCNode* child, bool cleanup);
};

} // namespace engine2d
