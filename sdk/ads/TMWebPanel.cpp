/*
 * Shows an ad page without a web view. HTML is read as plain data into a title, a text and a list
 * of links, and an address is shown as its host. Each load rebuilds the labels at once, and
 * m_loadPending schedules one update on the next frame that reports success or failure to the
 * delegate. Every frame or content change runs layoutContent, which drops and recreates the
 * background and labels but keeps the close mark. onEnter and onExit add and remove the touch and
 * back-key registrations, and the tap path goes from ccTouchEnded through tapAt to close or
 * followFirstLink.
 */
#include "sdk/ads/TMWebPanel.h"

#include "sdk/ads/TMAdAddress.h"
#include "sdk/ads/TMAdButtons.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/misc_nodes/RoundedPanel.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

using namespace engine2d;

namespace {

// Ahead of the scene's menus (-128), behind the alerts.
constexpr int kTouchPriority = -200;
// Texts from a reply are shown up to this many bytes.
constexpr std::size_t kMaxShownText = 600;
// Links past this count are dropped.
constexpr std::size_t kMaxLinks = 32;

constexpr ccColor4B kPanelFill = { 250, 248, 240, 235 };
constexpr ccColor4B kPanelOutline = { 40, 70, 120, 255 };
constexpr ccColor4B kCloseFill = { 60, 60, 60, 220 };
constexpr ccColor3B kTitleColour = { 20, 40, 80 };
constexpr ccColor3B kTextColour = { 30, 30, 30 };
constexpr ccColor3B kHostColour = { 70, 100, 150 };
constexpr float kPadding = 6.0f;
constexpr float kCloseSize = 30.0f;
constexpr const char* kFont = "Helvetica";

// The only entities decoded; any other entity, numeric or named, stays as written.
const struct {
    const char* name;
    const char* text;
} kEntities[] = { { "amp", "&" }, { "lt", "<" }, { "gt", ">" }, { "quot", "\"" }, { "apos", "'" }, { "#39", "'" },
    { "nbsp", " " } };

// An entity counts only with its closing ';' inside the text, so "&amp" at the end stays literal.
// i is moved onto the ';', and the loop's ++i steps past it. Example: "a&lt;b" gives "a<b".
std::string decodeEntities(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& entity : kEntities) {
                std::string_view name(entity.name);
                if (text.substr(i + 1, name.size()) == name && i + 1 + name.size() < text.size()
                    && text[i + 1 + name.size()] == ';') {
                    out += entity.text;
                    i += name.size() + 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[i];
        }
    }
    return out;
}

// White space runs become one blank; none at either end.
std::string collapseBlanks(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Blank is set only once something has been written, so leading white space adds
            // nothing. A pending blank is written only before the next character, so trailing
            // white space is dropped. Example: "  a \n b  " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c;
    }
    return out;
}

// Cut at a byte count without splitting a UTF-8 character.
std::string bounded(std::string text)
{
    if (text.size() <= kMaxShownText) {
        return text;
    }
    std::size_t cut = kMaxShownText;
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut lands on the first byte of a
    // character, which is left out. text[cut] is in range because the size is above the limit
    // here.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut) + "...";
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The value of an attribute within a tag's text, quoted or not.
std::string attributeValue(std::string_view tag, std::string_view name)
{
    // The lowered copy has the same length as tag, so positions found in it index tag directly.
    // The value is taken from tag, so its case is kept. name must be given in lower case. A match
    // needs a blank or the tag's start before it, so "data-href" does not match "href".
    std::string lower = lowered(tag);
    std::size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(lower[at - 1]));
        std::size_t next = at + name.size();
        while (next < lower.size() && std::isspace(static_cast<unsigned char>(lower[next]))) {
            ++next;
        }
        if (!wordStart || next >= lower.size() || lower[next] != '=') {
            at += name.size();
            continue;
        }
        ++next;
        while (next < tag.size() && std::isspace(static_cast<unsigned char>(tag[next]))) {
            ++next;
        }
        if (next >= tag.size()) {
            return {};
        }
        char quote = tag[next];
        if (quote == '"' || quote == '\'') {
            std::size_t end = tag.find(quote, next + 1);
            // An unclosed quote runs to the end of the tag.
            return std::string(tag.substr(next + 1, end == std::string_view::npos ? tag.size() - next - 1 : end - next - 1));
        }
        std::size_t end = next;
        // An unquoted value stops at a blank or '>'. Example: `a HREF = x.html>` gives "x.html".
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') {
            ++end;
        }
        return std::string(tag.substr(next, end - next));
    }
    return {};
}

