// The ad carousel's record of the day's downloads, kept across launches in
// the carousel's cache folder (Caches/"AdCarousel"/"FailedDownloads"): the
// files whose download failed today, so that a launch later the same day
// does not fetch again what cannot be had (a file refused for its size, or
// a server that keeps failing, would cost the same traffic at every
// launch), and the bytes today's downloads took in all, which the carousel
// holds to a bound of its own. The next day every file is asked again.
//
// The file holds a line "day yyyyMMdd" (local time), a line "bytes N", and
// then one URL per line as the SHA-256 of its text, as the download cache
// names its files: the URLs themselves are stored nowhere. A record without
// the bytes line counts none. It keeps the kMaxFiles latest URLs. A
// record that is too large, not a regular file, or not in that form is
// read as empty, with one line on the log (once for each reader), and
// replaced at the next failure. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class AdDownloadFailures {
public:
    // Two files for each ad a list may hold.
    static constexpr std::size_t kMaxFiles = 128;
    // The day's line and kMaxFiles digests fit well within it.
    static constexpr std::size_t kMaxRecordBytes = 16u << 10;

    // The record's path.
    static std::string path();

    // Reads today's record.
    AdDownloadFailures() { read(); }
    // Reads it afresh: another carousel of this run may have added to it.
    void read();

    bool contains(const std::string& url) const;
    // Adds the URL to today's record and writes it (a day that changed
    // since the record was read starts a new one).
    void add(const std::string& url);
    // The bytes today's downloads took, as last read or added.
    std::uint64_t bytesToday() const;
    // Adds to them, as add() does.
    void addBytes(std::uint64_t bytes);

    // The current time: the fixed one when a test set it, else the system's.
    static std::time_t now();
    // From now on now() answers this time; 0 goes back to the system clock.
    static void setNow(std::time_t seconds);

private:
    static int today();
    void write();
    void reportUnreadable(const std::string& why);

    int m_day = 0;
    std::uint64_t m_bytes = 0;
    // Oldest first.
    std::vector<std::string> m_digests;
    bool m_reportedRead = false;
    bool m_reportedWrite = false;
};
