// The credential store: secrets (the account password, a session key) kept
// by name apart from the plain settings, never logged.
//
// On this system the store is one file, "Credentials" in the Library folder,
// readable and writable by the user only and rewritten atomically on every
// change, so a crash leaves the old secrets or the new ones. Storing the empty
// text, like remove(), deletes the entry: a cleared credential leaves nothing
// behind. A file that cannot be read as a store is moved aside with one report
// line and the store counts as empty; the next change writes a fresh file.
// One that cannot even be moved is never written over: changes fail.
// Every call reads the file afresh, so a test can point VELORIN_HOME at a
// temporary folder. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace engine2d::Keychain {

// The secret stored under the key, or none.
std::optional<std::string> get(const std::string& key);
// Stores the secret under the key (an empty secret removes the entry); false
// when the store could not be written, and then it keeps what it held.
bool set(const std::string& key, const std::string& secret);
// Deletes the entry; true when the key is no longer stored afterwards.
bool remove(const std::string& key);

// The store's file.
std::string filePath();

} // namespace engine2d::Keychain