// The '>' that closes the tag opening at start; a quoted attribute value
// may hold one.
std::size_t tagEnd(std::string_view html, std::size_t start)
{
    char quote = 0;
    char previous = 0; // the last character outside blanks
    for (std::size_t i = start + 1; i < html.size(); ++i) {
        char c = html[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if ((c == '"' || c == '\'') && previous == '=') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) {
            previous = c;
        }
    }
    // An unclosed tag gives npos, and the caller then takes the rest of the input as the tag.
    return std::string_view::npos;
}

struct PageText {
    std::string title;
    std::string text;
    std::vector<std::string> links;
};

// What a page shows, read without running anything: the title, the text
// outside the tags (scripts and styles left out) and the links' addresses.
PageText readPage(std::string_view html)
{
    PageText page;
    std::string text;
    std::string title;
    bool inTitle = false;
    std::string skipUntil; // the closing tag of a script or style
    std::size_t i = 0;
    // Each pass takes either a text run up to the next '<', a comment or one tag.
    while (i < html.size()) {
        if (html[i] != '<') {
            std::size_t end = html.find('<', i);
            std::string_view run = html.substr(i, end == std::string_view::npos ? html.size() - i : end - i);
            if (skipUntil.empty()) {
                (inTitle ? title : text) += run;
            }
            i += run.size();
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            std::size_t end = html.find("-->", i + 4);
            // A comment is skipped whole; an unclosed one ends the page.
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t end = tagEnd(html, i);
        std::string_view tag = html.substr(i + 1, end == std::string_view::npos ? html.size() - i - 1 : end - i - 1);
        i = end == std::string_view::npos ? html.size() : end + 1;
        std::string name;
        for (char c : tag) {
            // The name is the lowered text up to a blank, '>' or a '/' after the first character.
            // So "</title>" reads as "/title" and "<br/>" as "br".
            if (std::isspace(static_cast<unsigned char>(c)) || c == '>' || (c == '/' && !name.empty())) {
                break;
            }
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Inside a script or style, every tag is dropped until the matching closing name, and so
        // are the text runs before it.
        if (!skipUntil.empty()) {
            if (name == skipUntil) {
                skipUntil.clear();
            }
            continue;
        }
        if (name == "script" || name == "style") {
            skipUntil = "/" + name;
        } else if (name == "title") {
            inTitle = true;
        } else if (name == "/title") {
            inTitle = false;
        } else if (name == "a" || name == "area") {
            std::string href = decodeEntities(attributeValue(tag, "href"));
            if (!href.empty() && page.links.size() < kMaxLinks) {
                page.links.push_back(href);
            }
        }
        // Blocks and line breaks keep their words apart.
        text += ' ';
    }
    // Entities are decoded only after the whole page is read, then blanks are collapsed and the
    // length bounded. Example: `<title>A&amp;B</title><p>Hi</p>` gives the title "A&B" and the
    // text "Hi".
    page.title = bounded(collapseBlanks(decodeEntities(title)));
    page.text = bounded(collapseBlanks(decodeEntities(text)));
    return page;
}

} // namespace

// The default lets every load start.
bool TMWebPanelDelegate::webPanelShouldStartLoad(TMWebPanel*, const std::string&, bool)
{
    return true;
}

void TMWebPanelDelegate::webPanelDidFinishLoad(TMWebPanel*) { }

void TMWebPanelDelegate::webPanelDidFailLoad(TMWebPanel*, int) { }

TMWebPanel* TMWebPanel::create()
{
    auto* panel = new TMWebPanel();
    // Left to the autorelease pool; whoever keeps the panel retains it or adds it as a child.
    panel->autorelease();
    return panel;
}

TMWebPanel::TMWebPanel()
{
    // With a zero anchor, setPosition places the panel's bottom-left corner.
    setAnchorPoint(CCPointZero);
}

TMWebPanel::~TMWebPanel()
{
    // A panel destroyed with a load still scheduled is taken off the scheduler, so no update
    // reaches it afterwards.
    if (m_loadPending) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    }
}

