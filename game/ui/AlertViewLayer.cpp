/*
 * Builds and runs a modal alert: a dimmed full-screen layer holding a rounded panel with an
 * optional title and message, any number of text fields, and the buttons. initAlert measures the
 * content to size the panel, then lays out labels and fields from the top down and buttons from
 * the bottom up. Each field's and button's frame is kept in the panel's coordinates, and the touch
 * handlers hit-test those frames. Button presses and the back key call the target's handler with a
 * button index, while typed text arrives through the IME delegate methods, is filtered by field
 * kind and redrawn by refreshField. The target is retained while the alert lives and released by
 * dismiss, cleanup or the destructor.
 */
#include "game/ui/AlertViewLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine2d/CCDirector.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/Utf8.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "engine2d/misc_nodes/RoundedPanel.h"
#include "game/ui/DialogButtonOrder.h"

using namespace engine2d;

namespace {

constexpr ccColor3B kAlertTitleColour = { 28, 48, 86 };
constexpr ccColor3B kAlertMessageColour = { 58, 62, 74 };
constexpr ccColor4B kAlertButtonFill = { 64, 136, 214, 255 };
constexpr ccColor4B kAlertButtonOutline = { 32, 82, 148, 255 };
constexpr ccColor4B kAlertCancelFill = { 138, 150, 168, 255 };
constexpr ccColor4B kAlertCancelOutline = { 88, 98, 116, 255 };
constexpr ccColor4B kAlertFieldFill = { 255, 255, 255, 255 };
constexpr ccColor4B kAlertFieldOutline = { 150, 156, 170, 255 };
constexpr ccColor3B kAlertFieldText = { 30, 30, 36 };
constexpr ccColor3B kAlertPlaceholderText = { 150, 155, 165 };
// Between a field's text and the ends of its box.
constexpr float kFieldMargin = 6;

struct AlertMetrics {
    float width;
    float padding;
    float gap;
    float titleSize;
    float messageSize;
    float buttonHeight;
    float buttonTextSize;
    float radius;
};

// Gives sizes for a tablet or a phone, with the panel width shrinking on a narrow screen. On a
// 320-wide phone the width is min(296, 290) = 290, which leaves 290 - 2 × 14 = 262 for the
// content.
AlertMetrics alertMetrics()
{
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    if (isPad()) {
        return { std::min(screen.width - 40.0f, 420.0f), 22, 12, 24, 19, 50, 20, 20 };
    }
    return { std::min(screen.width - 24.0f, 290.0f), 14, 8, 17, 14, 36, 15, 14 };
}

CCLabelTTF* alertLabel(const std::string& text, float width, float size, const ccColor3B& colour)
{
    // A height of 0 lets the label wrap to the width and take its height from the text.
    CCLabelTTF* label = CCLabelTTF::labelWithString(text.c_str(), CCSize(width, 0), kCCTextAlignmentCenter, PanelStyle::kFont, size);
    if (label) {
        label->setColor(colour);
    }
    return label;
}

} // namespace

