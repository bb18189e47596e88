/*
 * Keeps key-value preferences in memory and persists them as a property-list file. The constructor
 * loads the file. If the file is unreadable, it is moved aside, or if that fails, it is protected
 * from any overwrite. Getters convert between the stored bool, integer, double, string and data
 * leaves. Setters mark the store dirty. synchronize() writes atomically and only when something
 * changed. One shared instance is made lazily, and resetStandardUserDefaults() saves it before
 * dropping it.
 */
#include "engine2d/platform/UserDefaults.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/StoreFile.h"

namespace engine2d {

namespace {

    constexpr const char* kFileName = "com.tessimo.velorin.plist";

    std::unique_ptr<UserDefaults>& sharedStore()
    {
        static std::unique_ptr<UserDefaults> store;
        return store;
    }

    std::string shortestText(double value)
    {
        char text[32];
        auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }

} // namespace

UserDefaults::UserDefaults(std::string path)
    : m_path(std::move(path))
{
    // The serial counts every instance created, shared or not, and stays unique across threads.
    static std::atomic<uint64_t> made { 0 };
    m_serial = ++made;
    load();
}

UserDefaults& UserDefaults::standardUserDefaults()
{
    std::unique_ptr<UserDefaults>& store = sharedStore();
    if (!store) {
        std::string folder = AppFolders::library() + "/Preferences";
        AppFolders::makePath(folder);
        store = std::make_unique<UserDefaults>(folder + "/" + kFileName);
    }
    return *store;
}

void UserDefaults::resetStandardUserDefaults()
{
    std::unique_ptr<UserDefaults>& store = sharedStore();
    if (store) {
        // The store is saved before it is dropped, so pending changes are not lost.
        store->synchronize();
    }
    store.reset();
}

void UserDefaults::load()
{
    std::vector<unsigned char> bytes;
    StoreFile::Read read = StoreFile::read(m_path, bytes);
    // When the file parses, its leaves fill m_entries and nothing is reported.
    if (read == StoreFile::Read::Done && PropertyList::parseLeaves(bytes.data(), bytes.size(), m_entries)) {
        return;
    }
    // Only nothing under the name is an empty store without a word: a link
    // to itself, say, is as unreadable as a folder in the file's place.
    if (read == StoreFile::Read::Missing) {
        return;
    }
    // Keep what could not be read (damaged, or past the reader's limits)
    // rather than overwrite it at the next write.
    std::string aside = FileIO::moveAside(m_path);
    // If moving the file aside fails, m_keepFile makes synchronize() refuse every write, so the
    // unreadable file stays untouched.
    m_keepFile = aside.empty();
    std::string why = read == StoreFile::Read::TooLarge
        ? "is larger than " + std::to_string(StoreFile::kMaxBytes) + " bytes"
        : "cannot be read as a property-list dictionary";
    report("preferences file %s %s; %s%s, starting empty%s", m_path.c_str(), why.c_str(),
        m_keepFile ? "could not move it aside" : "moved to ", aside.c_str(),
        m_keepFile ? " and saving nothing over it" : "");
}

const PropertyList::Leaf* UserDefaults::find(const std::string& key) const
{
    auto entry = m_entries.find(key);
    return entry == m_entries.end() ? nullptr : &entry->second;
}

bool UserDefaults::hasKey(const std::string& key) const { return find(key) != nullptr; }

double UserDefaults::numberOf(const PropertyList::Leaf& leaf)
{
    if (const bool* value = std::get_if<bool>(&leaf)) {
        return *value ? 1 : 0;
    }
    if (const int64_t* value = std::get_if<int64_t>(&leaf)) {
        return static_cast<double>(*value);
    }
    if (const double* value = std::get_if<double>(&leaf)) {
        return *value;
    }
    if (const std::string* value = std::get_if<std::string>(&leaf)) {
        // Text that is not a number gives 0. For example, "2.5" gives 2.5 and "abc" gives 0.
        return std::strtod(value->c_str(), nullptr);
    }
    return 0;
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    const PropertyList::Leaf* leaf = find(key);
    if (!leaf) {
        return false;
    }
    if (const std::string* text = std::get_if<std::string>(leaf)) {
        if (*text == "YES" || *text == "yes" || *text == "true") {
            return true;
        }
    }
    // Other strings go through strtod, so "2" is true and "NO" is false.
    return numberOf(*leaf) != 0;
}

int64_t UserDefaults::integerForKey(const std::string& key) const
{
    const PropertyList::Leaf* leaf = find(key);
    if (!leaf) {
        return 0;
    }
    if (const int64_t* value = std::get_if<int64_t>(leaf)) {
        return *value;
    }
    double number = numberOf(*leaf);
    // Out-of-range and non-numbers saturate instead of overflowing.
    if (std::isnan(number)) {
        return 0;
    }
    // The bounds sit just inside the int64 range of about ±9.223e18, so the cast below never gets
    // an out-of-range value.
    if (number >= 9.2e18) {
        return INT64_MAX;
    }
    if (number <= -9.2e18) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(number);
}

float UserDefaults::floatForKey(const std::string& key) const
{
    const PropertyList::Leaf* leaf = find(key);
    return leaf ? static_cast<float>(numberOf(*leaf)) : 0.0f;
}

bool UserDefaults::stringForKey(const std::string& key, std::string& text) const
{
    const PropertyList::Leaf* leaf = find(key);
    if (!leaf || std::holds_alternative<std::vector<unsigned char>>(*leaf)) {
        return false;
    }
    if (const std::string* value = std::get_if<std::string>(leaf)) {
        text = *value;
    } else if (const bool* value = std::get_if<bool>(leaf)) {
        // A bool becomes "1" or "0".
        text.assign(1, *value ? '1' : '0');
    } else if (const int64_t* value = std::get_if<int64_t>(leaf)) {
        text = std::to_string(*value);
    } else {
        // Gives the shortest text that reads back as the same double, for example 0.1 as "0.1".
        text = shortestText(std::get<double>(*leaf));
    }
    return true;
}

bool UserDefaults::dataForKey(const std::string& key, std::vector<unsigned char>& bytes) const
{
    const PropertyList::Leaf* leaf = find(key);
    const auto* value = leaf ? std::get_if<std::vector<unsigned char>>(leaf) : nullptr;
    if (!value) {
        return false;
    }
    bytes = *value;
    return true;
}

void UserDefaults::set(const std::string& key, PropertyList::Leaf leaf)
{
    m_entries[key] = std::move(leaf);
    m_dirty = true;
}

void UserDefaults::setBool(const std::string& key, bool value) { set(key, value); }

void UserDefaults::setInteger(const std::string& key, int64_t value) { set(key, value); }

// The float is stored widened to a double, so 0.1f reads back through stringForKey as
// "0.10000000149011612".
void UserDefaults::setFloat(const std::string& key, float value) { set(key, static_cast<double>(value)); }

void UserDefaults::setString(const std::string& key, const std::string& value) { set(key, value); }

void UserDefaults::setData(const std::string& key, const std::vector<unsigned char>& bytes)
{
    set(key, bytes);
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    // The store is marked dirty only if the key existed.
    if (m_entries.erase(key)) {
        m_dirty = true;
    }
}

bool UserDefaults::synchronize()
{
    if (!m_dirty) {
        // Returns success without touching the file when nothing has changed.
        return true;
    }
    if (m_keepFile) {
        return false;
    }
    std::string xml = PropertyList::xmlFromLeaves(m_entries);
    // A file past the bound would be refused whole at the next launch: the
    // last one written is kept instead.
    if (xml.size() > StoreFile::kMaxBytes || !FileIO::writeFileAtomically(m_path, xml.data(), xml.size())) {
        // Said once while it goes on failing (a home that cannot be
        // written fails every save of the run).
        if (!m_writeFailing) {
            report("could not write the preferences file %s%s", m_path.c_str(),
                xml.size() > StoreFile::kMaxBytes ? ": it would pass its bound" : "");
        }
        // Stays set until a write succeeds, so a run of failures is reported only once.
        m_writeFailing = true;
        return false;
    }
    m_writeFailing = false;
    // The changes stay pending after any failure and are tried again at the next call.
    m_dirty = false;
    return true;
}

} // namespace engine2d