// HTML is shown without asking the delegate, and it never fails to load.
void TMWebPanel::loadHTMLString(const std::string& html)
{
    PageText page = readPage(html);
    m_title = page.title;
    m_text = page.text;
    m_links = page.links;
    m_host.clear();
    m_address.clear();
    m_loadFails = false;
    startLoad();
}

void TMWebPanel::loadRequest(const std::string& url)
{
    if (m_delegate && !m_delegate->webPanelShouldStartLoad(this, url, false)) {
        return;
    }
    showAddress(url);
}

void TMWebPanel::showAddress(const std::string& url)
{
    m_title.clear();
    m_text.clear();
    m_address = url;
    // The only link is the address itself, so a tap reloads the same page through the delegate.
    m_links.assign(1, url);
    m_loadFails = !TMAdAddress::isWeb(url);
    // A failing address shows no host, only the empty panel.
    m_host = m_loadFails ? std::string() : bounded(TMAdAddress::host(url));
    startLoad();
}

void TMWebPanel::startLoad()
{
    m_loaded = false;
    layoutContent();
    // Loads started within one frame share a single update, which reports the content of the last
    // one.
    if (!m_loadPending) {
        m_loadPending = true;
        // Not paused: a panel loads before the application puts it on screen.
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    }
}

void TMWebPanel::update(float)
{
    if (!m_loadPending) {
        return;
    }
    // Neither the scheduler nor the delegate may let go of the panel before
    // this returns.
    retain();
    // The flag is cleared and the update removed before the delegate is called, so a delegate that
    // starts another load schedules a fresh update.
    m_loadPending = false;
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    if (m_loadFails) {
        if (m_delegate) {
            m_delegate->webPanelDidFailLoad(this, kLoadFailedCode);
        }
    } else {
        m_loaded = true;
        if (m_delegate) {
            m_delegate->webPanelDidFinishLoad(this);
        }
    }
    release();
}

CCRect TMWebPanel::clampedToScreen(const CCRect& frame)
{
    float x = frame.origin.x;
    float y = frame.origin.y;
    float width = frame.size.width;
    float height = frame.size.height;
    // A NaN size fails `> 0`, so the checks together reject negative, zero, infinite and NaN
    // frames.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height) || !std::isfinite(x)
        || !std::isfinite(y)) {
        return CCRectZero;
    }
    CCDirector* director = CCDirector::sharedDirector();
    if (director->getOpenGLView()) {
        CCSize screen = director->getWinSize();
        width = std::min(width, screen.width);
        height = std::min(height, screen.height);
        // Example: on a 320 × 480 screen, the frame (300, 10, 100, 50) keeps its size and x
        // becomes 220. Without an OpenGL view the frame is only checked, not clamped.
        x = std::clamp(x, 0.0f, screen.width - width);
        y = std::clamp(y, 0.0f, screen.height - height);
    }
    return CCRect(x, y, width, height);
}

void TMWebPanel::setFrame(const CCRect& frame)
{
    m_frame = clampedToScreen(frame);
    CCDirector* director = CCDirector::sharedDirector();
    float screenHeight = director->getOpenGLView() ? director->getWinSize().height : 0;
    // Turns the top-left origin into the engine's bottom-left one. Example: screen height 480, y
    // 10 and height 50 give 420.
    setPosition(m_frame.origin.x, screenHeight - m_frame.origin.y - m_frame.size.height);
    setContentSize(m_frame.size);
    layoutContent();
}

