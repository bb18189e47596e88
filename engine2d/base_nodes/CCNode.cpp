/*
 * Implements the scene-graph node: it retains the director's action manager and scheduler, and it
 * retains its camera, grid, shader, user object and children array, but never its parent. Every
 * transform input marks a forward and an inverse cache dirty, and each cache is rebuilt on its
 * next read. Children are appended with a fresh arrival stamp and sorted lazily at the next visit.
 * visit pushes the matrix stack, wraps the subtree in an active grid, applies the transform, and
 * draws the negative-z children, then the node, then the rest. The outermost visit flushes the
 * quad queue. onEnter and onExit spread through the subtree and resume or pause the node's timers
 * and actions.
 */
#include "engine2d/base_nodes/CCNode.h"

#include <cmath>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionManager.h"
#include "engine2d/base_nodes/CCCamera.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/misc_nodes/CCGridBase.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/support/TransformUtils.h"
#include "engine2d/touch_dispatcher/CCTouch.h"

namespace engine2d {

namespace {

    // Stamped on each child by addChild and reorderChild, then incremented.
    int s_globalOrderOfArrival = 1;

    // Casts without checking, so callers rely on every entry of the children array being a node.
    CCNode* childAt(CCArray* children, unsigned index)
    {
        return static_cast<CCNode*>(children->objectAtIndex(index));
    }

