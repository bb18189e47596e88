/*
 * Runs a share panel that the layout reader builds from kLayoutFile. The layout's named nodes
 * reach m_members through setters that map "set" plus a member name to a slot. Once the panel is
 * loaded it shows the newest snapshot in its preview; placeOnScreen then scales it down to fit and
 * centres what it draws on the visible rectangle. Buttons are dispatched by tag: each share action
 * needs the network, and close takes the panel down and frees its textures and frames.
 */
#include "game/ui/ShareImageLayer.h"

#include <algorithm>
#include <utility>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/extern/CCBReader/CCBReader.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ports/OnlinePort.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/ui/PanelActions.h"
#include "game/ui/ShellBridges.h"

using namespace engine2d;

namespace {

// The panel's middle as a share of the visible height.
constexpr float kPhoneHeightShare = 0.495f;
// The panel's middle sits higher on a tablet than on a phone.
constexpr float kTabletHeightShare = 0.572f;

// The smallest rectangle holding both; one of no area (a sprite of no
// size, or shrunk to nothing) counts for nothing.
CCRect unite(const CCRect& a, const CCRect& b)
{
    // A default-constructed rectangle has no area, so it works as the empty start of a union. For
    // example, (0,0,10,10) united with (5,5,10,10) gives (0,0,15,15).
    if (b.size.width <= 0 || b.size.height <= 0) {
        return a;
    }
    if (a.size.width <= 0 || a.size.height <= 0) {
        return b;
    }
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    return CCRect(left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left,
        std::max(a.getMaxY(), b.getMaxY()) - bottom);
}

// The world rectangle of every visible sprite under the node: the layers
// and menus around them are screen-sized and draw nothing themselves.
CCRect spriteBounds(CCNode* node)
{
    CCRect bounds;
    // An invisible node hides its whole subtree, so none of its sprites count.
    if (!node->isVisible()) {
        return bounds;
    }
    if (auto* sprite = dynamic_cast<CCSprite*>(node)) {
        const CCSize size = sprite->getContentSize();
        // A rotated sprite gives the axis-aligned box around its transformed corners.
        bounds = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), sprite->nodeToWorldTransform());
    }
    if (CCArray* children = node->getChildren()) {
        for (unsigned i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<CCNode*>(children->objectAtIndex(i))) {
                bounds = unite(bounds, spriteBounds(child));
            }
        }
    }
    return bounds;
}

bool networkAvailable()
{
    if (OnlinePort::shared().isNetworkAvailable()) {
        return true;
    }
    report("share: no network; nothing is shared");
    return false;
}

} // namespace

// This is the factory's creator, so the instance is not autoreleased here.
CCObject* ShareImageLayer::create() { return new ShareImageLayer(); }

void ShareImageLayer::registerClasses()
{
    CClassFactory::getInstance()->registerClass("ShareImageLayer", &ShareImageLayer::create);
}

ShareImageLayer* ShareImageLayer::createFromLayout()
{
    // The class is registered on every call, so the reader can build the root as this class.
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(kLayoutFile);
    auto* panel = dynamic_cast<ShareImageLayer*>(root);
    // This is reported only when the root loads but has another type; when the file fails to load,
    // the result is simply null.
    if (root && !panel) {
        report("%s: its root is not a share panel; no panel", kLayoutFile);
    }
    return panel;
}

std::string ShareImageLayer::snapshotPath()
{
    return AppFolders::documents() + "/" + GameSceneUIMgr::kSnapshotFile;
}

template <int Which> void ShareImageLayer::storeMember(CObject* owner, CCNode* node)
{
    // Owners that are not a share panel are ignored.
    if (auto* panel = dynamic_cast<ShareImageLayer*>(owner)) {
        panel->m_members[Which] = node;
    }
}

void ShareImageLayer::registerMemberSetters()
{
    // For each index i, the key "set" + kMemberNames[i] maps to storeMember<i>, so the reader's
    // assignment by that name fills m_members[i]. When two names repeat, the later index wins.
    [this]<int... Which>(std::integer_sequence<int, Which...>) {
        ((m_memberSetters[std::string("set") + kMemberNames[Which]] = &ShareImageLayer::storeMember<Which>),
            ...);
    }(std::make_integer_sequence<int, kMemberCount>());
}

void ShareImageLayer::onNodeLoaded()
{
    // Its owner places the panel by its centre.
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    showSnapshot();
}

