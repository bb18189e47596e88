/*
 * Runs the Weibo login without a web engine. It opens the login page in the system browser and
 * lays a modal panel over the running scene with a field and Paste, Sign in and Cancel buttons. A
 * pasted or typed address goes through the delegate's handleOpenURL back to submitAddress and then
 * to shouldStartLoad. That step parses the address once and either cancels with isCancel or checks
 * the token in isSucceed before calling LoginSuccess. m_inProgress is the one switch every path
 * checks: whichever ending clears it first wins, and later calls do nothing.
 */
#include "online/weibo/WBOauthView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/misc_nodes/RoundedPanel.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Clipboard.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UrlOpener.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/HexText.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ui/ShellBridges.h"
#include "online/weibo/WBGameCenterManager.h"

using namespace engine2d;

namespace {

constexpr ccColor4B kFrameFill = { 77, 77, 77, 204 };
constexpr ccColor4B kPageFill = { 250, 250, 250, 255 };
constexpr ccColor4B kPageOutline = { 77, 77, 77, 255 };
constexpr ccColor4B kFieldFill = { 255, 255, 255, 255 };
constexpr ccColor4B kFieldOutline = { 59, 89, 153, 255 };
constexpr ccColor4B kButtonFill = { 109, 132, 180, 255 };
constexpr ccColor4B kButtonOutline = { 59, 89, 153, 255 };
constexpr ccColor3B kTextColour = { 40, 40, 48 };
constexpr float kFadeSeconds = 0.1f;
// The captions follow the Button enum order, so index kPasteButton is "Paste" and so on.
const char* const kCaptions[WBOauthView::kButtonCount] = { "Paste", "Sign in", "Cancel" };

std::string trimmed(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return text.substr(first, last - first);
}

// Used for the token's issue time and the announced lifetime; the 12-digit cap keeps stoll far
// from overflow.
bool allDigits(const std::string& text, std::size_t maxLength)
{
    if (text.empty() || text.size() > maxLength) {
        return false;
    }
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Accepts only 1 to 32 ASCII letters or digits, so "u7" passes and "u-7" fails.
bool isUserId(const std::string& text)
{
    if (text.empty() || text.size() > 32) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

WBOauthView* WBOauthView::create(const std::string& serverURL, const Params& params)
{
    // A failed init releases the only reference. On success the view is autoreleased and lives on
    // only if someone retains it, as the engine does.
    auto* view = new WBOauthView();
    if (!view->initWithURL(serverURL, params)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

WBOauthView::~WBOauthView() { releaseKeyboard(); }

bool WBOauthView::initWithURL(const std::string& serverURL, const Params& params)
{
    if (!initWithColor(kFrameFill, 1, 1)) {
        return false;
    }
    m_serverURL = serverURL;
    m_paramsDic = params;
    return true;
}

CCSize WBOauthView::webViewSize(bool pad, bool landscape)
{
    const CCSize portrait = pad ? CCSize(650, 875) : CCSize(280, 440);
    return landscape ? CCSize(portrait.height, portrait.width) : portrait;
}

void WBOauthView::showRequstView()
{
    // The page address is built once here and kept for getLoadingURL.
    m_loadingURL = generateURL(m_serverURL, m_paramsDic);
    // Set before the browser is opened, because a failed open goes through didFailLoad, which
    // cancels only a login in progress.
    m_inProgress = true;
    sizeToFitOrientation();
    boundWebView();
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene()) {
        scene->addChild(this, kViewZ);
    } else {
        report("weibo: no scene to show the login panel on");
    }
    setTouchEnabled(true);
    if (!UrlOpener::open(m_loadingURL.c_str())) {
        // Without this the player sees the panel vanish and nothing else.
        ShellBridges::sayBrowserNotOpened();
        didFailLoad("NSURLErrorDomain");
    }
}

void WBOauthView::sizeToFitOrientation()
{
    // The frame fills the screen less a 10-point margin (90 % of it on a
    // tablet), centred.
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    // Example: a 480x320 phone screen gives a 460x300 frame at (10, 10); a 1024x768 tablet gives
    // 901x671 at (62, 49).
    const float scale = isPad() ? 0.9f : 1.0f;
    const float width = std::floor(screen.width * scale) - 20;
    const float height = std::floor(screen.height * scale) - 20;
    setContentSize(CCSize(width, height));
    setPosition(CCPoint(std::ceil((screen.width - width) / 2), std::ceil((screen.height - height) / 2)));
}

void WBOauthView::boundWebView()
{
    const CCSize frame = getContentSize();
    CCSize page = webViewSize(isPad(), WBGameCenterManager::sharedInstance()->isLandscape());
    // The device size is clamped to the frame less 20 points. A phone in portrait gives 280x440
    // but becomes 280x280 in a 460x300 frame.
    page.width = std::min(page.width, frame.width - 20);
    page.height = std::min(page.height, frame.height - 20);
    m_webView = RoundedPanel::create(page.width, page.height, 6, kPageFill, kPageOutline, 1);
    if (!m_webView) {
        return;
    }
    m_webView->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_webView->setPosition(CCPoint(frame.width / 2, frame.height / 2));
    addChild(m_webView);

    const float margin = 12;
    const float textSize = isPad() ? 20 : 12;
    const float width = page.width - 2 * margin;
    // Labels hang from their top-left corner, so y is the top of the text.
    auto addLabel = [&](const std::string& text, float y, float height) {
        CCLabelTTF* label = CCLabelTTF::labelWithString(
            text.c_str(), CCSize(width, height), kCCTextAlignmentLeft, PanelStyle::kFont, textSize);
        if (label) {
            label->setColor(kTextColour);
            label->setAnchorPoint(CCPoint(0, 1));
            label->setPosition(CCPoint(margin, y));
            m_webView->addChild(label);
        }
        return label;
    };
    float top = page.height - margin;
    addLabel("Sign in to Weibo in the browser, then paste the address the browser ended on here.", top,
        textSize * 4);
    top -= textSize * 4 + margin;

    const float fieldHeight = textSize * 5;
    m_fieldFrame = CCRect(margin, top - fieldHeight, width, fieldHeight);
    if (CCSprite* field = RoundedPanel::create(width, fieldHeight, 4, kFieldFill, kFieldOutline, 1)) {
        field->setAnchorPoint(CCPoint(0, 0));
        field->setPosition(m_fieldFrame.origin);
        m_webView->addChild(field);
    }
    // The field's text label sits 4 points inside the field's box, clear of its outline.
    m_fieldLabel = addLabel("", top - 4, fieldHeight - 8);
    if (m_fieldLabel) {
        m_fieldLabel->setPosition(CCPoint(margin + 4, top - 4));
    }

    const float buttonHeight = textSize * 3;
    const float gap = 8;
    const float buttons = static_cast<float>(kButtonCount);
    // Three buttons share the inner width with 8-point gaps: a 256-point width gives (256 - 16) /
    // 3 = 80 points each.
    const float buttonWidth = (width - gap * (buttons - 1)) / buttons;
    for (int i = 0; i < kButtonCount; ++i) {
        // Button frames are in the page's coordinates, the same space ccTouchBegan converts
        // touches into.
        m_buttonFrames[i] = CCRect(margin + i * (buttonWidth + gap), margin, buttonWidth, buttonHeight);
        CCSprite* face = RoundedPanel::create(buttonWidth, buttonHeight, 6, kButtonFill, kButtonOutline, 1);
        if (!face) {
            continue;
        }
        face->setAnchorPoint(CCPoint(0, 0));
        face->setPosition(m_buttonFrames[i].origin);
        m_webView->addChild(face);
        if (CCLabelTTF* caption
            = CCLabelTTF::labelWithString(kCaptions[i], PanelStyle::kFont, textSize * 1.2f)) {
            caption->setPosition(CCPoint(buttonWidth / 2, buttonHeight / 2));
            face->addChild(caption);
        }
    }
}

bool WBOauthView::shouldStartLoad(const std::string& address)
{
    // One reading of the address serves every decision on it: a value found
    // one way here and another way there could sign in with a token the
    // checks never saw.
    const std::map<std::string, std::string> params = addressParams(address);
    const auto signal = params.find("signal_code");
    if (signal != params.end() && signal->second == "close") {
        // A close address that also carries a token cancels: isCancel clears m_inProgress first,
        // so the isSucceed below returns at once.
        isCancel("");
    }
    // Only an address that starts with "wyx" and has an exact "access_token" parameter is read as
    // the login's redirect.
    if (address.rfind("wyx", 0) == 0 && params.count("access_token")) {
        isSucceed(params);
    }
    return true;
}

void WBOauthView::submitAddress(const std::string& text)
{
    if (!m_inProgress) {
        return;
    }
    const std::string address = trimmed(text);
    // An oversize address is refused before parsing, and the login stays open.
    if (address.size() > kMaxAddressLength) {
        report("weibo: the address handed in is too long; the login goes on");
        return;
    }
    shouldStartLoad(address);
    // Still in progress means the address neither closed nor completed the login.
    if (m_inProgress) {
        report("weibo: the address handed in ends no login; the login goes on");
    }
}

void WBOauthView::handIn(const std::string& text)
{
    // The engine's road for a login's address; it hands the address back.
    if (m_oauthDelegate) {
        // The engine passes the address back to submitAddress on the view it holds, and only while
        // that view's login is in progress.
        m_oauthDelegate->handleOpenURL(text);
    } else {
        submitAddress(text);
    }
}

void WBOauthView::paste() { handIn(Clipboard::text()); }

void WBOauthView::signIn() { handIn(m_field); }

void WBOauthView::cancel()
{
    if (m_inProgress) {
        isCancel("");
    }
}

void WBOauthView::didFailLoad(const std::string& domain)
{
    // Errors of the page itself leave the login open, as a web view's do.
    if (m_inProgress && domain != "WebKitErrorDomain") {
        isCancel("WebKitErrorDomain");
    }
}

bool WBOauthView::sessionExpiry(const std::string& token, const std::string& expiresIn, long long& expiry)
{
    const std::size_t last = token.rfind('_');
    // A token with no "_" or starting with "_" is refused; the second case also keeps last - 1
    // from wrapping below zero.
    if (last == std::string::npos || last == 0) {
        return false;
    }
    const std::size_t before = token.rfind('_', last - 1);
    // With one "_" only, before is npos, so before + 1 wraps to 0 and the length is last. For
    // "100_u7" issued is "100"; for "x_100_u7" it is also "100".
    const std::string issued = token.substr(before == std::string::npos ? 0 : before + 1, last - before - 1);
    if (!isUserId(token.substr(last + 1)) || !allDigits(issued, 12) || !allDigits(expiresIn, 12)) {
        return false;
    }
    const long long lifetime = std::stoll(expiresIn);
    // Example: token "x_100_u7" with expiresIn "50" gives an expiry of 150. A lifetime of 0 or
    // more than ten years is refused.
    if (lifetime <= 0 || lifetime > kMaxSessionSeconds) {
        return false;
    }
    expiry = std::stoll(issued) + lifetime;
    // The expiry travels as a 32-bit "%d" text.
    return expiry <= 0x7fffffffLL;
}

void WBOauthView::isSucceed(const std::map<std::string, std::string>& params)
{
    if (!m_inProgress) {
        return;
    }
    auto value = [&params](const char* name) {
        const auto found = params.find(name);
        return found == params.end() ? std::string() : found->second;
    };
    const std::string token = value("access_token");
    const std::string expiresIn = value("expires_in");
    const std::string refresh = value("refresh_token");
    long long expiry = 0;
    // A missing parameter reads as empty, so an empty token or lifetime fails here and the login
    // stays open.
    if (token.empty() || !sessionExpiry(token, expiresIn, expiry)) {
        report("weibo: the login's redirect carries no usable token; nobody is signed in");
        return;
    }
    if (expiry <= static_cast<long long>(std::time(nullptr))) {
        report("weibo: the login's redirect carries an expired session; nobody is signed in");
        return;
    }
    // Cleared before the delegate call so anything it triggers sees the login as ended. Success
    // skips the fade and closes at once.
    m_inProgress = false;
    if (m_oauthDelegate) {
        m_oauthDelegate->LoginSuccess(token, std::to_string(expiry), refresh);
    }
    dismissClean();
}

void WBOauthView::isCancel(const std::string& message)
{
    if (!m_inProgress) {
        return;
    }
    // Cleared first so the delegate and the fade's callback cannot start a second cancel; the
    // keyboard goes before the delegate hears of it.
    m_inProgress = false;
    releaseKeyboard();
    if (m_oauthDelegate) {
        m_oauthDelegate->NotLogin(message);
    }
    stopAllActions();
    // The panel fades out over kFadeSeconds, then dismissClean removes it; stopAllActions drops
    // any earlier fade.
    runAction(CCSequence::createWithTwoActions(CCFadeTo::create(kFadeSeconds, 0),
        CCCallFunc::create(this, callfunc_selector(WBOauthView::dismissClean))));
}

void WBOauthView::dismissClean()
{
    m_inProgress = false;
    releaseKeyboard();
    if (m_webView) {
        m_webView->removeFromParentAndCleanup(true);
        m_webView = nullptr;
        // The field label is a child of the page, so it goes with it and must not be touched
        // again.
        m_fieldLabel = nullptr;
    }
    // Removing the view from the scene drops the scene's reference; the engine's retain, if any,
    // still holds it.
    removeFromParentAndCleanup(true);
}

void WBOauthView::onExit()
{
    releaseKeyboard();
    CCLayerColor::onExit();
}

void WBOauthView::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Swallows touches at a priority ahead of menus and alerts, so nothing under the panel
        // gets them.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

int WBOauthView::buttonAt(const CCPoint& point) const
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (m_buttonFrames[i].containsPoint(point)) {
            return i;
        }
    }
    return -1;
}

CCPoint WBOauthView::buttonCentre(Button button) const
{
    if (!m_webView || button < 0 || button >= kButtonCount) {
        // (-1, -1) stands for no page or a button index out of range.
        return CCPoint(-1, -1);
    }
    const CCRect& f = m_buttonFrames[button];
    return m_webView->convertToWorldSpace(
        CCPoint(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2));
}

bool WBOauthView::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    if (!m_webView) {
        return true;
    }
    const CCPoint point = m_webView->convertTouchToNodeSpace(touch);
    // Remembers the button under the finger; ccTouchEnded acts only if the release lands on the
    // same one.
    m_pressedButton = buttonAt(point);
    if (m_fieldFrame.containsPoint(point)) {
        CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
        // Registers with the IME dispatcher once; releaseKeyboard undoes it, and
        // m_registeredForText tracks which state holds.
        if (!m_registeredForText) {
            ime->addDelegate(this);
            m_registeredForText = true;
        }
        ime->attachDelegateWithIME(this);
        refreshField();
    }
    // The login is modal: every touch is the view's while it is up.
    return true;
}

void WBOauthView::ccTouchEnded(CCTouch* touch, void* /*event*/)
{
    const int pressed = m_pressedButton;
    m_pressedButton = -1;
    // Releasing outside the pressed button, or on no button, does nothing.
    if (pressed < 0 || !m_webView || buttonAt(m_webView->convertTouchToNodeSpace(touch)) != pressed) {
        return;
    }
    switch (pressed) {
    case kPasteButton:
        paste();
        break;
    case kSignInButton:
        signIn();
        break;
    case kCancelButton:
        cancel();
        break;
    default:
        break;
    }
}

void WBOauthView::refreshField()
{
    if (m_fieldLabel) {
        // A trailing "|" marks the caret while the view receives keyboard input.
        const std::string shown = m_registeredForText ? m_field + "|" : m_field;
        m_fieldLabel->setString(shown.c_str());
    }
}

void WBOauthView::insertText(const char* text, std::size_t length)
{
    if (!text || !m_inProgress) {
        return;
    }
    const std::string typed(text, length);
    // Return submits the typed text instead of adding to it.
    if (typed == "\n" || typed == "\r") {
        signIn();
        return;
    }
    // A chunk that would push the field past kMaxAddressLength is dropped whole, not cut.
    if (m_field.size() + typed.size() > kMaxAddressLength) {
        return;
    }
    m_field += typed;
    refreshField();
}

void WBOauthView::deleteBackward()
{
    // A whole UTF-8 character goes.
    while (!m_field.empty()) {
        const unsigned char last = static_cast<unsigned char>(m_field.back());
        m_field.pop_back();
        // UTF-8 continuation bytes (10xxxxxx) keep the loop going until a lead byte is removed.
        // For "é" (0xC3 0xA9) it pops 0xA9, then 0xC3, then stops.
        if ((last & 0xC0) != 0x80) {
            break;
        }
    }
    refreshField();
}

void WBOauthView::releaseKeyboard()
{
    if (m_registeredForText) {
        CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
        m_registeredForText = false;
    }
}

std::string WBOauthView::generateURL(const std::string& base, const Params& params)
{
    if (params.empty()) {
        return base;
    }
    std::string pairs;
    for (const auto& [key, value] : params) {
        if (!pairs.empty()) {
            pairs += '&';
        }
        // Names go in as they are and only values are escaped. For example, source=k then
        // response_type=ios gives "base?source=k&response_type=ios".
        pairs += key + "=" + HttpClient::percentEncode(value);
    }
    return base + "?" + pairs;
}

std::map<std::string, std::string> WBOauthView::parseURLParams(const std::string& query)
{
    std::map<std::string, std::string> params;
    std::size_t start = 0;
    // Using <= lets the last piece after the final "&" be read; start = end + 1 then passes size
    // and ends the loop. An empty query yields one empty piece, which is skipped.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string piece = query.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        if (equals != std::string::npos) {
            const std::size_t next = piece.find('=', equals + 1);
            // A value stops at a second "=", so "a=b=c" gives a = "b". A repeated name keeps its
            // last value.
            params[piece.substr(0, equals)] = engine2d::percentDecode(piece.substr(equals + 1, next - equals - 1));
        }
        start = end + 1;
    }
    return params;
}

std::map<std::string, std::string> WBOauthView::addressParams(const std::string& address)
{
    // A fragment wins even when a query is present: "p?x=1#y=2" yields only y = "2".
    const std::size_t hash = address.find('#');
    if (hash != std::string::npos) {
        return parseURLParams(address.substr(hash + 1));
    }
    const std::size_t question = address.find('?');
    return question == std::string::npos ? std::map<std::string, std::string>()
                                         : parseURLParams(address.substr(question + 1));
}
