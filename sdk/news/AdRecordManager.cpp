/*
 * Tracks which server news messages are new, stored, used or worth showing again, and polls the
 * server for the current list. One shared instance, made on first use, owns a RecordStore opened
 * in its constructor and a JSONLoader made afresh for each poll. The scheduler calls
 * updateTimerFired every kPollSeconds, which starts a poll; a parsed reply goes to
 * updateWithMessages, which rebuilds the new and older identifier lists from the store's rows and
 * posts the notification. Failed polls retry at once while the process-wide retry count allows.
 * Every store query returns false when the store is not open, and the two date helpers share one
 * pattern splitter.
 */
#include "sdk/news/AdRecordManager.h"

#include "sdk/common/LibraryStore.h"
#include "sdk/news/InfoListAddress.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/RecordStore.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/CCNotificationCenter.h"

#include <json/writer.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The shared instance; null until shareAdRecordManager runs, and null again after purgeShared.
AdRecordManager* g_manager = nullptr;

constexpr const char* kCreateTable
    = "create table if not exists AdRecord(id INTEGER PRIMARY KEY AUTOINCREMENT, adID TEXT, cellType TEXT, "
      "imageURL TEXT, title TEXT, summary TEXT, touchAction TEXT, actionParameter TEXT, popUpRect TEXT, "
      "sortIndex TEXT, titleColor TEXT, messageColor TEXT, isUsed INTEGER)";
// The index serves the lookups by adID in isAdIsExistInDataBase, adRecordIsUsed and
// setRecordIsUsed. Nothing makes adID unique, so saving one identifier twice adds two rows.
constexpr const char* kCreateIndex = "create index if not exists AdRecordByAdID on AdRecord(adID)";

// The message's keys stored as text, each in the column of its name.
constexpr const char* kTextKeys[] = { "cellType", "imageURL", "title", "summary", "touchAction", "actionParameter",
    "popUpRect", "sortIndex", "adID", "titleColor", "messageColor" };

// Handed to openLibraryStore to build a new store's schema; the index is only tried after the
// table succeeds, and either failure gives false.
bool createAdRecordTable(RecordStore& store) { return store.execute(kCreateTable) && store.execute(kCreateIndex); }

// Text stays as it is; anything else (a number, a colour dictionary) becomes
// compact JSON, whose object keys come out sorted, so a value always reads back
// the same way.
std::string storedText(const Json::Value& value)
{
    if (value.isString()) {
        return value.asString();
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

bool contains(const std::vector<std::string>& list, const std::string& adID)
{
    return std::find(list.begin(), list.end(), adID) != list.end();
}

// The pattern's runs of one letter, and the text between them.
struct DateField {
    char letter; // 0 for literal text
    std::string text; // the run, or the literal
};

// "yyyy-MM-dd HH:mm" gives yyyy, "-", MM, "-", dd, " ", HH, ":", mm. A field ends wherever the
// character kind changes, so "yyyyMM" is two fields, and letters outside yMdHms, such as 'T', are
// literal text.
std::vector<DateField> dateFields(const std::string& format)
{
    std::vector<DateField> fields;
    for (char c : format) {
        const bool letter = std::string_view("yMdHms").find(c) != std::string_view::npos;
        const char kind = letter ? c : 0;
        if (fields.empty() || fields.back().letter != kind) {
            fields.push_back({ kind, {} });
        }
        fields.back().text += c;
    }
    return fields;
}

// Any letter other than y, M, d, H and m maps to seconds; dateFields only makes letter fields for
// yMdHms, so here that letter is 's'.
int* fieldOf(std::tm& time, char letter)
{
    switch (letter) {
    case 'y':
        return &time.tm_year;
    case 'M':
        return &time.tm_mon;
    case 'd':
        return &time.tm_mday;
    case 'H':
        return &time.tm_hour;
    case 'm':
        return &time.tm_min;
    default:
        return &time.tm_sec;
    }
}

// What a field holds in a std::tm, and what it reads as.
int tmOffset(char letter) { return letter == 'y' ? 1900 : letter == 'M' ? 1 : 0; }

} // namespace

// Later calls return the same pointer until purgeShared clears it.
AdRecordManager* AdRecordManager::shareAdRecordManager()
{
    if (!g_manager) {
        g_manager = new AdRecordManager();
    }
    return g_manager;
}

void AdRecordManager::purgeShared()
{
    if (g_manager) {
        // The scheduler keeps the manager as its target, so the timer is removed before the
        // reference is released; otherwise it could fire on a freed object.
        engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(AdRecordManager::updateTimerFired), g_manager);
        g_manager->release();
        g_manager = nullptr;
    }
}

