/*
 * Checks once per run whether the server's version is newer than the installed one, and if so
 * shows an alert whose first button opens the store page. versionNumbers splits each version text
 * into five numbers, which compareVersion compares position by position.
 */
#include "online/NewVersionCheckHandel.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/UrlOpener.h"
#include "game/ports/ShellPort.h"

#include <cctype>
#include <string>

namespace {

// The numbers of a version text at positions 0 to 4.
void versionNumbers(const char* text, long (&numbers)[5])
{
    const std::string version = text;
    std::size_t start = 0;
    for (long& number : numbers) {
        number = 0;
        // A start past the end marks the text as used up, so the remaining positions stay 0.
        if (start > version.size()) {
            continue;
        }
        std::size_t end = version.find('.', start);
        const std::string part = version.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only leading digits count, at most nine per part, so each number fits in a long.
        // Example: "2.10b.3" gives 2, 10, 3, 0, 0.
        for (std::size_t i = 0; i < part.size() && i < 9 && std::isdigit(static_cast<unsigned char>(part[i])); ++i) {
            number = number * 10 + (part[i] - '0');
        }
        start = end == std::string::npos ? version.size() + 1 : end + 1;
    }
}

} // namespace

NewVersionCheckHandel* NewVersionCheckHandel::sharedHandel()
{
    static NewVersionCheckHandel* handel = new NewVersionCheckHandel();
    return handel;
}

void NewVersionCheckHandel::checkVersion(const char* onlineVersion)
{
    if (!m_shouldCheck || !onlineVersion) {
        return;
    }
    // Cleared before comparing, so later calls do nothing even when this one finds no update; a
    // null version does not use up the check.
    m_shouldCheck = false;
    const std::string installed = ShellPort::shared().getBundleVersionString();
    if (compareVersion(installed.c_str(), onlineVersion) == -1) {
        showAlertView();
    }
}

int NewVersionCheckHandel::compareVersion(const char* installed, const char* online)
{
    if (!installed || !online) {
        return 0;
    }
    long mine[5];
    long theirs[5];
    versionNumbers(installed, mine);
    versionNumbers(online, theirs);
    for (int i = 0; i < 5; ++i) {
        if (mine[i] != theirs[i]) {
            // The first differing position decides. Example: "1.7" against "1.10" compares 7 with
            // 10 and returns -1.
            return theirs[i] < mine[i] ? 1 : -1;
        }
    }
    return 0;
}

void NewVersionCheckHandel::showAlertView()
{
    ShellPort& shell = ShellPort::shared();
    wrapper::CCAlertView::create("", shell.getLocalizedString("New Version Available"), this,
        { shell.getLocalizedString("OK"), shell.getLocalizedString("Cancel") })
        ->show();
}

void NewVersionCheckHandel::alertViewClickedButtonAtIndex(int index)
{
    // Index 0 is the first button, "OK"; any other index does nothing.
    if (index == 0) {
        engine2d::UrlOpener::open(storePageUrl().c_str());
    }
}
