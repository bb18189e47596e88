/*
 * Draws a node's subtree with the scissor test limited to a world rectangle, and works out that
 * rectangle. visitClipped and visitWithinBounds differ only in where the two corners come from.
 * Both hand the corners to visitBetween, which flushes queued quads before and after the visit, so
 * only that visit's drawing is cut.
 */
#include "engine2d/misc_nodes/ClippedVisit.h"

#include <algorithm>

#include <GLES2/gl2.h>

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/shaders/ccQuadQueue.h"

namespace engine2d {

namespace {

// `low` and `high` are opposite corners in world space; the scissor box is in
// the window's.
void visitBetween(const CCPoint& low, const CCPoint& high, const std::function<void()>& visit)
{
    const float x = std::min(low.x, high.x);
    const float y = std::min(low.y, high.y);
    // Quads queued before the scissor is turned on are drawn now, so earlier drawing is not cut by
    // this box.
    ccQuadQueueFlush();
    glEnable(GL_SCISSOR_TEST);
    CCEGLView::sharedOpenGLView()->setScissorInPoints(
        x, y, std::max(low.x, high.x) - x, std::max(low.y, high.y) - y);
    visit();
    // The subtree's quads are drawn while the scissor is still on; disabling it first would draw
    // them uncut.
    ccQuadQueueFlush();
    glDisable(GL_SCISSOR_TEST);
}

} // namespace

CCRect clippedWorldRect(CCNode& node, CCRect& clipRect)
{
    // The filled-in rectangle is written back through the reference, so the caller's rectangle
    // holds the node's position and size afterwards.
    if (clipRect.size.width == 0 || clipRect.size.height == 0) {
        clipRect = CCRect(node.getPosition().x, node.getPosition().y, node.getContentSize().width,
            node.getContentSize().height);
    }
    CCPoint low = clipRect.origin;
    CCPoint high(clipRect.origin.x + clipRect.size.width, clipRect.origin.y + clipRect.size.height);
    // Without a parent the rectangle is taken as already in world space. Example: an unscaled
    // parent at world (5, 5) turns (10, 20)-(110, 70) into (15, 25)-(115, 75).
    if (CCNode* parent = node.getParent()) {
        low = parent->convertToWorldSpace(low);
        high = parent->convertToWorldSpace(high);
    }
    // Min and max keep the size positive when the parent's transform flips an axis.
    const float x = std::min(low.x, high.x), y = std::min(low.y, high.y);
    return CCRect(x, y, std::max(low.x, high.x) - x, std::max(low.y, high.y) - y);
}

void visitClipped(CCNode& node, CCRect& clipRect, const std::function<void()>& visit)
{
    if (!node.isVisible()) {
        return;
    }
    const CCRect box = clippedWorldRect(node, clipRect);
    visitBetween(box.origin, CCPoint(box.origin.x + box.size.width, box.origin.y + box.size.height), visit);
}

void visitWithinBounds(CCNode& node, const std::function<void()>& visit)
{
    if (!node.isVisible()) {
        return;
    }
    const CCSize& size = node.getContentSize();
    visitBetween(node.convertToWorldSpace(CCPointZero), node.convertToWorldSpace(CCPoint(size.width, size.height)),
        visit);
}

} // namespace engine2d
