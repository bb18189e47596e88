// The download of an enciphered document (".num" form) that the game server
// names in a reply: the catch odds, the game configuration. The address must
// be on the game server (http or https, its host and port); anything else is
// refused and reported. The transfer runs off the main thread and answers on
// it in a later frame; a frame never waits on it.
#pragma once

#include "engine2d/platform/HttpClient.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// A table of the game's numbers: far below this, enciphered.
constexpr std::size_t kMaxServerDocumentBytes = 1u << 20;

// The deciphered document, or null when the download failed (reported
// with `what` naming the document).
using ServerDocumentDone = std::function<void(const std::string* document)>;

// Null, and no answer, when the address is refused.
std::shared_ptr<engine2d::HttpTransfer> downloadServerDocument(
    const char* what, const std::string& url, ServerDocumentDone done);
