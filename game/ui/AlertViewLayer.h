// The alert's dialog: the screen dimmed, a rounded panel in the middle with
// the title, the message, the fields and up to five buttons. Two buttons
// sit side by side, the first (the cancel button) where every dialog of the
// game puts its cancelling button (DialogButtonOrder); more stack one under
// the other, the cancel button at the bottom. The layer claims every touch ahead of
// the scene, so nothing below it can be touched, and the back key answers
// as a tap on one of its buttons would: the first (the cancel button)
// unless the alert names another. A tap on a field gives it
// the keyboard (the engine's text input, fed by SDL text input); number
// fields accept digits only, text fields any text but control characters,
// up to kMaxTextBytes; both take deletions. A hidden field takes text as a
// text field does but shows one mark per character, never the text. An
// empty field shows its placeholder, greyed. The fields stack under the
// message at the width and height of their frames.
#pragma once

#include <string>
#include <vector>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/text_input_node/CCIMEDelegate.h"
#include "game/ui/BackKeyPanel.h"

namespace engine2d {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}

class AlertViewLayer : public BackKeyPanel<engine2d::CCLayerColor>, public engine2d::CCIMEDelegate {
public:
    // Ahead of the menus of the scene (-128).
    static constexpr int kTouchPriority = -1024;
    using ButtonHandler = void (engine2d::CCObject::*)(int index);
    // The longest text a text field holds.
    static constexpr std::size_t kMaxTextBytes = 128;

    enum class FieldInput { Numbers, Text, HiddenText };
    struct FieldSpec {
        engine2d::CCRect frame;
        FieldInput input = FieldInput::Numbers;
        // Shown while the field is empty; none when empty.
        std::string placeholder;
    };

    // Autoreleased; null when it cannot be built. The handler hears the
    // tapped button's index.
    static AlertViewLayer* create(const std::string& title, const std::string& message,
        const std::vector<std::string>& buttonTitles, const std::vector<FieldSpec>& fields,
        engine2d::CCObject* target, ButtonHandler handler);
    ~AlertViewLayer() override;

    // The number fields' filter: a replacement is taken when it is empty
    // (a deletion) or reads whole as a decimal integer (digits with an
    // optional sign).
    static bool isNumberReplacement(const std::string& replacement);
    // The text fields' filter: no control characters, and the field's
    // text stays within kMaxTextBytes.
    static bool isTextReplacement(const std::string& text, const std::string& replacement);

    // Takes the layer off its parent and gives the keyboard back.
    void dismiss();

    // The button the back key answers as; an index without a button leaves
    // it to the cancel button.
    void setBackKeyButton(int index) { m_backKeyButton = index; }
    int backKeyButton() const;

    // Where the button with this index is on the screen (for taps).
    engine2d::CCPoint buttonCentre(int index) const;
    engine2d::CCPoint fieldCentre(int index) const;
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    const std::string& fieldText(int index) const;
    // The field that has the keyboard, or -1.
    int focusedField() const { return m_focusedField; }
    // What the field shows: its text, its marks or its placeholder; null
    // for a field that does not exist.
    engine2d::CCLabelTTF* fieldLabel(int index) const;
    engine2d::CCSprite* getPanel() const { return m_panel; }

    void onExit() override;
    void cleanup() override;
    void registerWithTouchDispatcher() override;
    void keyBackClicked() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;

    void insertText(const char* text, std::size_t length) override;
    void deleteBackward() override;

private:
    AlertViewLayer() = default;
    bool initAlert(const std::string& title, const std::string& message,
        const std::vector<std::string>& buttonTitles, const std::vector<FieldSpec>& fields,
        engine2d::CCObject* target, ButtonHandler handler);
    int buttonAt(const engine2d::CCPoint& point) const;
    int fieldAt(const engine2d::CCPoint& point) const;
    void focusField(int index);
    void refreshField(int index);
    void releaseKeyboard();
    void releaseTarget();

    struct Field {
        engine2d::CCRect frame; // in the panel
        engine2d::CCLabelTTF* label = nullptr;
        std::string text;
        FieldInput input = FieldInput::Numbers;
        std::string placeholder;
    };
    struct Button {
        engine2d::CCRect frame; // in the panel
        engine2d::CCSprite* face = nullptr;
    };

    engine2d::CCSprite* m_panel = nullptr; // a child
    std::vector<Button> m_buttons;
    std::vector<Field> m_fields;
    engine2d::CCObject* m_target = nullptr; // retained while the dialog is up
    ButtonHandler m_handler = nullptr;
    int m_pressedButton = -1;
    int m_focusedField = -1;
    bool m_registeredForText = false;
    int m_backKeyButton = 0;
};