CCRect ShareImageLayer::drawnBounds()
{
    const CCRect world = spriteBounds(this);
    CCNode* parent = getParent();
    if (!parent) {
        return world;
    }
    // The bounds are given in the parent's space, the same space as the position that
    // placeOnScreen sets.
    return CCRectApplyAffineTransform(world, parent->worldToNodeTransform());
}

void ShareImageLayer::placeOnScreen(const CCRect& visible, bool tablet)
{
    // Measured where it stands at the origin, first unscaled, then at the
    // scale that fits; a move then takes what it draws where it belongs.
    setScale(1.0f);
    setPosition(CCPointZero);
    const CCRect own = drawnBounds();
    if (own.size.width <= 0 || own.size.height <= 0) {
        return;
    }
    // The panel is never enlarged. For example, a 960 × 640 screen with a 1200 × 500 drawing gives
    // min(1, 0.8, 1.28) = 0.8.
    setScale(std::min({ 1.0f, visible.size.width / own.size.width, visible.size.height / own.size.height }));
    const CCRect drawn = drawnBounds();
    const float halfWidth = drawn.size.width / 2;
    const float halfHeight = drawn.size.height / 2;
    // The clamp keeps the panel's half-size inside each edge; the fitted scale keeps these bounds
    // ordered.
    const float x = std::clamp(visible.origin.x + visible.size.width / 2, visible.getMinX() + halfWidth,
        visible.getMaxX() - halfWidth);
    const float y = std::clamp(
        visible.origin.y + visible.size.height * (tablet ? kTabletHeightShare : kPhoneHeightShare),
        visible.getMinY() + halfHeight, visible.getMaxY() - halfHeight);
    // The measurement was taken at the origin, so this offset moves the drawn centre onto (x, y)
    // even when the drawing does not start at the node's origin.
    setPosition(CCPoint(x - (drawn.origin.x + halfWidth), y - (drawn.origin.y + halfHeight)));
}

void ShareImageLayer::showSnapshot()
{
    auto* preview = dynamic_cast<CCSprite*>(m_members[kPreview]);
    if (!preview) {
        report("%s: the panel has no preview; the snapshot is not shown", kLayoutFile);
        return;
    }
    // The file is new with every snapshot: the texture of the last one goes.
    const std::string path = snapshotPath();
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    // Without the removal, the cache would return the older snapshot's texture for the same path.
    textures->removeTextureForKey(path.c_str());
    CCTexture2D* texture = textures->addImage(path.c_str());
    if (!texture) {
        report("the snapshot %s cannot be read; the preview stays empty", path.c_str());
        // When the file cannot be read, the preview is hidden rather than left with its layout
        // picture.
        preview->setVisible(false);
        return;
    }
    const CCSize size = texture->getContentSize();
    preview->setTexture(texture);
    preview->setTextureRect(CCRect(0, 0, size.width, size.height));
    preview->setScaleX(kPreviewScaleX);
    preview->setScaleY(kPreviewScaleY);
}

// The panel claims every touch it is offered.
bool ShareImageLayer::ccTouchBegan(CCTouch*, void*) { return true; }

void ShareImageLayer::onExit()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The delegate is removed so that the dispatcher does not keep the panel after it leaves
        // the scene.
        dispatcher->removeDelegate(this);
    }
    CObject::onExit();
}

void ShareImageLayer::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    if (!item) {
        return;
    }
    // Tags other than the four handled here do nothing.
    switch (item->getTag()) {
    case kClose:
        close();
        break;
    case kFacebook:
        shareToFacebook();
        break;
    case kTwitter:
        shareToTwitter();
        break;
    case kSinaWeibo:
        shareToWeibo();
        break;
    default:
        break;
    }
}

void ShareImageLayer::shareToFacebook()
{
    if (networkAvailable()) {
        ShellBridges::share(ShellBridges::kFacebook, ShellBridges::facebookText());
    }
}

void ShareImageLayer::shareToTwitter()
{
    if (networkAvailable()) {
        ShellBridges::share(ShellBridges::kTwitter, ShellBridges::twitterText());
    }
}

void ShareImageLayer::shareToWeibo()
{
    if (networkAvailable()) {
        ShellBridges::shareNextWeiboText();
    }
}

void ShareImageLayer::keyBackClicked() { close(); }

void ShareImageLayer::close()
{
    // Taken off its parent the panel may go: it lives to the end.
    retain();
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->removeDelegate(this);
    }
    removeAllChildrenWithCleanup(true);
    // The textures are purged only after the children are gone, so the preview's snapshot texture
    // can be freed too.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    removeFromParentAndCleanup(true);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(resolvedName(kFrames).c_str());
    // This may delete the panel, so nothing may use it after this call.
    release();
}
