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
// read as empty, with one line on the log, and replaced at the next write.
//
// A launch reads the record once a day, at its first use, and holds the
// day's counts in memory from then on, whatever becomes of the file: every
// reader of the launch shares them, and a file removed, damaged or put out
// of reach later takes nothing from them. Where the record cannot be
// written, the next launch would start the day's count again: canRecord()
// then says so, and the carousel fetches nothing more that launch, with
// one line on the log. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

class AdDownloadFailures {
public:
    // Two files for each ad a list may hold.
    static constexpr std::size_t kMaxFiles = 128;
    // The day's line and kMaxFiles digests fit well within it.
    static constexpr std::size_t kMaxRecordBytes = 16u << 10;

    // The record's path.
    static std::string path();

    // Brings today's record in.
    AdDownloadFailures() { read(); }
    // Read from the file at the launch's first use of the record on its
    // day, else as the launch holds it.
    void read();

    bool contains(const std::string& url) const;
    // Adds the URL to today's record and writes it (a day that changed
    // since the record was read starts a new one).
    void add(const std::string& url);
    // The bytes today's downloads took, as last read or added.
    std::uint64_t bytesToday() const;
    // Adds to them, as add() does.
    void addBytes(std::uint64_t bytes);
    // Whether the record can be kept: the first ask of a launch writes it
    // to find out. Once a write failed, false for the rest of the launch.
    bool canRecord();

    // The current time: the fixed one when a test set it, else the system's.
    static std::time_t now();
    // From now on now() answers this time; 0 goes back to the system clock.
    static void setNow(std::time_t seconds);
    // Drops what the launch holds, as the next launch starts without it.
    static void forgetLaunch();

private:
    static int today();
    static void write();
};
