// Opening a library's own SQLite store in the Documents folder. RecordStore
// already replaces a file SQLite calls corrupt; whatever else keeps the store
// from opening (a folder or an unreadable file in its place) is moved aside
// here too, with one line naming the library, and a fresh store made. When
// even that fails the store stays closed, with one more line, and the library
// goes on without it for this run.
#pragma once

#include "engine2d/platform/RecordStore.h"

#include <functional>
#include <string>

// True when the store is open; prepare makes the tables.
bool openLibraryStore(RecordStore& store, const std::string& path,
    const std::function<bool(RecordStore&)>& prepare, const char* library);
