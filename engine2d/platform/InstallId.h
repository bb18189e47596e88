// The identifier of this installation: a random UUID made on first use and
// kept in the Library folder (readable by the user only). It stands where a
// device identifier is asked for; no hardware or machine identifier is ever
// read, so nothing ties the stored data to the computer or the person.
#pragma once

#include <string>

namespace engine2d::InstallId {

// The identifier, in the usual 36-character lower-case form. Made and stored
// when the file is missing or does not hold one; if it cannot be stored, the
// identifier is still returned (and the failure reported, once) so that the
// caller keeps working for this run: every call of the run gets that same one.
std::string get();

// True when the identifier get() gives is kept for the next run; false when
// it cannot be stored (an unusable Library folder), so that the next run has
// another one and nothing kept under this one can be found again.
bool isKept();

// A fresh random (version 4) UUID in the same form; nothing is stored.
std::string newUuid();

} // namespace engine2d::InstallId
