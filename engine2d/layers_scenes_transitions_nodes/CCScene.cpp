/*
 * Builds the root node of a screen: a window-sized node placed by its lower-left corner and
 * transformed about its centre.
 */
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"

#include "engine2d/CCDirector.h"

namespace engine2d {

CCScene::CCScene()
{
    m_isRelativeAnchorPoint = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene* CCScene::create()
{
    CCScene* scene = new CCScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool CCScene::init()
{
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

} // namespace engine2d
