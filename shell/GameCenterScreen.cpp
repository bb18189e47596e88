/*
 * Builds a modal Game Center screen over a dimmed layer: a rounded panel holding a coloured header
 * with the title, an optional subtitle and a pill-shaped "Done" button, and below it a clipped
 * list of row stripes built from the Row data. Rows hang down from the top of a list node, and
 * scrolling moves that node inside the clip by the clamped `m_offset`. The touch handlers share
 * `m_touchStart`, `m_offsetAtTouch`, `m_dragging` and `m_pressingDone`: a press either becomes a
 * drag on the list or a press on "Done". Only a press that starts and ends on "Done", or the back
 * key, reaches `done()`, which runs the caller's handler.
 */
#include "shell/GameCenterScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine2d/CCDirector.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "engine2d/misc_nodes/ClippedVisit.h"
#include "engine2d/misc_nodes/RoundedPanel.h"
#include "shell/LocalizedStrings.h"

using namespace engine2d;

namespace {

constexpr ccColor4B kHeaderFill = { 44, 86, 150, 255 };
constexpr ccColor3B kHeaderText = { 255, 255, 255 };
constexpr ccColor3B kSubtitleText = { 196, 216, 244 };
constexpr ccColor4B kDoneFill = { 250, 250, 252, 255 };
constexpr ccColor4B kDoneOutline = { 28, 58, 110, 255 };
constexpr ccColor3B kDoneText = { 36, 72, 132 };
constexpr ccColor4B kRowFill[2] = { { 255, 255, 255, 255 }, { 226, 234, 246, 255 } };
constexpr ccColor3B kRowText = { 30, 36, 52 };
constexpr ccColor3B kValueText = { 40, 92, 170 };
constexpr ccColor3B kDetailText = { 78, 88, 110 };
// A row with a line under its title stands this much taller.
constexpr float kDetailRowGrowth = 1.35f;
constexpr ccColor3B kEmptyText = { 90, 98, 116 };
// Gold, silver and bronze for the first three places, slate for the rest.
constexpr ccColor4B kBadge[4]
    = { { 232, 182, 36, 255 }, { 168, 176, 190, 255 }, { 196, 120, 64, 255 }, { 96, 112, 140, 255 } };
constexpr ccColor4B kBarTrack = { 200, 208, 222, 255 };
constexpr ccColor4B kBarFill = { 64, 176, 96, 255 };
// A press that moves farther than this scrolls instead of tapping.
constexpr float kDragSlop = 8.0f;

// Every size on the screen comes from here, so pad and phone layouts differ only in these values.
struct Metrics {
    float margin;
    float padding;
    float header;
    float row;
    float titleSize;
    float subtitleSize;
    float textSize;
    float detailSize;
    float doneWidth;
    float radius;
};

Metrics metrics()
{
    // The values follow the field order; for example, the phone gets a row of 40 and a header of
    // 46.
    if (isPad()) {
        return { 40, 14, 78, 66, 30, 18, 24, 19, 110, 22 };
    }
    return { 12, 8, 46, 40, 18, 11, 14, 12, 64, 14 };
}

// Returns null when the label cannot be made, so each caller checks it before placing it.
CCLabelTTF* label(const std::string& text, float size, const ccColor3B& colour)
{
    CCLabelTTF* made = CCLabelTTF::labelWithString(text.c_str(), PanelStyle::kFont, size);
    if (made) {
        made->setColor(colour);
    }
    return made;
}

// Keeps its children's drawing inside its own rectangle.
class ClipNode : public CCNode {
public:
    // Autoreleased, so the node lives only as long as a parent holds it.
    static ClipNode* create(const CCSize& size)
    {
        auto* node = new ClipNode();
        node->setContentSize(size);
        node->autorelease();
        return node;
    }

    void visit() override
    {
        // The normal visit runs inside the callback, so the children are drawn through
        // `visitWithinBounds` for this node.
        visitWithinBounds(*this, [this] { CCNode::visit(); });
    }
};

} // namespace

