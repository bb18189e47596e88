// The weapon-type chooser the score bar pops up over its shell button: a row
// of three buttons on a tip plate, ordinary shots, enhanced shells and
// confusion shells, each with a badge of what is left (or a bar when none
// is), the equipped kind under a square. A choice equips the kind when there
// are shells of it and closes the chooser. It takes part in the special
// shells' teaching: opened at step 3 it moves the teaching on to 5;
// choosing confusion shells then gives 6, closing without a choice 2.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

namespace engine2d {
class CCArray;
class CCMenuItem;
}

class CWeaponTypeSwitchLayer : public engine2d::CCLayer {
public:
    // Each button's tag is its shell kind.
    static constexpr int kNormalKind = 0;
    static constexpr int kConfusionKind = 1;
    static constexpr int kEnhancedKind = 2;
    // The square that marks the equipped kind, a child of its button.
    static constexpr int kSelectionTag = 77;

    CWeaponTypeSwitchLayer() = default;
    ~CWeaponTypeSwitchLayer() override;

    // Autoreleased; null outside the one-player game scene.
    static CWeaponTypeSwitchLayer* create();

    bool init() override;
    // Points the special-shell teaching's finger at the confusion button.
    void onEnter() override;
    // Takes the chooser off its parent; a teaching step of 5 starts over at 2.
    void close();
    // Puts the square on the button of the equipped kind.
    void markSelection();

    void onNormalButton(engine2d::CCObject* sender);
    void onEnhancedButton(engine2d::CCObject* sender);
    void onConfusionButton(engine2d::CCObject* sender);

    // The buttons in the order added: normal, enhanced, confusion.
    engine2d::CCArray* getButtons() const { return m_buttons; }
    int getRightEdge() const { return m_rightEdge; }
    int getButtonCount() const { return m_buttonCount; }

private:
    // A button of the kind from its two pictures, each a frame of the frame
    // cache or else a file, placed after the ones before it, with its badge.
    void addTypeButton(int kind, const char* normal, bool normalFromFrame, const char* selected,
        bool selectedFromFrame, engine2d::SEL_MenuHandler handler);
    void addBadge(engine2d::CCMenuItem* item, int kind);
    // Equips a special kind when the player has shells of it.
    void chooseSpecialKind(int kind);

    engine2d::CCArray* m_buttons = nullptr; // retained
    int m_rightEdge = 0;
    int m_buttonCount = 0;
    // The teaching moved on as the chooser opened: its finger is due.
    bool m_confusionHintDue = false;
};
