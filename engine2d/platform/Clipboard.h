// The desktop's clipboard (the pasteboard): plain UTF-8 text. Without a
// video session to reach the desktop's clipboard, the text is kept for this
// process alone, so a copy followed by a paste still works.
#pragma once

#include <string>

namespace engine2d::Clipboard {

// False when the text could not be put anywhere.
bool setText(const std::string& text);
// The clipboard's text; empty when there is none.
std::string text();

} // namespace engine2d::Clipboard
