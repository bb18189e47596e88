/*
 * Keeps the reminder schedule in a text file in the Library folder, with no copy in memory: each
 * call loads the file, changes the list and writes it back whole with an atomic write. load parses
 * it line by line; any bad line, a last line without a break, or more than kMaxScheduled lines
 * makes it report the file and rewrite it empty. store sorts by fire date and flattens each body
 * with oneLine, so what it writes parses again.
 */
#include "engine2d/platform/LocalNotifications.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace engine2d::LocalNotifications {

namespace {

    // One notification a line: fire date, badge and body, separated by tabs.
    const char* const kFileName = "Notifications.txt";

    // Control characters and DEL become blanks, so a body holding a tab or line break cannot split
    // its line or its fields: "a\tb\nc" is written as "a b c".
    std::string oneLine(const std::string& text)
    {
        std::string line = text;
        for (char& c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                c = ' ';
            }
        }
        return line;
    }

    // The whole text must be the number and lie in [low, high]: strtoll sets errno on overflow,
    // and an end short of the text, as in "12x", fails; texts over 20 characters are not tried.
    bool parseNumber(const std::string& text, long long low, long long high, long long& value)
    {
        if (text.empty() || text.size() > 20) {
            return false;
        }
        errno = 0;
        char* end = nullptr;
        value = std::strtoll(text.c_str(), &end, 10);
        return errno == 0 && end == text.c_str() + text.size() && value >= low && value <= high;
    }

    bool parseLine(const std::string& line, Notification& notification)
    {
        std::size_t first = line.find('\t');
        // With no first tab the search for a second is skipped, so any line with fewer than two
        // tabs fails.
        std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            return false;
        }
        long long date = 0;
        long long badge = 0;
        if (!parseNumber(line.substr(0, first), 0, 253402300799LL, date)
            || !parseNumber(line.substr(first + 1, second - first - 1), 0, 99999, badge)) {
            return false;
        }
        notification.fireDate = static_cast<std::time_t>(date);
        notification.badge = static_cast<int>(badge);
        notification.alertBody = line.substr(second + 1);
        // store never writes a tab inside a body, so a third tab means the line was not written by
        // it.
        return notification.alertBody.find('\t') == std::string::npos;
    }

    // Declared ahead because load rewrites a damaged file through it.
    bool store(std::vector<Notification> list);

    // The schedule in the file; a file that cannot be read whole is reported
    // and rebuilt empty.
    std::vector<Notification> load()
    {
        std::vector<Notification> list;
        const std::string path = filePath();
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            return list;
        }
        std::vector<unsigned char> bytes;
        bool good = FileIO::readWholeFile(path, "rb", bytes);
        std::string text(bytes.begin(), bytes.end());
        std::size_t start = 0;
        while (good && start < text.size()) {
            std::size_t end = text.find('\n', start);
            // The count is checked before the line is read, so a file of exactly kMaxScheduled
            // lines loads and one more line fails.
            if (end == std::string::npos || list.size() >= kMaxScheduled) {
                good = false;
                break;
            }
            Notification notification;
            good = parseLine(text.substr(start, end - start), notification);
            list.push_back(std::move(notification));
            start = end + 1;
        }
        if (!good) {
            report("the reminder schedule %s cannot be read; it is rebuilt", path.c_str());
            list.clear();
            // Writing the empty list keeps later loads from reporting the same file again.
            store(list);
        }
        return list;
    }

    bool store(std::vector<Notification> list)
    {
        // Stable, so reminders with the same fire date keep the order they were added in.
        std::stable_sort(list.begin(), list.end(),
            [](const Notification& a, const Notification& b) { return a.fireDate < b.fireDate; });
        std::string text;
        for (const Notification& notification : list) {
            text += std::to_string(static_cast<long long>(notification.fireDate)) + "\t"
                + std::to_string(notification.badge) + "\t" + oneLine(notification.alertBody) + "\n";
        }
        if (!FileIO::writeFileAtomically(filePath(), text.data(), text.size())) {
            report("cannot write the reminder schedule %s", filePath().c_str());
            return false;
        }
        return true;
    }

} // namespace

std::string filePath() { return AppFolders::library() + "/" + kFileName; }

bool cancelAll() { return store({}); }

bool schedule(const Notification& notification)
{
    std::vector<Notification> list = load();
    if (list.size() >= kMaxScheduled) {
        report("the reminder schedule is full; a reminder is dropped");
        return false;
    }
    Notification kept = notification;
    // Clamped into the ranges parseLine accepts: a badge of 120000 is stored as 99999, a negative
    // date as 0.
    kept.badge = std::clamp(kept.badge, 0, 99999);
    kept.fireDate = std::max<std::time_t>(kept.fireDate, 0);
    list.push_back(kept);
    return store(std::move(list));
}

std::vector<Notification> scheduled()
{
    std::vector<Notification> list = load();
    std::stable_sort(list.begin(), list.end(),
        [](const Notification& a, const Notification& b) { return a.fireDate < b.fireDate; });
    return list;
}

std::vector<Notification> takeDue(std::time_t now)
{
    std::vector<Notification> list = scheduled();
    // A date equal to now is due: with now 100 and dates 90, 100, 150, the first two are taken and
    // only 150 is written back.
    auto firstLater = std::find_if(list.begin(), list.end(), [now](const Notification& n) { return n.fireDate > now; });
    std::vector<Notification> due(list.begin(), firstLater);
    if (!due.empty()) {
        // The file is rewritten only when something was taken.
        store(std::vector<Notification>(firstLater, list.end()));
    }
    return due;
}

} // namespace engine2d::LocalNotifications