    // Equal z orders fall back to the order of arrival.
    bool ordersBefore(const CCNode* a, const CCNode* b)
    {
        // Example: a child at z -1 with arrival 7 goes after a child at z -1 with arrival 3, and
        // both go before any child at z 0, whatever its arrival.
        return a->getZOrder() < b->getZOrder()
            || (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
    }

} // namespace

// Both are taken from the director once and retained, and they are kept until the node dies or a
// setter swaps them.
CCNode::CCNode()
    : m_actionManager(CCDirector::sharedDirector()->getActionManager())
    , m_scheduler(CCDirector::sharedDirector()->getScheduler())
{
    if (m_actionManager) {
        m_actionManager->retain();
    }
    if (m_scheduler) {
        m_scheduler->retain();
    }
}

// Children are not released one by one here; each child only loses its parent pointer, because a
// child held elsewhere must not keep pointing at this destroyed node.
CCNode::~CCNode()
{
    if (m_actionManager) {
        m_actionManager->release();
    }
    if (m_scheduler) {
        m_scheduler->release();
    }
    if (m_camera) {
        m_camera->release();
    }
    if (m_grid) {
        m_grid->release();
    }
    if (m_shaderProgram) {
        m_shaderProgram->release();
    }
    if (m_userObject) {
        m_userObject->release();
    }
    if (m_children) {
        for (unsigned i = 0; i < m_children->count(); ++i) {
            CCNode* child = childAt(m_children, i);
            if (child) {
                child->setParent(nullptr);
            }
        }
        m_children->release();
    }
}

// The node is returned autoreleased, so a caller that keeps it must retain it.
CCNode* CCNode::create()
{
    CCNode* node = new CCNode();
    node->autorelease();
    return node;
}

int CCNode::getZOrder() const { return m_zOrder; }

float CCNode::getVertexZ() const { return m_vertexZ; }
// No dirty flag is set: the vertex z is not part of the cached 2D transform, and transform writes
// it into the matrix on every call.
void CCNode::setVertexZ(float vertexZ) { m_vertexZ = vertexZ; }

float CCNode::getRotation() const { return m_rotation; }
// This and the other transform setters call setTransformDirty, so both the forward and the inverse
// cache are rebuilt on their next use.
void CCNode::setRotation(float rotation)
{
    m_rotation = rotation;
    setTransformDirty();
}

float CCNode::getScaleX() const { return m_scaleX; }
void CCNode::setScaleX(float scaleX)
{
    m_scaleX = scaleX;
    setTransformDirty();
}

float CCNode::getScaleY() const { return m_scaleY; }
void CCNode::setScaleY(float scaleY)
{
    m_scaleY = scaleY;
    setTransformDirty();
}

void CCNode::setScale(float scale)
{
    m_scaleX = scale;
    m_scaleY = scale;
    setTransformDirty();
}

const CCPoint& CCNode::getPosition() const { return m_position; }
void CCNode::setPosition(const CCPoint& position)
{
    m_position = position;
    setTransformDirty();
}

float CCNode::getPositionX() const { return m_position.x; }
float CCNode::getPositionY() const { return m_position.y; }
void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }
// This goes through the virtual setPosition, so an override of that also sees changes to y alone.
void CCNode::setPositionY(float y) { setPosition(CCPoint(m_position.x, y)); }

float CCNode::getSkewX() const { return m_skewX; }
void CCNode::setSkewX(float skewX)
{
    m_skewX = skewX;
    setTransformDirty();
}

float CCNode::getSkewY() const { return m_skewY; }
void CCNode::setSkewY(float skewY)
{
    m_skewY = skewY;
    setTransformDirty();
}

CCArray* CCNode::getChildren() const { return m_children; }

// The node owns the single reference created here, and the destructor releases it. Once a camera
// exists, transform applies it on every draw.
CCCamera* CCNode::getCamera()
{
    if (!m_camera) {
        m_camera = new CCCamera();
    }
    return m_camera;
}

CCGridBase* CCNode::getGrid() const { return m_grid; }
void CCNode::setGrid(CCGridBase* grid) { setRetained(m_grid, grid); }
// A grid that is set but inactive is ignored by both visit and transform.
bool CCNode::hasActiveGrid() const { return m_grid && m_grid->isActive(); }

bool CCNode::isVisible() const { return m_visible; }
void CCNode::setVisible(bool visible) { m_visible = visible; }

const CCPoint& CCNode::getAnchorPoint() const { return m_anchorPoint; }
// Example: content 100x50 with anchor (0.5, 0.5) gives an anchor in points of (50, 25). An
// unchanged anchor returns early and leaves the cached transform valid.
void CCNode::setAnchorPoint(const CCPoint& anchorPoint)
{
    if (anchorPoint.equals(m_anchorPoint)) {
        return;
    }
    m_anchorPoint = anchorPoint;
    m_anchorPointInPoints
        = CCPoint(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
    setTransformDirty();
}

const CCPoint& CCNode::getAnchorPointInPoints() const { return m_anchorPointInPoints; }

const CCSize& CCNode::getContentSize() const { return m_contentSize; }
// The anchor in points is recomputed here too, so it stays in step whichever of the two setters
// runs last.
void CCNode::setContentSize(const CCSize& contentSize)
{
    if (contentSize.equals(m_contentSize)) {
        return;
    }
    m_contentSize = contentSize;
    m_anchorPointInPoints
        = CCPoint(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
    setTransformDirty();
}

bool CCNode::isRunning() const { return m_running; }

CCNode* CCNode::getParent() const { return m_parent; }
// The pointer is stored raw; addChild, detachChild and the destructor keep it in step with the
// parent's children array.
void CCNode::setParent(CCNode* parent) { m_parent = parent; }

bool CCNode::getIsRelativeAnchorPoint() const { return m_isRelativeAnchorPoint; }
void CCNode::setIsRelativeAnchorPoint(bool relative)
{
    m_isRelativeAnchorPoint = relative;
    setTransformDirty();
}

int CCNode::getTag() const { return m_tag; }
void CCNode::setTag(int tag) { m_tag = tag; }
void* CCNode::getUserData() const { return m_userData; }
void CCNode::setUserData(void* userData) { m_userData = userData; }

CCObject* CCNode::getUserObject() const { return m_userObject; }
void CCNode::setUserObject(CCObject* userObject) { setRetained(m_userObject, userObject); }

CCGLProgram* CCNode::getShaderProgram() const { return m_shaderProgram; }
void CCNode::setShaderProgram(CCGLProgram* program) { setRetained(m_shaderProgram, program); }

int CCNode::getOrderOfArrival() const { return m_orderOfArrival; }
void CCNode::setOrderOfArrival(int orderOfArrival) { m_orderOfArrival = orderOfArrival; }
unsigned CCNode::getGLServerState() const { return m_glServerState; }
void CCNode::setGLServerState(unsigned state) { m_glServerState = state; }

CCActionManager* CCNode::getActionManager() const { return m_actionManager; }
// The node's actions are removed from the old manager, not moved, so any action still running is
// lost when managers are swapped.
void CCNode::setActionManager(CCActionManager* actionManager)
{
    if (actionManager == m_actionManager) {
        return;
    }
    if (m_actionManager) {
        m_actionManager->removeAllActionsFromTarget(this);
        m_actionManager->release();
    }
    if (actionManager) {
        actionManager->retain();
    }
    m_actionManager = actionManager;
}
CCScheduler* CCNode::getScheduler() const { return m_scheduler; }
// The timers on the old scheduler are dropped, not moved, so they must be scheduled again on the
// new one.
void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler == m_scheduler) {
        return;
    }
    if (m_scheduler) {
        m_scheduler->unscheduleAllSelectorsForTarget(this);
        m_scheduler->release();
    }
    if (scheduler) {
        scheduler->retain();
    }
    m_scheduler = scheduler;
}

// This resumes the timers and actions that were added paused while the node was off stage.
// m_running is set last, so during the children's onEnter this node still reports that it is not
// running.
void CCNode::onEnter()
{
    forEachChild(m_children, [](CCNode* child) { child->onEnter(); });
    if (m_scheduler) {
        m_scheduler->resumeTarget(this);
    }
    if (m_actionManager) {
        m_actionManager->resumeTarget(this);
    }
    m_running = true;
}

void CCNode::onEnterTransitionDidFinish()
{
    forEachChild(m_children, [](CCNode* child) { child->onEnterTransitionDidFinish(); });
}

// m_running is already false while the children exit, so a child added to this node from inside an
// exit callback is added paused and is not entered.
void CCNode::onExit()
{
    if (m_scheduler) {
        m_scheduler->pauseTarget(this);
    }
    if (m_actionManager) {
        m_actionManager->pauseTarget(this);
    }
    m_running = false;
    forEachChild(m_children, [](CCNode* child) { child->onExit(); });
}

void CCNode::onExitTransitionDidStart()
{
    forEachChild(m_children, [](CCNode* child) { child->onExitTransitionDidStart(); });
}

void CCNode::addChild(CCNode* child)
{
    if (!CCAssert(child, "null child")) {
        return;
    }
    // The child keeps its own current z order and tag.
    addChild(child, child->m_zOrder, child->m_tag);
}

void CCNode::addChild(CCNode* child, int zOrder)
{
    if (!CCAssert(child, "null child")) {
        return;
    }
    addChild(child, zOrder, child->m_tag);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    if (!CCAssert(child, "null child")) {
        return;
    }
    // A child can have at most one parent and must be removed from the old one first; otherwise
    // the assert fires and nothing is added.
    if (!CCAssert(!child->m_parent, "child has a parent already")) {
        return;
    }
    // The array is created lazily with room for 4. A node without children keeps it null, and
    // every traversal checks for that.
    if (!m_children) {
        m_children = new CCArray(4);
    }
    m_children->addObject(child);
    // Appending may break the z order, and the sort waits until the next visit.
    m_reorderChildDirty = true;
    child->m_zOrder = zOrder;
    child->setTag(tag);
    child->setParent(this);
    // A later stamp puts the newest child last among its siblings of the same z.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // A child added to a running node is entered at once, and its transition is treated as already
    // finished.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The exit calls mirror the enter calls in reverse. cleanup runs after onExit, so it removes for
// good the actions and timers that onExit only paused.
void CCNode::detachChild(CCNode* child, bool cleanup)
{
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
}

// An unknown child, or no children at all, makes this do nothing. The child is detached while it
// is still in the array, and it leaves the array afterwards.
void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (!m_children || !m_children->containsObject(child)) {
        return;
    }
    detachChild(child, cleanup);
    m_children->removeObject(child);
}

// Every child is detached before the array is emptied in one step; the array itself is kept for
// later additions.
void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_children) {
        return;
    }
    forEachChild(m_children, [this, cleanup](CCNode* child) { detachChild(child, cleanup); });
    m_children->removeAllObjects();
}