// Two-step construction: a failed init is deleted directly because nothing has autoreleased or
// retained it yet.
GameCenterScreen* GameCenterScreen::create(const std::string& title, const std::string& subtitle,
    const std::vector<Row>& rows, const std::string& emptyText, std::function<void()> onDone)
{
    auto* screen = new GameCenterScreen();
    if (!screen->initScreen(title, subtitle, rows, emptyText, std::move(onDone))) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool GameCenterScreen::initScreen(const std::string& title, const std::string& subtitle,
    const std::vector<Row>& rows, const std::string& emptyText, std::function<void()> onDone)
{
    if (!initWithColor(PanelStyle::kDim)) {
        return false;
    }
    m_onDone = std::move(onDone);
    const Metrics m = metrics();
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    // Capped at 760 on a pad and 440 on a phone; a 480-wide phone screen with a margin of 12 gives
    // min(456, 440) = 440.
    const float width = std::min(screen.width - 2 * m.margin, isPad() ? 760.0f : 440.0f);
    const float height = screen.height - 2 * m.margin;
    // The panel is centred on the window, and every later child is placed in the panel's own
    // points with the origin at its bottom-left.
    m_panel = RoundedPanel::create(width, height, m.radius, PanelStyle::kFill, PanelStyle::kOutline, 2.0f);
    if (!m_panel) {
        return false;
    }
    m_panel->setPosition(CCPoint(screen.width / 2, screen.height / 2));
    addChild(m_panel);

    // The header: a coloured band across the top with the title, the
    // subtitle under it and the "Done" button at the right.
    if (CCSprite* band = RoundedPanel::create(width - 4, m.header, m.radius, kHeaderFill)) {
        // The band is 4 narrower and sits 2 below the top, so it stays inside the panel's 2-wide
        // outline.
        band->setPosition(CCPoint(width / 2, height - 2 - m.header / 2));
        m_panel->addChild(band);
    }
    // With no subtitle the title sits in the band's middle; otherwise it sits 0.38 of the header
    // down and the subtitle sits at 0.78.
    const float titleY = subtitle.empty() ? height - 2 - m.header / 2 : height - 2 - m.header * 0.38f;
    if (CCLabelTTF* titleLabel = label(title, m.titleSize, kHeaderText)) {
        titleLabel->setPosition(CCPoint(width / 2, titleY));
        m_panel->addChild(titleLabel);
    }
    if (CCLabelTTF* subtitleLabel = subtitle.empty() ? nullptr : label(subtitle, m.subtitleSize, kSubtitleText)) {
        subtitleLabel->setPosition(CCPoint(width / 2, height - 2 - m.header * 0.78f));
        m_panel->addChild(subtitleLabel);
    }
    const float doneHeight = m.header * 0.62f;
    // The corner radius is half the height, which turns the button into a pill. It sits one
    // padding in from the panel's right edge.
    m_done = RoundedPanel::create(m.doneWidth, doneHeight, doneHeight / 2, kDoneFill, kDoneOutline, 1.5f);
    if (m_done) {
        m_done->setPosition(CCPoint(width - m.padding - m.doneWidth / 2, height - 2 - m.header / 2));
        m_panel->addChild(m_done);
        if (CCLabelTTF* caption = label(getLocalizedString("Done"), m.textSize, kDoneText)) {
            caption->setPosition(CCPoint(m.doneWidth / 2, doneHeight / 2));
            m_done->addChild(caption);
        }
    }

    // The list under the header, clipped to its frame.
    const bool details
        = std::any_of(rows.begin(), rows.end(), [](const Row& row) { return !row.detail.empty(); });
    m_rowHeight = details ? m.row * kDetailRowGrowth : m.row;
    // The frame runs from the padding up to just under the header, so its height is the panel
    // height less the header, the 2 of outline and two paddings.
    m_listFrame = CCRect(m.padding, m.padding, width - 2 * m.padding, height - m.header - 2 - 2 * m.padding);
    ClipNode* clip = ClipNode::create(m_listFrame.size);
    clip->setPosition(m_listFrame.origin);
    m_panel->addChild(clip);
    m_list = CCNode::create();
    clip->addChild(m_list);
    // A row that cannot be made is left out of `m_rows`, and `rowCount`, `rowCentre` and
    // `maxScrollOffset` count only the rows that were made.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (CCNode* row = makeRow(rows[i], static_cast<int>(i), m_listFrame.size.width)) {
            m_list->addChild(row);
            m_rows.push_back(row);
        }
    }
    // The empty text depends on the input being empty, not on how many rows were made. It goes on
    // the clip, not the list, so scrolling never moves it.
    if (rows.empty()) {
        if (CCLabelTTF* empty = label(emptyText, m.textSize, kEmptyText)) {
            empty->setPosition(CCPoint(m_listFrame.size.width / 2, m_listFrame.size.height / 2));
            clip->addChild(empty);
        }
    }
    // An offset of 0 puts the list's top at the frame's top edge, which shows the first row.
    scrollTo(0.0f);
    // Once touch is enabled, the layer registers through `registerWithTouchDispatcher` below.
    setTouchEnabled(true);
    return true;
}

