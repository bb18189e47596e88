// The texts game code and the shell show, by key.
//
// Two tables of the bundle answer: the game's table "LocalizedString.plist"
// (its name resolved for the language, so "_cn", "_tr" and "_jp" variants
// serve those languages), then the application's own table
// "Localizable.plist" (English). A key neither holds is shown as itself.
// Both are read on first use and kept until purgeLocalizedStrings.
#pragma once

#include <string>

// The text for the key, or the key itself.
std::string getLocalizedString(const std::string& key);
// The text for the key in a library's own table of the bundle
// ("<table>.plist", read on every call), or the key itself.
std::string localizedStringFromTable(const std::string& key, const std::string& table);
// Lets both tables go; the next lookup reads them again.
void purgeLocalizedStrings();

// A translated printf format for the key, checked against the format the
// caller formats with (`ownFormat`, a constant of the program): the table's
// text only when its conversions are the same ones in the same order, else
// `ownFormat`, with one line on the log. So a table can never make the
// caller read arguments it did not pass.
std::string localizedFormat(const std::string& key, const char* ownFormat);
