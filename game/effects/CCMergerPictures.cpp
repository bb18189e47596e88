/*
 * Builds composite sprites from repeated pictures. mergeItems hands each item to a temporary
 * CCMergerPictures, whose addToSprite places copies left to right in its inner merger while a
 * cursor tracks the row's total width and its tallest height. The inner merger is then wrapped in
 * a fresh merger of that size. createBox calls mergeItems once per row and stacks the rows upward
 * inside a panel.
 */
#include "game/effects/CCMergerPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/cocoa/CCArray.h"
#include "game/effects/ScreenPictures.h"

using namespace engine2d;

CCSpriteAndNum* CCSpriteAndNum::create(
    const char* name, float rotation, int count, float scaleX, float scaleY, bool fromFrame)
{
    auto* item = new CCSpriteAndNum();
    item->name = name;
    item->rotation = rotation;
    item->count = count;
    item->scaleX = scaleX;
    item->scaleY = scaleY;
    item->fromFrame = fromFrame;
    item->autorelease();
    return item;
}

CCSpriteAndNum* CCSpriteAndNum::create(const char* name, float rotation, int count, bool fromFrame)
{
    return create(name, rotation, count, 1, 1, fromFrame);
}

CCSpriteMerger* CCSpriteMerger::create()
{
    auto* merger = new CCSpriteMerger();
    // On a failed init the object is released rather than autoreleased, so it goes at once and the
    // caller gets null.
    if (!merger->init()) {
        merger->release();
        return nullptr;
    }
    merger->autorelease();
    return merger;
}

void CCSpriteMerger::setOpacity(GLubyte opacity)
{
    CCSprite::setOpacity(opacity);
    CCArray* children = getChildren();
    // A child holder is itself a CCSpriteMerger, so its own setOpacity passes the value on, and
    // the value reaches the pictures nested inside holders.
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (auto* tinted = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
            tinted->setOpacity(opacity);
        }
    }
}

CCMergerPictures::CCMergerPictures()
    : m_inner(CCSpriteMerger::create())
{
    if (m_inner) {
        m_inner->retain();
    }
}

CCMergerPictures::~CCMergerPictures()
{
    if (m_inner) {
        m_inner->release();
    }
}

CCSpriteMerger* CCMergerPictures::mergeSprites(CCSpriteAndNum* item, ...)
{
    std::vector<CCSpriteAndNum*> items;
    va_list rest;
    va_start(rest, item);
    // Reading stops at the first null argument, so the list must end with one; items after a null
    // are never read.
    for (CCSpriteAndNum* next = item; next; next = va_arg(rest, CCSpriteAndNum*)) {
        items.push_back(next);
    }
    va_end(rest);
    return mergeItems(items);
}

CCSpriteMerger* CCMergerPictures::mergeItems(const std::vector<CCSpriteAndNum*>& items)
{
    // The builder is made with a plain new and released below. That release gives up its hold on
    // m_inner, which stays alive as a child of merged.
    auto* builder = new CCMergerPictures();
    for (CCSpriteAndNum* each : items) {
        builder->addToSprite(*each);
    }
    CCSpriteMerger* merged = CCSpriteMerger::create();
    if (merged && builder->m_inner) {
        // The cursor gives the row's size: the holders' widths summed, and the tallest holder's
        // height.
        merged->setContentSize(CCSize(builder->m_cursorX, builder->m_cursorY));
        builder->m_inner->setAnchorPoint(CCPoint(0, 0));
        merged->addChild(builder->m_inner);
    }
    builder->release();
    return merged;
}

void CCMergerPictures::addToSprite(const CCSpriteAndNum& item)
{
    // Each copy gets its own sprite and holder; a count of 0 or less places nothing.
    for (int i = 0; i < item.count && m_inner; ++i) {
        CCSprite* sprite = screenPicture(item.name, item.fromFrame, "addToSprite");
        if (!sprite) {
            continue;
        }
        sprite->setScaleX(item.scaleX);
        sprite->setScaleY(item.scaleY);
        sprite->setRotation(item.rotation);
        const CCSize size = sprite->getContentSize();
        CCSpriteMerger* holder = CCSpriteMerger::create();
        if (!holder) {
            continue;
        }
        // The size uses the scale with its sign dropped, so a copy mirrored with a scale of -1
        // still takes positive room and flips in place about its centre. Rotation is not counted,
        // so a turned picture keeps the room of its unturned size.
        holder->setContentSize(
            CCSize(size.width * std::fabs(item.scaleX), size.height * std::fabs(item.scaleY)));
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        sprite->setPosition(CCPoint(holder->getContentSize().width / 2, holder->getContentSize().height / 2));
        holder->addChild(sprite);
        holder->setAnchorPoint(CCPoint(0, 0));
        // The offsets move only this copy; the cursor advances by the holder's width alone.
        holder->setPosition(CCPoint(m_cursorX + item.offsetX, item.offsetY));
        m_inner->addChild(holder);
        m_cursorX += holder->getContentSize().width;
        m_cursorY = std::max(m_cursorY, holder->getContentSize().height);
    }
}

CCSpriteMerger* CCMergerPictures::createBox(
    const char* corner, const char* edge, const char* centre, int columns, int rows, bool fromFrames)
{
    // Negative counts become 0, so a 0 x 0 panel is just its four corners.
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    CCSpriteMerger* container = CCSpriteMerger::create();
    CCSpriteMerger* panel = CCSpriteMerger::create();
    if (!container || !panel) {
        return panel;
    }
    float height = 0;
    float width = 0;
    auto stack = [&](CCSpriteMerger* row) {
        if (!row) {
            return;
        }
        row->setAnchorPoint(CCPoint(0, 0));
        row->setPosition(CCPoint(0, height));
        container->addChild(row);
        height += row->getContentSize().height;
    };
    // The bottom row is flipped upside down by a y scale of -1, and its right corner is also
    // flipped sideways. With a 10 x 10 corner and edge, columns 3 and rows 2, each row is 50 wide
    // and the panel is 50 x 40.
    CCSpriteMerger* bottom = mergeItems({ CCSpriteAndNum::create(corner, 0, 1, 1, -1, fromFrames),
        CCSpriteAndNum::create(edge, 0, columns, 1, -1, fromFrames),
        CCSpriteAndNum::create(corner, 0, 1, -1, -1, fromFrames) });
    width = bottom ? bottom->getContentSize().width : 0;
    stack(bottom);
    for (int i = 0; i < rows; ++i) {
        stack(mergeItems({ CCSpriteAndNum::create(edge, -90, 1, fromFrames),
            CCSpriteAndNum::create(centre, 0, columns, fromFrames),
            CCSpriteAndNum::create(edge, 90, 1, fromFrames) }));
    }
    stack(mergeItems({ CCSpriteAndNum::create(corner, 0, 1, fromFrames),
        CCSpriteAndNum::create(edge, 0, columns, fromFrames),
        CCSpriteAndNum::create(corner, 0, 1, -1, 1, fromFrames) }));
    container->setAnchorPoint(CCPoint(0, 0));
    container->setPosition(CCPoint(0, 0));
    panel->setContentSize(CCSize(width, height));
    panel->addChild(container);
    return panel;
}