void TMWebPanel::layoutContent()
{
    // The nodes are removed with cleanup and the pointers nulled, so each layout starts from
    // nothing.
    auto drop = [](auto*& node) {
        if (node) {
            node->removeFromParentAndCleanup(true);
            node = nullptr;
        }
    };
    drop(m_background);
    drop(m_titleLabel);
    drop(m_textLabel);
    drop(m_hostLabel);
    const float width = m_frame.size.width;
    const float height = m_frame.size.height;
    if (width <= 0 || height <= 0) {
        return;
    }
    const float factor = TMAdButtons::deviceFactor();
    const float padding = kPadding * factor;
    // At most a quarter of the height, so a thin banner still has straight sides.
    const float corner = std::min(8.0f * factor, height / 4);
    m_background = RoundedPanel::create(width, height, corner, kPanelFill, kPanelOutline, 1.5f);
    if (m_background) {
        m_background->setAnchorPoint(CCPointZero);
        addChild(m_background, -1);
    }
    // A page shows its host as its heading; HTML its title over its text,
    // which fills what the panel has left (a banner shows a line or two).
    const bool hostIsHeading = m_title.empty() && m_text.empty();
    const std::string& heading = hostIsHeading ? m_host : m_title;
    const std::string& hostLine = hostIsHeading ? std::string() : m_host;
    // The close mark's width is kept free on the right of every label.
    const float closeWidth = m_closeButton ? closeButtonFrame().size.width : 0;
    const float inner = std::max(0.0f, width - 2 * padding - closeWidth);
    // Example: height 50 with factor 1 gives a title of 14, a text of 11.2 and a host line of 10.
    const float titleSize = std::clamp(height * 0.28f, 9.0f * factor, 18.0f * factor);
    const float textSize = titleSize * 0.8f;
    const float hostSize = std::clamp(height * 0.2f, 8.0f * factor, 12.0f * factor);
    const float hostHeight = hostLine.empty() ? 0 : hostSize * 1.3f;
    float top = height - padding;
    auto addLabel = [&](const std::string& text, float size, float boxHeight, const ccColor3B& colour) -> CCLabelTTF* {
        // A label whose box is lower than its font size is left out and does not move top.
        if (text.empty() || boxHeight < size || inner <= 0) {
            return nullptr;
        }
        CCLabelTTF* label
            = CCLabelTTF::labelWithString(text.c_str(), CCSize(inner, boxHeight), kCCTextAlignmentLeft, kFont, size);
        if (label) {
            label->setColor(colour);
            label->setAnchorPoint(CCPoint(0, 1));
            label->setPosition(padding, top);
            addChild(label);
        }
        top -= boxHeight;
        return label;
    };
    m_titleLabel = addLabel(heading, titleSize, titleSize * 1.3f, kTitleColour);
    // The text takes whatever height lies between the heading and the bottom padding plus the host
    // line.
    m_textLabel = addLabel(m_text, textSize, top - padding - hostHeight, kTextColour);
    // The host line goes at the bottom, whatever the text used.
    top = padding + hostHeight;
    m_hostLabel = addLabel(hostLine, hostSize, hostHeight, kHostColour);
    if (m_closeButton) {
        const CCSize button = m_closeButton->boundingBox().size;
        // Set after every layout, because the frame size may have changed.
        m_closeButton->setPosition(width - button.width / 2, height - button.height / 2);
    }
}

void TMWebPanel::addCloseButton(std::function<void()> action)
{
    // Each call replaces the action, but the mark is made only once.
    m_closeAction = std::move(action);
    if (m_closeButton) {
        return;
    }
    CCSprite* button = CCSprite::spriteWithFile(kCloseButtonImage);
    if (button) {
        button->setScale(TMAdButtons::pictureScale());
    } else {
        // Without the picture: a dark rounded square with a cross.
        const float side = kCloseSize * TMAdButtons::deviceFactor();
        button = RoundedPanel::create(side, side, side / 2, kCloseFill);
        if (button) {
            CCLabelTTF* cross = CCLabelTTF::labelWithString("x", kFont, side * 0.6f);
            if (cross) {
                cross->setPosition(side / 2, side / 2);
                button->addChild(cross);
            }
        }
    }
    if (!button) {
        return;
    }
    m_closeButton = button;
    addChild(button, 1);
    layoutContent();
    // If the panel is already on screen, the back key is taken now; otherwise onEnter takes it.
    takeBackKey(isRunning());
}

