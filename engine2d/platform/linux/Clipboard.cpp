/*
 * Keeps the last text set inside the process and, when SDL's video part is initialised, also puts
 * it on the desktop clipboard and reads it back from there.
 */
#include "engine2d/platform/Clipboard.h"

#include <SDL.h>

#include "engine2d/platform/Report.h"

namespace engine2d::Clipboard {

namespace {

std::string& processClipboard()
{
    // Made on first use and kept for the life of the process.
    static std::string text;
    return text;
}

bool desktopReachable() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

bool setText(const std::string& text)
{
    // Stored before the desktop check, so text() returns it whenever SDL's video part is not
    // initialised.
    processClipboard() = text;
    if (!desktopReachable()) {
        return true;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        report("cannot put the text on the clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

std::string text()
{
    if (!desktopReachable()) {
        return processClipboard();
    }
    char* copied = SDL_GetClipboardText();
    // SDL hands back a copy to be released with SDL_free; null reads as an empty string.
    std::string result = copied ? copied : "";
    SDL_free(copied);
    return result;
}

} // namespace engine2d::Clipboard