// Lays a row out from both ends. The badge and icon take room from the left, and the value and bar
// take room from the right. The title then gets what is left between them.
CCNode* GameCenterScreen::makeRow(const Row& row, int index, float width)
{
    const Metrics m = metrics();
    // The stripe is 4 shorter than its slot, which leaves a gap between rows; fills alternate by
    // the parity of the index.
    const float h = m_rowHeight - 4;
    CCSprite* stripe = RoundedPanel::create(width, h, 8, kRowFill[index % 2]);
    if (!stripe) {
        return nullptr;
    }
    stripe->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Row 0's centre is half a row below the list's top, for example -20 with a row height of 40,
    // and each later row sits one row height lower.
    stripe->setPosition(CCPoint(width / 2, -(index + 0.5f) * m_rowHeight));
    // With a detail the title, the bar and the value take the upper line
    // and the detail the whole width of the lower one.
    const float lineY = row.detail.empty() ? h / 2 : h * 0.68f;
    float left = m.padding;
    if (row.rank > 0) {
        const float d = h * 0.8f;
        // Ranks 1 to 3 get their own colour and any rank from 4 up shares the last one, so rank 7
        // uses index min(7, 4) - 1 = 3.
        if (CCSprite* badge = RoundedPanel::create(d, d, d / 2, kBadge[std::min(row.rank, 4) - 1])) {
            badge->setPosition(CCPoint(left + d / 2, h / 2));
            stripe->addChild(badge);
            if (CCLabelTTF* number = label(std::to_string(row.rank), m.textSize, kHeaderText)) {
                number->setPosition(CCPoint(d / 2, d / 2));
                badge->addChild(number);
            }
        }
        left += d + m.padding;
    }
    if (!row.iconFrame.empty()) {
        const float d = h * 0.86f;
        // A frame missing from the cache draws no icon, but its room is still taken below, so
        // titles stay lined up with the rows that have icons.
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(row.iconFrame.c_str())) {
            CCSprite* icon = CCSprite::spriteWithSpriteFrameName(row.iconFrame.c_str());
            const CCSize size = icon->getContentSize();
            // Scales the longer side to `d`; the floor of 1 keeps an empty frame from dividing by
            // zero.
            icon->setScale(d / std::max({ size.width, size.height, 1.0f }));
            icon->setPosition(CCPoint(left + d / 2, h / 2));
            stripe->addChild(icon);
        }
        left += d + m.padding;
    }
    float right = width - m.padding;
    if (CCLabelTTF* value = row.value.empty() ? nullptr : label(row.value, m.textSize, kValueText)) {
        value->setAnchorPoint(CCPoint(1.0f, 0.5f));
        value->setPosition(CCPoint(right, lineY));
        stripe->addChild(value);
        // Percents take a column of their own, so the bars line up.
        const float column = row.progress >= 0.0f ? m.textSize * 3.5f : 0.0f;
        right -= std::max(value->getContentSize().width, column) + m.padding;
    }
    if (row.progress >= 0.0f) {
        // The bar takes the row's right third, left of the percent.
        const float barWidth = width / 3;
        const float barHeight = std::max(6.0f, h * 0.22f);
        if (CCSprite* track = RoundedPanel::create(barWidth, barHeight, barHeight / 2, kBarTrack)) {
            track->setPosition(CCPoint(right - barWidth / 2, lineY));
            stripe->addChild(track);
            const float filled = barWidth * std::clamp(row.progress, 0.0f, 1.0f);
            // Progress under one point of bar leaves the track empty; the fill is placed in the
            // track's own space at `filled / 2`, so it grows from the track's left end.
            if (filled >= 1.0f) {
                if (CCSprite* fill = RoundedPanel::create(filled, barHeight, barHeight / 2, kBarFill)) {
                    fill->setPosition(CCPoint(filled / 2, barHeight / 2));
                    track->addChild(fill);
                }
            }
        }
        right -= barWidth + m.padding;
    }
    // A long text is shrunk to the room it has rather than run under the
    // score or off the row.
    auto addText = [&](const std::string& text, float size, const ccColor3B& colour, float y, float room) {
        if (CCLabelTTF* made = label(text, size, colour)) {
            made->setAnchorPoint(CCPoint(0.0f, 0.5f));
            made->setPosition(CCPoint(left, y));
            // The floor of 1 keeps the scale positive when the parts on the right leave no room at
            // all.
            room = std::max(room, 1.0f);
            if (made->getContentSize().width > room) {
                made->setScaleX(room / made->getContentSize().width);
            }
            stripe->addChild(made);
        }
    };
    addText(row.title, m.textSize, kRowText, lineY, right - left);
    if (!row.detail.empty()) {
        // The detail line lies below the value and the bar, so it may run to the right padding.
        addText(row.detail, m.detailSize, kDetailText, h * 0.27f, width - m.padding - left);
    }
    return stripe;
}

