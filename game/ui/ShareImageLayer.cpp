#include "game/ui/ShareImageLayer.h"

#include <utility>

#include "engine2d/CCDirector.h"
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

bool networkAvailable()
{
    if (OnlinePort::shared().isNetworkAvailable()) {
        return true;
    }
    report("share: no network; nothing is shared");
    return false;
}

} // namespace

CCObject* ShareImageLayer::create() { return new ShareImageLayer(); }

void ShareImageLayer::registerClasses()
{
    CClassFactory::getInstance()->registerClass("ShareImageLayer", &ShareImageLayer::create);
}

ShareImageLayer* ShareImageLayer::createFromLayout()
{
    registerClasses();
    CCNode* root = CCBReader::sharedReader()->nodeGraphFromFile(kLayoutFile);
    auto* panel = dynamic_cast<ShareImageLayer*>(root);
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
    if (auto* panel = dynamic_cast<ShareImageLayer*>(owner)) {
        panel->m_members[Which] = node;
    }
}

void ShareImageLayer::registerMemberSetters()
{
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
    textures->removeTextureForKey(path.c_str());
    CCTexture2D* texture = textures->addImage(path.c_str());
    if (!texture) {
        report("the snapshot %s cannot be read; the preview stays empty", path.c_str());
        preview->setVisible(false);
        return;
    }
    const CCSize size = texture->getContentSize();
    preview->setTexture(texture);
    preview->setTextureRect(CCRect(0, 0, size.width, size.height));
    preview->setScaleX(kPreviewScaleX);
    preview->setScaleY(kPreviewScaleY);
}

bool ShareImageLayer::ccTouchBegan(CCTouch*, void*) { return true; }

void ShareImageLayer::onExit()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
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

void ShareImageLayer::close()
{
    // Taken off its parent the panel may go: it lives to the end.
    retain();
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->removeDelegate(this);
    }
    removeAllChildrenWithCleanup(true);
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    removeFromParentAndCleanup(true);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(resolvedName(kFrames).c_str());
    release();
}