CCRect TMWebPanel::closeButtonFrame() const
{
    if (!m_closeButton) {
        return CCRectZero;
    }
    const CCSize button = m_closeButton->boundingBox().size;
    // Screen coordinates with the origin at the top left: the mark's box sits against the frame's
    // right edge and top.
    return CCRect(m_frame.getMaxX() - button.width, m_frame.origin.y, button.width, button.height);
}

bool TMWebPanel::tapAt(const CCPoint& screenPoint)
{
    // A tap outside the frame, or on an invisible or empty panel, is not taken.
    if (!isVisible() || !m_frame.containsPoint(screenPoint) || m_frame.size.width <= 0) {
        return false;
    }
    // What a tap does may let go of the panel.
    retain();
    if (m_closeButton && closeButtonFrame().containsPoint(screenPoint)) {
        close();
    } else {
        followFirstLink();
    }
    release();
    return true;
}

void TMWebPanel::close()
{
    if (!m_closeAction) {
        return;
    }
    // The action may let go of the panel, and of itself with it.
    retain();
    // The action is copied so that it stays alive while it runs, even if it clears m_closeAction
    // or the panel.
    std::function<void()> action = m_closeAction;
    action();
    release();
}

void TMWebPanel::keyBackClicked()
{
    // Without a close mark the panel is not on the keypad dispatcher, and this does nothing.
    if (m_closeButton) {
        close();
    }
}

void TMWebPanel::takeBackKey(bool take)
{
    // m_keyRegistered keeps the delegate from being added or removed twice. Without a dispatcher
    // nothing changes.
    take = take && m_closeButton;
    CCKeypadDispatcher* keys = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (take == m_keyRegistered || !keys) {
        return;
    }
    m_keyRegistered = take;
    if (take) {
        keys->addDelegate(this);
    } else {
        keys->removeDelegate(this);
    }
}

void TMWebPanel::followFirstLink()
{
    if (m_links.empty()) {
        return;
    }
    // A copy, since the delegate or showAddress may change m_links.
    std::string link = m_links.front();
    if (m_delegate && !m_delegate->webPanelShouldStartLoad(this, link, true)) {
        return;
    }
    // Nothing stopped it: the page goes to the link, as a browser would.
    showAddress(link);
}

void TMWebPanel::onEnter()
{
    CCNode::onEnter();
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Swallowing: a touch that begins on the panel goes to nothing behind it.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
        m_touchRegistered = true;
    }
    // Takes the key only if there is a close mark.
    takeBackKey(true);
}

void TMWebPanel::onExit()
{
    if (m_touchRegistered) {
        if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
            dispatcher->removeDelegate(this);
        }
        m_touchRegistered = false;
    }
    takeBackKey(false);
    CCNode::onExit();
}

namespace {

CCPoint screenPointOf(const CCTouch* touch)
{
    CCDirector* director = CCDirector::sharedDirector();
    // From view coordinates to the engine's bottom-left ones, then flipped to the top-left ones
    // m_frame uses.
    CCPoint gl = director->convertToGL(touch->getViewPoint());
    return CCPoint(gl.x, director->getWinSize().height - gl.y);
}

} // namespace

bool TMWebPanel::ccTouchBegan(CCTouch* touch, void*)
{
    return isVisible() && m_frame.size.width > 0 && m_frame.containsPoint(screenPointOf(touch));
}

void TMWebPanel::ccTouchEnded(CCTouch* touch, void*)
{
    // The end point is tested again, so a touch that leaves the panel before it ends does nothing.
    tapAt(screenPointOf(touch));
}