// The child must already belong to this node. Its fresh stamp puts it after every sibling that
// already has the new z, e.g. the third place when two such siblings exist.
void CCNode::reorderChild(CCNode* child, int zOrder)
{
    if (!CCAssert(child, "null child")) {
        return;
    }
    m_reorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->m_zOrder = zOrder;
}

void CCNode::sortAllChildren()
{
    if (!m_reorderChildDirty) {
        return;
    }
    // Insertion sort: the children are nearly always sorted already, and
    // siblings that compare equal keep their places.
    CCObject** items = m_children->data->elements;
    const unsigned count = m_children->count();
    // Example: children at z 0, -1, 2, -1 with arrivals 1 to 4 end up as -1 (arrival 2), -1
    // (arrival 4), 0, 2. Pointers move directly in the element storage, with no retain or release
    // calls.
    for (unsigned i = 1; i < count; ++i) {
        CCObject* moving = items[i];
        unsigned j = i;
        while (j > 0 && ordersBefore(static_cast<CCNode*>(moving), static_cast<CCNode*>(items[j - 1]))) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = moving;
    }
    m_reorderChildDirty = false;
}

// The node's own actions and timers go first, then each child repeats this for its own subtree.
void CCNode::cleanup()
{
    if (m_actionManager) {
        m_actionManager->removeAllActionsFromTarget(this);
    }
    if (m_scheduler) {
        m_scheduler->unscheduleAllSelectorsForTarget(this);
    }
    forEachChild(m_children, [](CCNode* child) { child->cleanup(); });
}

