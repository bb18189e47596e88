// The in-game free-cannon button: while a free cannon is equipped in the
// one-player scene it stands over the backpack's shell button with the
// shots left, and a glow pulses on the cannon. Special shells are put aside
// while it shows and equipped again when it goes.
#pragma once

namespace engine2d {
class CCLabelAtlas;
class CCNode;
class CCSprite;
}

class DRFreeWeaponSprite {
public:
    static DRFreeWeaponSprite& sharedSprite();

    virtual engine2d::CCSprite* getEffect() const { return m_effect; }
    virtual void setEffect(engine2d::CCSprite* effect) { m_effect = effect; }
    virtual ~DRFreeWeaponSprite() = default;

    // Shows the button in the game scene's HUD layer, unless it shows or the
    // scene is the two-player one.
    void show();
    // The label shows the current cannon level's shots left.
    void updateCount();
    void hideFreeWeapon() { hide(); }
    // Takes the button down, gives the shells back and clears the free
    // cannon's in-use flag.
    void hide();
    // Forgets the button of an earlier scene.
    void reset();

    bool isShown() const { return m_shown; }
    engine2d::CCSprite* getButton() const { return m_button; }
    engine2d::CCLabelAtlas* getLabel() const { return m_label; }

private:
    DRFreeWeaponSprite() = default;
    // Lets go of the three nodes, taking them out of the scene.
    void dropNodes();

    // Each retained while it is kept, so that a scene going away under
    // them leaves nothing dangling.
    engine2d::CCSprite* m_effect = nullptr;
    engine2d::CCSprite* m_button = nullptr;
    engine2d::CCLabelAtlas* m_label = nullptr;
    int m_savedShell = 0;
    bool m_shown = false;
};
