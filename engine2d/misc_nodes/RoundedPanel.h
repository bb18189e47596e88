// Rounded rectangles drawn at run time, for the panels and buttons that have
// no picture in the bundle (alerts, overlays, ad panels): a fill, an optional
// outline, smooth edges, at the screen's pixel density.
#pragma once

#include "engine2d/base_nodes/ccTypes.h"

namespace engine2d {
class CCSprite;
}

// The one look of the panels drawn at run time (the alerts, the Game
// Center's screens): the dimming behind them, the panel and its outline,
// the labels' face and the tint of a pressed button.
namespace PanelStyle {

constexpr const char* kFont = "Arial Rounded MT Bold";
constexpr engine2d::ccColor4B kDim = { 0, 0, 0, 120 };
constexpr engine2d::ccColor4B kFill = { 250, 246, 235, 255 };
constexpr engine2d::ccColor4B kOutline = { 52, 84, 132, 255 };
constexpr engine2d::ccColor3B kPressed = { 170, 170, 170 };
constexpr engine2d::ccColor3B kUnpressed = { 255, 255, 255 };

} // namespace PanelStyle

namespace RoundedPanel {

// An autoreleased sprite of the size in points; an outline of width 0 has
// none. Null (reported) when the size is empty.
engine2d::CCSprite* create(float width, float height, float radius, const engine2d::ccColor4B& fill,
    const engine2d::ccColor4B& outline = { 0, 0, 0, 0 }, float outlineWidth = 0.0f);

} // namespace RoundedPanel
