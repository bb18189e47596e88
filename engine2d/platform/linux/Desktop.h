// Whether this process runs inside a desktop session (X11 or Wayland), where a
// window can open and URLs can be handed to the desktop's opener.
#pragma once

namespace engine2d::Desktop {

bool hasDisplay();

} // namespace engine2d::Desktop