float GameCenterScreen::maxScrollOffset() const
{
    // The list's full height less the visible height: 10 rows of 40 in a 300-high frame give 100,
    // and a list shorter than the frame gives 0.
    return std::max(0.0f, static_cast<float>(m_rows.size()) * m_rowHeight - m_listFrame.size.height);
}

void GameCenterScreen::scrollTo(float offset)
{
    // Clamping here keeps the list from being dragged past its first or last row.
    m_offset = std::clamp(offset, 0.0f, maxScrollOffset());
    // Rows hang down from the list's top edge.
    m_list->setPosition(CCPoint(0.0f, m_listFrame.size.height + m_offset));
}

CCPoint GameCenterScreen::doneCentre() const
{
    // Returns (-1, -1) when the button was not made, and `rowCentre` does the same for an index
    // out of range.
    if (!m_done) {
        return CCPoint(-1, -1);
    }
    return m_panel->convertToWorldSpace(m_done->getPosition());
}

CCPoint GameCenterScreen::rowCentre(int index) const
{
    if (index < 0 || index >= rowCount()) {
        return CCPoint(-1, -1);
    }
    // The stripe's anchor is its middle, so its position is the row's centre.
    return m_list->convertToWorldSpace(m_rows[static_cast<size_t>(index)]->getPosition());
}

bool GameCenterScreen::onDone(const CCPoint& panelPoint) const
{
    if (!m_done) {
        return false;
    }
    const CCSize size = m_done->getContentSize();
    const CCPoint centre = m_done->getPosition();
    // The rectangle is built around the button's centre in panel points, so callers must pass a
    // point already converted to the panel's space.
    return CCRect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height)
        .containsPoint(panelPoint);
}

void GameCenterScreen::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Swallowing at this priority keeps every touch that begins away from lower-priority
        // delegates.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

bool GameCenterScreen::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    const CCPoint point = m_panel->convertTouchToNodeSpace(touch);
    m_touchStart = point;
    m_offsetAtTouch = m_offset;
    m_dragging = false;
    m_pressingDone = onDone(point);
    // Darkens the button only while a press that began on it lasts.
    if (m_pressingDone) {
        m_done->setColor(PanelStyle::kPressed);
    }
    // Every touch is the screen's while it is up.
    return true;
}

void GameCenterScreen::ccTouchMoved(CCTouch* touch, void* /*event*/)
{
    const CCPoint point = m_panel->convertTouchToNodeSpace(touch);
    const float dy = point.y - m_touchStart.y;
    // A drag starts only from inside the list, never from a press on "Done", and only after the
    // finger moves more than 8 points up or down.
    if (!m_dragging && !m_pressingDone && m_listFrame.containsPoint(m_touchStart) && std::fabs(dy) > kDragSlop) {
        m_dragging = true;
    }
    // The offset follows the finger's total movement from the start, the slop included, so 20
    // points up from offset 0 scrolls to 20.
    if (m_dragging) {
        // Dragging up brings later rows into view.
        scrollTo(m_offsetAtTouch + dy);
    }
}

void GameCenterScreen::ccTouchEnded(CCTouch* touch, void* /*event*/)
{
    const bool pressed = m_pressingDone;
    // Both flags are cleared before `done()` runs, because the handler may take the screen off.
    m_pressingDone = false;
    m_dragging = false;
    if (!pressed) {
        return;
    }
    m_done->setColor(PanelStyle::kUnpressed);
    // Releasing away from the button only restores its colour; the handler does not run.
    if (onDone(m_panel->convertTouchToNodeSpace(touch))) {
        done();
    }
}

void GameCenterScreen::ccTouchCancelled(CCTouch* /*touch*/, void* /*event*/)
{
    // A cancelled press never reaches the handler.
    if (m_pressingDone) {
        m_done->setColor(PanelStyle::kUnpressed);
    }
    m_pressingDone = false;
    m_dragging = false;
}

void GameCenterScreen::keyBackClicked() { done(); }

void GameCenterScreen::done()
{
    if (m_onDone) {
        // The handler may take this screen off: keep it alive until done.
        retain();
        m_onDone();
        release();
    }
}
