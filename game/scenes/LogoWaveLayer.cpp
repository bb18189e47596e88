/*
 * Builds the title layer of the main menu and keeps a retained, empty inner layer until its owner
 * places it elsewhere with addInnerLayerTo; the destructor drops that hold.
 */
#include "game/scenes/LogoWaveLayer.h"

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "framework/PlaySessionServices.h"

using namespace engine2d;

LogoWaveLayer::~LogoWaveLayer()
{
    if (m_innerLayer) {
        m_innerLayer->release();
    }
}

LogoWaveLayer* LogoWaveLayer::create()
{
    auto* layer = new LogoWaveLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LogoWaveLayer::init()
{
    if (!CCLayer::init()) {
        return false;
    }
    const std::string title = PlaySessionServices::shared().resolveResourceName("main_ui_title.png");
    if (CCSprite* sprite = CCSprite::spriteWithFile(title.c_str())) {
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // Fixed positions: one for pads and one for every other device.
        sprite->setPosition(isPad() ? CCPoint(512, 556) : CCPoint(240, 235));
        addChild(sprite);
    }
    if (CCLayer* inner = CCLayer::create()) {
        inner->setAnchorPoint(CCPoint(0, 0));
        inner->setPosition(CCPoint(0, 0));
        // create gives an autoreleased layer; retaining it here keeps it alive until it is added.
        setInnerLayer(inner);
    }
    return true;
}

void LogoWaveLayer::setInnerLayer(CCLayer* layer) { setRetained(m_innerLayer, layer); }

void LogoWaveLayer::addInnerLayerTo(CCNode* node)
{
    // Nothing happens without a target node or an inner layer.
    if (node && m_innerLayer) {
        node->addChild(m_innerLayer, kInnerLayerZ, kInnerLayerTag);
    }
}