std::string AdRecordManager::storePath() { return engine2d::AppFolders::documents() + "/" + kFileName; }

AdRecordManager::AdRecordManager()
    : m_store(std::make_unique<RecordStore>())
{
    // store() checks isOpen, so a store that could not be opened turns every query below into
    // false.
    openLibraryStore(*m_store, storePath(), createAdRecordTable, "news");
    engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(AdRecordManager::updateTimerFired), this, kPollSeconds, false);
}

AdRecordManager::~AdRecordManager() = default;

RecordStore* AdRecordManager::store() const { return m_store->isOpen() ? m_store.get() : nullptr; }

void AdRecordManager::updateTimerFired(float) { checkForNewRecord(); }

void AdRecordManager::checkForNewRecord()
{
    // Replacing the loader destroys any earlier one, whose destructor cancels its request, so only
    // this poll reports back.
    m_jasonLoader = std::make_unique<JSONLoader>(infoListAddress(), this);
    // Each poll must see the server's list as it is now.
    m_jasonLoader->setCacheStorage(engine2d::HttpCacheStorage::None);
    m_jasonLoader->start();
}

void AdRecordManager::JSONLoaderDidLoad(JSONLoader*, const Json::Value& result)
{
    updateWithMessages(result);
    // The loader allows its delegate to destroy it in the callback.
    m_jasonLoader.reset();
}

void AdRecordManager::JSONLoaderDidFailedLoad(JSONLoader*, const engine2d::HttpError& error)
{
    // The count is never reset, even after a success, so at most kMaxRetries immediate retries
    // happen over the process's life; later failures wait for the next timer poll.
    ++m_retryCount;
    if (m_retryCount <= kMaxRetries) {
        engine2d::report("news: the poll failed (%s); trying again", error.description.c_str());
        // The retry replaces m_jasonLoader from inside that loader's own callback; this works
        // because JSONLoader makes the delegate call its last step.
        checkForNewRecord();
        return;
    }
    engine2d::report("news: the poll failed (%s); the next poll is the timer's", error.description.c_str());
    m_jasonLoader.reset();
}