CCNode* CCNode::getChildByTag(int tag) const
{
    // -1 is "no tag": asking for it would pick an arbitrary untagged child.
    if (!CCAssert(tag != -1, "tag -1 is no tag") || !m_children) {
        return nullptr;
    }
    // The first match in array order wins, so after a sort the lowest z wins among children that
    // share a tag.
    for (unsigned i = 0; i < m_children->count(); ++i) {
        CCNode* child = childAt(m_children, i);
        if (!child) {
            break;
        }
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    if (!CCAssert(tag != -1, "tag -1 is no tag")) {
        return;
    }
    // Only the first child with this tag is removed; other children that share the tag stay.
    CCNode* child = getChildByTag(tag);
    if (child) {
        removeChild(child, cleanup);
    }
}

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    // A node without a parent is left as it is.
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

void CCNode::draw() { }

namespace {

    // How deep visits are nested: when the outermost one ends, what it queued
    // reaches GL, so that a visit has drawn everything when it returns.
    int g_visitDepth = 0;

    // This is a scope guard: the depth falls when visit's scope ends, so the outermost visit
    // always flushes before it returns.
    struct VisitDepth {
        VisitDepth() { ++g_visitDepth; }
        ~VisitDepth()
        {
            if (--g_visitDepth == 0) {
                ccQuadQueueFlush();
            }
        }
        VisitDepth(const VisitDepth&) = delete;
        VisitDepth& operator=(const VisitDepth&) = delete;
    };

} // namespace

void CCNode::visit()
{
    // A hidden node skips its whole subtree, and it returns before the depth guard exists, so it
    // triggers no flush.
    if (!m_visible) {
        return;
    }
    const VisitDepth depth;
    // The push here and the pop at the end confine this node's transform to its own subtree.
    matrixStackPush();
    // The grid that starts grabbing is the one that ends it, even when the
    // subtree drops or switches the node's grid while it draws.
    CCGridBase* grid = hasActiveGrid() ? m_grid : nullptr;
    if (grid) {
        grid->retain();
        grid->beforeDraw();
    }
    transform();
    if (m_children && m_children->count() > 0) {
        // Sorting happens lazily at this point, only when something changed since the last sort.
        sortAllChildren();
        unsigned i = 0;
        for (; i < m_children->count(); ++i) {
            CCNode* child = childAt(m_children, i);
            // After the sort, the children with negative z form a prefix. The first child with z
            // >= 0 ends it, and the second loop carries on from the same index.
            if (!child || child->m_zOrder >= 0) {
                break;
            }
            child->visit();
        }
        draw();
        // The count is read again on each pass.
        for (; i < m_children->count(); ++i) {
            CCNode* child = childAt(m_children, i);
            if (child) {
                child->visit();
            }
        }
    } else {
        draw();
    }
    m_orderOfArrival = 0;
    // afterDraw is given the same grid that beforeDraw ran on, and the retain taken above keeps
    // that grid alive even if the subtree replaced m_grid.
    if (grid) {
        grid->afterDraw(this);
        grid->release();
    }
    matrixStackPop();
}

// The cached affine transform is widened to a 4x4 matrix. The vertex z goes into the z translation
// slot (element 14 in column-major order), and the result is multiplied onto the current matrix.
void CCNode::transform()
{
    const CCAffineTransform t = nodeToParentTransform();
    Matrix4 m;
    CGAffineToGL(&t, m.mat);
    m.mat[14] = m_vertexZ;
    matrixStackMultiply(&m);

    // Under an active grid the grid applies the camera after its own draw.
    if (m_camera && !hasActiveGrid()) {
        // The camera looks at the node's anchor, not its corner.
        const float ax = m_anchorPointInPoints.x;
        const float ay = m_anchorPointInPoints.y;
        const bool anchored = !m_anchorPointInPoints.equals(CCPointZero);
        // When the anchor is the origin, both translations are skipped.
        if (anchored) {
            matrixStackTranslate(ax, ay, 0.0f);
        }
        m_camera->locate();
        if (anchored) {
            matrixStackTranslate(-ax, -ay, 0.0f);
        }
    }
}

// The recursion reaches the root first, so each ancestor's transform is multiplied in before its
// child's. The node's own transform is not applied.
void CCNode::transformAncestors()
{
    if (m_parent) {
        m_parent->transformAncestors();
        m_parent->transform();
    }
}

void CCNode::setTransformDirty()
{
    m_transformDirty = true;
    m_inverseDirty = true;
}

// Example: position (100, 100), anchor in points (50, 25), scale 2, no rotation or skew. Then x =
// 100 - 2*50 = 0 and y = 100 - 2*25 = 50, so the anchor maps to (2*50 + 0, 2*25 + 50) = (100,
// 100): the anchor lands on the position.
CCAffineTransform CCNode::nodeToParentTransform()
{
    if (!m_transformDirty) {
        return m_cachedTransform;
    }
    float x = m_position.x;
    float y = m_position.y;
    // With scale 1 this puts the content's lower-left corner on the position, while rotation and
    // scaling still pivot about the anchor.
    if (!m_isRelativeAnchorPoint) {
        x += m_anchorPointInPoints.x;
        y += m_anchorPointInPoints.y;
    }

    float cr = 1.0f;
    float sr = 0.0f;
    // A zero rotation skips the trigonometry and leaves the identity values.
    if (m_rotation != 0.0f) {
        // The angle is negated so that a positive rotation turns clockwise.
        const float radians = -m_rotation * kDegreesToRadians;
        cr = std::cos(radians);
        sr = std::sin(radians);
    }

    const bool needsSkew = m_skewX != 0.0f || m_skewY != 0.0f;
    const float ax = m_anchorPointInPoints.x;
    const float ay = m_anchorPointInPoints.y;
    const bool anchored = !m_anchorPointInPoints.equals(CCPointZero);

    // Without skew the anchor offset folds into the translation directly.
    if (!needsSkew && anchored) {
        x += cr * m_scaleX * -ax + -sr * m_scaleY * -ay;
        y += sr * m_scaleX * -ax + cr * m_scaleY * -ay;
    }

    CCAffineTransform t
        = CCAffineTransformMake(cr * m_scaleX, sr * m_scaleX, -sr * m_scaleY, cr * m_scaleY, x, y);

    // With skew, the anchor offset has to go through the combined skew-rotate-scale matrix, so it
    // is added after the concatenation instead of being folded in earlier.
    if (needsSkew) {
        const CCAffineTransform skew = CCAffineTransformMake(1.0f, std::tan(m_skewY * kDegreesToRadians),
            std::tan(m_skewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
        t = CCAffineTransformConcat(skew, t);
        if (anchored) {
            t.tx += -ax * t.a - ay * t.c;
            t.ty += -ax * t.b - ay * t.d;
        }
    }

    m_cachedTransform = t;
    m_transformDirty = false;
    return m_cachedTransform;
}

// The inverse has its own flag, because the forward transform can be rebuilt without anyone asking
// for the inverse.
CCAffineTransform CCNode::parentToNodeTransform()
{
    if (m_inverseDirty) {
        m_cachedInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_inverseDirty = false;
    }
    return m_cachedInverse;
}

// The transforms are chained upward from the node to the root, and each ancestor uses its own
// cache.
CCAffineTransform CCNode::nodeToWorldTransform()
{
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        t = CCAffineTransformConcat(t, ancestor->nodeToParentTransform());
    }
    return t;
}

// This is not cached: the whole chain is rebuilt and inverted on every call.
CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

// Without an action manager, the action is returned without ever being run.
CCAction* CCNode::runAction(CCAction* action)
{
    if (!CCAssert(action, "null action")) {
        return nullptr;
    }
    if (m_actionManager) {
        m_actionManager->addAction(action, this, !m_running);
    }
    return action;
}

void CCNode::stopAction(CCAction* action)
{
    if (m_actionManager) {
        m_actionManager->removeAction(action);
    }
}

void CCNode::stopAllActions()
{
    if (m_actionManager) {
        m_actionManager->removeAllActionsFromTarget(this);
    }
}

unsigned int CCNode::numberOfRunningActions()
{
    return m_actionManager ? m_actionManager->numberOfRunningActionsInTarget(this) : 0;
}

// Without a scheduler, nothing is scheduled.
void CCNode::scheduleUpdateWithPriority(int priority)
{
    if (m_scheduler) {
        m_scheduler->scheduleUpdateForTarget(this, priority, !m_running);
    }
}

void CCNode::unscheduleUpdate()
{
    if (m_scheduler) {
        m_scheduler->unscheduleUpdateForTarget(this);
    }
}

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay)
{
    if (!CCAssert(selector, "null selector")) {
        return;
    }
    // A negative interval is reported and passed on unchanged.
    CCAssert(interval >= 0, "negative interval");
    if (m_scheduler) {
        m_scheduler->scheduleSelector(selector, this, interval, !m_running, repeat, delay);
    }
}

// A null selector is ignored silently here, whereas schedule asserts on it.
void CCNode::unschedule(SEL_SCHEDULE selector)
{
    if (selector && m_scheduler) {
        m_scheduler->unscheduleSelector(selector, this);
    }
}

// The box covers only the content-size rectangle under this node's own transform, in parent space;
// children and ancestors are left out.
CCRect CCNode::boundingBox()
{
    const CCRect rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint)
{
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint)
{
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

// The director turns the view point into GL coordinates before the world-to-node inverse is
// applied.
CCPoint CCNode::convertTouchToNodeSpace(const CCTouch* touch)
{
    const CCPoint glPoint = CCDirector::sharedDirector()->convertToGL(touch->getViewPoint());
    return convertToNodeSpace(glPoint);
}

} // namespace engine2d
