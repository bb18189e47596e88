// A demo fish of the main menu: a frame-animation sprite on the menu's fish
// batch that swims a quintic Bezier curve once, turned along its way.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCSpriteBatchNode;
}

class MoveDataBezier;
class QNSprite;

class MainMenuFish : public engine2d::CCObject {
public:
    MainMenuFish() = default;
    // Takes the sprite off the batch and stops it.
    ~MainMenuFish() override;

    // Autoreleased, playing on the batch at (0, 0); null when the sprite
    // data of the name cannot be read.
    static MainMenuFish* create(const std::string& spriteName, engine2d::CCSpriteBatchNode* batch);

    // Puts the fish at the curve's start with the curve's animation.
    void start(const MoveDataBezier& move);
    // One frame along the curve; true once the curve's time has run out (a
    // curve of no time ends at once, at its end point).
    bool advance(float dt);
    void setPosition(const engine2d::CCPoint& position);

    engine2d::CCPoint getPosition() const { return m_position; }
    QNSprite* getSprite() const { return m_sprite; }

private:
    bool init(const std::string& spriteName, engine2d::CCSpriteBatchNode* batch);
    engine2d::CCPoint curveAt(float t) const;

    QNSprite* m_sprite = nullptr; // retained
    engine2d::CCPoint m_start;
    float m_duration = 0;
    float m_elapsed = 0;
    engine2d::CCPoint m_end;
    engine2d::CCPoint m_control1;
    engine2d::CCPoint m_control2;
    engine2d::CCPoint m_control3;
    engine2d::CCPoint m_control4;
    engine2d::CCPoint m_position;
};