void AdRecordManager::updateWithMessages(const Json::Value& messages)
{
    // A reply that is not an array leaves both lists and the counters untouched.
    if (!messages.isArray()) {
        engine2d::report("news: the reply is not a list of messages; the news are left as they were");
        return;
    }
    struct Message {
        std::string adID;
        std::optional<std::time_t> date;
    };
    std::vector<Message> list;
    std::size_t skipped = 0;
    for (Json::ArrayIndex i = 0; i < messages.size(); ++i) {
        // Only indices 0 to kMaxRows-1 are read; a reply of 150 messages logs once and reads 100.
        if (i == kMaxRows) {
            engine2d::report("news: the reply holds %u messages; those after the first %zu are skipped",
                messages.size(), kMaxRows);
            break;
        }
        const Json::Value& message = messages[i];
        // A message with a missing or unparsable messageDate is still kept, as undated.
        if (!message.isObject() || !message["adID"].isString() || message["adID"].asString().empty()) {
            ++skipped;
            continue;
        }
        const Json::Value& date = message["messageDate"];
        list.push_back({ message["adID"].asString(),
            date.isString() ? formatedStringToNSDate(date.asString(), kMessageDateFormat) : std::nullopt });
    }
    if (skipped > 0) {
        engine2d::report("news: %zu messages of the reply are not messages with a text adID; they are skipped", skipped);
    }

    // Newest first; undated messages after the dated ones, in reply order.
    std::stable_sort(list.begin(), list.end(),
        [](const Message& a, const Message& b) { return a.date && (!b.date || *a.date > *b.date); });

    // Both lists are rebuilt from this reply alone, so isAdIdIsNew below tests only identifiers
    // already taken earlier in this pass.
    m_adIDArray.clear();
    m_oldIDToShowArray.clear();
    for (const Message& message : list) {
        // A message that is stored, or already taken in this pass, joins the new list only while
        // unused; any other one also raises m_newRecordCount.
        if (isAdIsExistInDataBase(message.adID) || isAdIdIsNew(message.adID)) {
            if (!adRecordIsUsed(message.adID)) {
                m_haveNewRecord = true;
                m_adIDArray.push_back(message.adID);
            }
        } else {
            ++m_newRecordCount;
            m_haveNewRecord = true;
            m_adIDArray.push_back(message.adID);
        }
    }
    // Tops the list up to kListFill in date order with messages outside the new list, including
    // stored ones already used. With 10 messages and 3 new, it adds the first 5 others for 8 in
    // all; with 3 messages all new it does nothing.
    if (m_adIDArray.size() < kListFill && m_adIDArray.size() < list.size()) {
        for (const Message& message : list) {
            if (m_adIDArray.size() + m_oldIDToShowArray.size() >= kListFill) {
                break;
            }
            if (!isAdIdIsNew(message.adID)) {
                m_oldIDToShowArray.push_back(message.adID);
            }
        }
    }
    if (m_haveNewRecord) {
        engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(kNotifyHaveNewRecord);
        // Announced once: a later list with nothing new stays quiet.
        m_haveNewRecord = false;
    }
}

bool AdRecordManager::isAdIdIsNew(const std::string& adID) const { return contains(m_adIDArray, adID); }

bool AdRecordManager::isOldMessageToShow(const std::string& adID) const { return contains(m_oldIDToShowArray, adID); }

// Does nothing for an identifier not in the new list; otherwise the identifier goes to the end of
// the older list.
void AdRecordManager::removeInNewAdIDArray(const std::string& adID)
{
    auto found = std::find(m_adIDArray.begin(), m_adIDArray.end(), adID);
    if (found != m_adIDArray.end()) {
        m_adIDArray.erase(found);
        m_oldIDToShowArray.push_back(adID);
    }
}

bool AdRecordManager::isAdIsExistInDataBase(const std::string& adID) const
{
    RecordStore* records = store();
    if (!records) {
        return false;
    }
    RecordStore::Statement select = records->prepare("select id from AdRecord where adID=:adID limit 1");
    // step() is true when a row comes back, so any row with the adID counts, used or not.
    return select.bind("adID", adID).step();
}

bool AdRecordManager::adRecordIsUsed(const std::string& adID) const
{
    RecordStore* records = store();
    if (!records) {
        return false;
    }
    // An identifier with no stored row reads as unused.
    RecordStore::Statement select = records->prepare("select id from AdRecord where adID=:adID and isUsed=1 limit 1");
    return select.bind("adID", adID).step();
}

bool AdRecordManager::saveAdRecord(const Json::Value& message)
{
    RecordStore* records = store();
    if (!records) {
        return false;
    }
    if (!message.isObject()) {
        engine2d::report("news: a message that is not a dictionary is not stored");
        return false;
    }
    // Every stored record starts with isUsed 0; setRecordIsUsed sets it later.
    RecordStore::Statement insert = records->prepare(
        "insert into AdRecord(adID, cellType, imageURL, title, summary, touchAction, actionParameter, popUpRect, "
        "sortIndex, titleColor, messageColor, isUsed) values(:adID, :cellType, :imageURL, :title, :summary, "
        ":touchAction, :actionParameter, :popUpRect, :sortIndex, :titleColor, :messageColor, 0)");
    // Each key name is also its placeholder name; a missing key reads as null through jsoncpp's
    // const operator[] and is stored as SQL NULL, and any other non-text value goes through
    // storedText.
    for (const char* key : kTextKeys) {
        const Json::Value& value = message[key];
        if (value.isNull()) {
            insert.bindNull(key);
        } else {
            insert.bind(key, storedText(value));
        }
    }
    if (!insert.run()) {
        engine2d::report("news: a message could not be stored (%s)", records->lastError().c_str());
        return false;
    }
    return true;
}