AlertViewLayer* AlertViewLayer::create(const std::string& title, const std::string& message,
    const std::vector<std::string>& buttonTitles, const std::vector<FieldSpec>& fields, CCObject* target,
    ButtonHandler handler)
{
    auto* layer = new AlertViewLayer();
    if (!layer->initAlert(title, message, buttonTitles, fields, target, handler)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

AlertViewLayer::~AlertViewLayer()
{
    // Both steps check their own state, so they do nothing if dismiss has already run them.
    releaseKeyboard();
    releaseTarget();
}

bool AlertViewLayer::isNumberReplacement(const std::string& replacement)
{
    // Only the piece just typed is checked, not the field's whole text. Empty passes, and so do
    // "12", "-3" and "+5". "1a", " 5" and a number beyond long long's range (errno ERANGE) fail.
    if (replacement.empty()) {
        return true;
    }
    const char* start = replacement.c_str();
    char* end = nullptr;
    errno = 0;
    std::strtoll(start, &end, 10);
    // Leading blanks would be skipped by the reader; a field takes none.
    return end != start && *end == '\0' && errno == 0 && replacement[0] != ' ' && replacement[0] != '\t'
        && replacement[0] != '\n';
}

bool AlertViewLayer::isTextReplacement(const std::string& text, const std::string& replacement)
{
    // The field's text plus the new piece must fit in kMaxTextBytes, counted in bytes rather than
    // characters.
    if (text.size() + replacement.size() > kMaxTextBytes) {
        return false;
    }
    // Control characters and DEL are refused. After the unsigned cast, the bytes of multi-byte
    // UTF-8 characters are 0x80 or above, so they pass.
    return std::none_of(replacement.begin(), replacement.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool AlertViewLayer::initAlert(const std::string& title, const std::string& message,
    const std::vector<std::string>& buttonTitles, const std::vector<FieldSpec>& fields, CCObject* target,
    ButtonHandler handler)
{
    if (!initWithColor(PanelStyle::kDim)) {
        return false;
    }
    // The target lives while its dialog is up: an alert nobody keeps
    // would otherwise go with its frame and leave the buttons calling
    // nothing that exists.
    m_target = target;
    if (m_target) {
        m_target->retain();
    }
    m_handler = handler;
    AlertMetrics m = alertMetrics();
    const float inner = m.width - 2 * m.padding;

    CCLabelTTF* titleLabel = title.empty() ? nullptr : alertLabel(title, inner, m.titleSize, kAlertTitleColour);
    CCLabelTTF* messageLabel = message.empty() ? nullptr : alertLabel(message, inner, m.messageSize, kAlertMessageColour);
    const bool stacked = buttonTitles.size() > 2;
    // Up to two buttons share one row, while three or more get a row each; with no buttons there
    // are no button rows at all.
    const int rows = buttonTitles.empty() ? 0 : (stacked ? static_cast<int>(buttonTitles.size()) : 1);

    // Heights from the top down: title, message, fields, buttons.
    float content = m.padding;
    if (titleLabel) {
        content += titleLabel->getContentSize().height + m.gap;
    }
    if (messageLabel) {
        content += messageLabel->getContentSize().height + m.gap;
    }
    for (const FieldSpec& spec : fields) {
        // A field's height counts as at least 1 both here and in the layout below, so the measured
        // and laid-out heights agree.
        content += std::max(spec.frame.size.height, 1.0f) + m.gap;
    }
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    // Worked on a phone with a 20-high title, a 40-high message, no fields and two buttons:
    // content = 14 + 28 + 48 = 90, and the panel is 90 + 44 - 8 + 14 = 140. One gap is taken off
    // because no gap follows the top row of buttons.
    auto panelHeight = [&]() { return content + rows * (m.buttonHeight + m.gap) - (rows ? m.gap : 0) + m.padding; };
    // A tall stack of buttons gets slimmer buttons rather than leave the
    // screen.
    const float room = screen.height - 2 * m.gap;
    if (rows > 0 && panelHeight() > room) {
        // The overflow is spread over the rows, down to 60% of the normal height. Example: ten
        // rows with content 90 on a 480-high phone need 536 against a room of 464. Each button
        // loses 72 / 10 = 7.2 and becomes 28.8, above the 21.6 floor, and the panel comes out at
        // exactly 464.
        m.buttonHeight = std::max(m.buttonHeight * 0.6f, m.buttonHeight - (panelHeight() - room) / rows);
    }
    const float height = panelHeight();

    m_panel = RoundedPanel::create(m.width, height, m.radius, PanelStyle::kFill, PanelStyle::kOutline, 3.0f);
    if (!m_panel) {
        return false;
    }
    // The panel sits at the screen's centre. Everything below is placed in its own coordinates,
    // with the origin at its lower left, and touches are converted to the same space for
    // hit-testing.
    m_panel->setPosition(CCPoint(screen.width / 2, screen.height / 2));
    addChild(m_panel);

    float top = height - m.padding;
    // top walks down from the panel's upper padding; each label is centred across the panel, and
    // top then drops by its height plus a gap.
    for (CCLabelTTF* label : { titleLabel, messageLabel }) {
        if (!label) {
            continue;
        }
        const float h = label->getContentSize().height;
        label->setPosition(CCPoint(m.width / 2, top - h / 2));
        m_panel->addChild(label);
        top -= h + m.gap;
    }
    for (const FieldSpec& spec : fields) {
        // A field is never wider than the content area and is at least 1 across and 1 high.
        const float w = std::clamp(spec.frame.size.width, 1.0f, inner);
        const float h = std::max(spec.frame.size.height, 1.0f);
        Field field;
        field.frame = CCRect((m.width - w) / 2, top - h, w, h);
        field.input = spec.input;
        field.placeholder = spec.placeholder;
        if (CCSprite* box = RoundedPanel::create(w, h, std::min(6.0f, h / 2), kAlertFieldFill, kAlertFieldOutline, 1.5f)) {
            box->setPosition(CCPoint(m.width / 2, top - h / 2));
            m_panel->addChild(box);
        }
        field.label = CCLabelTTF::labelWithString("", PanelStyle::kFont, std::min(m.messageSize + 2, h * 0.7f));
        if (field.label) {
            field.label->setColor(kAlertFieldText);
            field.label->setPosition(CCPoint(m.width / 2, top - h / 2));
            m_panel->addChild(field.label);
        }
        m_fields.push_back(field);
        // This is called after push_back because refreshField looks the field up by index in
        // m_fields.
        refreshField(static_cast<int>(m_fields.size()) - 1);
        top -= h + m.gap;
    }

    // Buttons from the bottom up: two side by side in the game's order of
    // confirming and cancelling buttons, or stacked with the cancel button
    // lowest.
    const float columnWidth = stacked || buttonTitles.size() < 2 ? inner : (inner - m.gap) / 2;
    for (size_t i = 0; i < buttonTitles.size(); ++i) {
        const bool cancel = i == 0;
        int row = 0;
        int column = 0;
        if (stacked) {
            // Stacked, the first button is the cancel button on row 0 at the bottom, and the
            // others count down from the top. With three buttons, button 1 is on row 2, button 2
            // on row 1 and button 0 on row 0.
            row = cancel ? 0 : static_cast<int>(buttonTitles.size() - i);
        } else if (buttonTitles.size() == 2) {
            column = DialogButtonOrder::column(cancel);
        }
        const float x = m.padding + column * (columnWidth + m.gap);
        const float y = m.padding + row * (m.buttonHeight + m.gap);
        Button button;
        button.frame = CCRect(x, y, columnWidth, m.buttonHeight);
        // Button 0 gets the grey cancel colours only when there is another button to choose; a
        // lone button gets the main colours.
        button.face = RoundedPanel::create(columnWidth, m.buttonHeight, m.buttonHeight / 2,
            cancel && buttonTitles.size() > 1 ? kAlertCancelFill : kAlertButtonFill,
            cancel && buttonTitles.size() > 1 ? kAlertCancelOutline : kAlertButtonOutline, 2.0f);
        if (button.face) {
            button.face->setPosition(CCPoint(x + columnWidth / 2, y + m.buttonHeight / 2));
            m_panel->addChild(button.face);
            if (CCLabelTTF* caption
                = CCLabelTTF::labelWithString(buttonTitles[i].c_str(), PanelStyle::kFont, m.buttonTextSize)) {
                caption->setPosition(CCPoint(columnWidth / 2, m.buttonHeight / 2));
                button.face->addChild(caption);
            }
        }
        m_buttons.push_back(button);
    }
    setTouchEnabled(true);
    return true;
}

int AlertViewLayer::backKeyButton() const
{
    // An unset or out-of-range choice falls back to button 0, the cancel button.
    return m_backKeyButton >= 0 && m_backKeyButton < buttonCount() ? m_backKeyButton : 0;
}

void AlertViewLayer::keyBackClicked()
{
    // The handler gets the button index as if that button had been tapped; this method does not
    // remove the alert itself.
    if (!m_buttons.empty() && m_target && m_handler) {
        (m_target->*m_handler)(backKeyButton());
    }
}

void AlertViewLayer::registerWithTouchDispatcher()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The alert swallows the touches it takes, so they reach no targeted handler behind it.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

int AlertViewLayer::buttonAt(const CCPoint& point) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].frame.containsPoint(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AlertViewLayer::fieldAt(const CCPoint& point) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].frame.containsPoint(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AlertViewLayer::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    const CCPoint point = m_panel->convertTouchToNodeSpace(touch);
    m_pressedButton = buttonAt(point);
    // A pressed button is tinted at once and un-tinted on release, and the same touch may also
    // focus a field.
    if (m_pressedButton >= 0 && m_buttons[m_pressedButton].face) {
        m_buttons[m_pressedButton].face->setColor(PanelStyle::kPressed);
    }
    const int field = fieldAt(point);
    if (field >= 0) {
        focusField(field);
    }
    // Every touch is the alert's while it is up.
    return true;
}

void AlertViewLayer::ccTouchEnded(CCTouch* touch, void* /*event*/)
{
    const int pressed = m_pressedButton;
    m_pressedButton = -1;
    if (pressed < 0) {
        return;
    }
    if (m_buttons[pressed].face) {
        m_buttons[pressed].face->setColor(PanelStyle::kUnpressed);
    }
    // A press counts only if the finger lifts over the button it went down on; sliding off drops
    // it.
    if (buttonAt(m_panel->convertTouchToNodeSpace(touch)) != pressed) {
        return;
    }
    if (m_target && m_handler) {
        (m_target->*m_handler)(pressed);
    }
}

void AlertViewLayer::focusField(int index)
{
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    // The IME delegate is added once and remembered in m_registeredForText, but it is attached on
    // every focus so the keyboard serves whichever field was tapped.
    if (!m_registeredForText) {
        ime->addDelegate(this);
        m_registeredForText = true;
    }
    ime->attachDelegateWithIME(this);
    const int previous = m_focusedField;
    m_focusedField = index;
    // The previous field is redrawn so it loses its caret before the new one gains it.
    if (previous >= 0) {
        refreshField(previous);
    }
    refreshField(index);
}

void AlertViewLayer::refreshField(int index)
{
    Field& field = m_fields[index];
    if (!field.label) {
        return;
    }
    // A caret shows which field takes the typing.
    const char* caret = index == m_focusedField ? "|" : "";
    // An empty field with a placeholder shows the placeholder in grey with the caret before it;
    // otherwise the field shows its text, masked for hidden fields, with the caret after it.
    if (field.text.empty() && !field.placeholder.empty()) {
        field.label->setString((caret + field.placeholder).c_str());
        field.label->setColor(kAlertPlaceholderText);
    } else {
        const std::string shown
            = field.input == FieldInput::HiddenText ? Utf8::hiddenText(field.text) : field.text;
        field.label->setString((shown + caret).c_str());
        field.label->setColor(kAlertFieldText);
    }
    // A long text or placeholder shrinks rather than spill out of its box.
    const float natural = field.label->getContentSize().width;
    const float room = field.frame.size.width - 2 * kFieldMargin;
    // Example: a 300-wide label in a 200-wide field has 200 - 12 = 188 of room and is scaled to
    // 188 / 300 ≈ 0.63.
    field.label->setScale(natural > room && room > 0 ? room / natural : 1.0f);
}

CCLabelTTF* AlertViewLayer::fieldLabel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_fields.size()) ? m_fields[index].label : nullptr;
}

void AlertViewLayer::insertText(const char* text, std::size_t length)
{
    if (m_focusedField < 0 || !text) {
        return;
    }
    const std::string typed(text, length);
    // A lone return or newline adds nothing to the field.
    if (typed == "\n" || typed == "\r") {
        return;
    }
    Field& field = m_fields[m_focusedField];
    const bool taken = field.input == FieldInput::Numbers ? isNumberReplacement(typed)
                                                          : isTextReplacement(field.text, typed);
    if (!taken) {
        return;
    }
    field.text += typed;
    refreshField(m_focusedField);
}

void AlertViewLayer::deleteBackward()
{
    if (m_focusedField < 0 || m_fields[m_focusedField].text.empty()) {
        return;
    }
    // A whole character goes, not the last byte of its UTF-8 form.
    std::string& text = m_fields[m_focusedField].text;
    // UTF-8 continuation bytes have the form 10xxxxxx, and they are popped until the lead byte is
    // last; then that byte goes too. For "é", bytes C3 A9, A9 goes in the loop and C3 after it.
    // The size check keeps the final pop from running on an empty string.
    while (text.size() > 1 && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    text.pop_back();
    refreshField(m_focusedField);
}

const std::string& AlertViewLayer::fieldText(int index) const
{
    // A static empty string lets an unknown index still return a reference that stays valid.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(m_fields.size()) ? m_fields[index].text : none;
}

CCPoint AlertViewLayer::buttonCentre(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) {
        // (-1, -1) marks an index with no button, while a valid index gives the button's centre in
        // world coordinates.
        return CCPoint(-1, -1);
    }
    const CCRect& f = m_buttons[index].frame;
    return m_panel->convertToWorldSpace(CCPoint(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2));
}

CCPoint AlertViewLayer::fieldCentre(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_fields.size())) {
        return CCPoint(-1, -1);
    }
    const CCRect& f = m_fields[index].frame;
    return m_panel->convertToWorldSpace(CCPoint(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2));
}

void AlertViewLayer::releaseKeyboard()
{
    if (m_registeredForText) {
        CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
        m_registeredForText = false;
    }
}

void AlertViewLayer::releaseTarget()
{
    // The member is cleared before the release, so anything that release sets off finds no target
    // to release again.
    CCObject* target = m_target;
    m_target = nullptr;
    if (target) {
        target->release();
    }
}

void AlertViewLayer::dismiss()
{
    // The keyboard and the target are released before the removal, so neither is left waiting on
    // onExit or cleanup.
    releaseKeyboard();
    releaseTarget();
    removeFromParentAndCleanup(true);
}

void AlertViewLayer::onExit()
{
    // Leaving the screen ends the keyboard link but keeps the target.
    releaseKeyboard();
    CCLayerColor::onExit();
}

void AlertViewLayer::cleanup()
{
    // Gone with its scene, unanswered: the alert may go too. A dialog only
    // moved elsewhere keeps it.
    releaseTarget();
    CCLayerColor::cleanup();
}
