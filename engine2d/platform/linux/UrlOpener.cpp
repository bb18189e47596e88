/*
 * Opens web and mail addresses through the desktop's opener program. isAllowed() limits the
 * schemes and characters that can be passed on. open() refuses anything else, and does nothing
 * without a display. Otherwise it spawns the opener and reaps it on a detached thread.
 */
#include "engine2d/platform/UrlOpener.h"

#include "engine2d/platform/Report.h"
#include "engine2d/platform/linux/Desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <thread>

extern char** environ;

namespace engine2d::UrlOpener {

bool isAllowed(const char* url)
{
    if (!url) {
        return false;
    }
    bool schemeAllowed = false;
    for (const char* scheme : { "http:", "https:", "mailto:" }) {
        if (strncasecmp(url, scheme, std::strlen(scheme)) == 0) {
            schemeAllowed = true;
        }
    }
    if (!schemeAllowed) {
        return false;
    }
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(url); *c; ++c) {
        if (*c <= ' ' || *c == 0x7f) {
            return false;
        }
    }
    return true;
}

bool hasDesktop() { return Desktop::hasDisplay(); }

bool open(const char* url)
{
    if (!isAllowed(url)) {
        report("refused to open URL '%s' (only http, https and mailto)", url ? url : "");
        return false;
    }
    if (!hasDesktop()) {
        report("no display, not opening URL %s", url);
        // Having no display still counts as handled.
        return true;
    }
    char program[] = "xdg-open";
    std::string argument = url;
    // argv needs writable strings, so the program name and the URL are copied into local buffers.
    char* argv[] = { program, argument.data(), nullptr };
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        report("cannot start xdg-open: %s", std::strerror(error));
        return false;
    }
    // The opener may take a while to hand over to a browser; reap it away
    // from the main thread so that no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace engine2d::UrlOpener