bool AdRecordManager::setRecordIsUsed(const std::string& adID)
{
    RecordStore* records = store();
    if (!records) {
        return false;
    }
    RecordStore::Statement update = records->prepare("update AdRecord set isUsed=1 where adID=:adID");
    if (!update.bind("adID", adID).run()) {
        engine2d::report("news: a message could not be marked as used (%s)", records->lastError().c_str());
        return false;
    }
    return true;
}

bool AdRecordManager::isExistInLocal(const std::string&) const { return false; }

std::optional<std::time_t> AdRecordManager::formatedStringToNSDate(const std::string& text, const std::string& format)
{
    std::tm time {};
    // Day 1, so a pattern without dd reads as the first of the month; a zero tm_mday would make
    // mktime carry back to the previous month's last day and fail the check below.
    time.tm_mday = 1;
    std::size_t at = 0;
    for (const DateField& field : dateFields(format)) {
        if (!field.letter) {
            // A literal must match character for character; a shorter remainder compares unequal
            // rather than being read past its end.
            if (text.compare(at, field.text.size(), field.text) != 0) {
                return std::nullopt;
            }
            at += field.text.size();
            continue;
        }
        int value = 0;
        // A letter run reads exactly as many digits as its length: "MM" needs two, so "3" fails
        // while "03" gives 3, stored as tm_mon 2 after the offset.
        for (std::size_t i = 0; i < field.text.size(); ++i, ++at) {
            if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
                return std::nullopt;
            }
            value = value * 10 + (text[at] - '0');
        }
        *fieldOf(time, field.letter) = value - tmOffset(field.letter);
    }
    // Text left over after the pattern, such as seconds under a minute pattern, makes the whole
    // text fail.
    if (at != text.size()) {
        return std::nullopt;
    }
    // mktime carries a field out of range into the next one; such a text
    // names no real time. The hour alone may move, across a change to
    // summer time.
    const std::tm asked = time;
    // -1 lets mktime decide whether summer time applies at that local time instead of assuming
    // standard time.
    time.tm_isdst = -1;
    const std::time_t date = std::mktime(&time);
    // Month "13" gives tm_mon 12, which mktime carries into January of the next year; tm_mon then
    // differs from the asked value and the text is refused.
    if (date == static_cast<std::time_t>(-1) || time.tm_year != asked.tm_year || time.tm_mon != asked.tm_mon
        || time.tm_mday != asked.tm_mday || time.tm_min != asked.tm_min || time.tm_sec != asked.tm_sec) {
        return std::nullopt;
    }
    return date;
}

std::string AdRecordManager::nsdateToFormatedString(std::time_t date, const std::string& format)
{
    std::tm time {};
    // Converts to the device's local zone, the same zone the parser's mktime assumes.
    if (!localtime_r(&date, &time)) {
        return {};
    }
    std::string text;
    for (const DateField& field : dateFields(format)) {
        if (!field.letter) {
            text += field.text;
            continue;
        }
        // Values are zero-padded up to the run length but never cut: minute 5 through "mm" gives
        // "05", while a year through "yy" still prints all its digits.
        std::string digits = std::to_string(*fieldOf(time, field.letter) + tmOffset(field.letter));
        if (digits.size() < field.text.size()) {
            digits.insert(0, field.text.size() - digits.size(), '0');
        }
        text += digits;
    }
    return text;
}
