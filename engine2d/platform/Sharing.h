// Sharing a picture and a text with a social service, as a desktop can: the
// picture is kept as a PNG in the user's Pictures folder, in a "Velorin"
// subfolder, and the service's public share page opens through the URL
// opener with the text and the link. Without a display both go to the Outbox
// folder under the Documents folder instead (the picture as a PNG, the page
// as a one-line text file beside it), each with a line on the log.
//
// The Pictures folder is the user's own (AppFolders::userFolder).
#pragma once

#include <string>

namespace engine2d::Sharing {

enum Service { kFacebook, kTwitter, kSinaWeibo };

// What is handed to a share: its kind (kImageShare for a picture with a
// text), a link, the picture's file (PNG or JPEG), the text and a last text
// no service here reads.
struct ShareRecord {
    static constexpr int kImageShare = 3;
    int kind = kImageShare;
    std::string link;
    std::string imagePath;
    std::string text;
    std::string extra;
};

constexpr const char* kOutboxFolder = "Outbox";
constexpr const char* kPicturesSubfolder = "Velorin";

// The service's public share page for the text and the link (an empty link
// is left out), both percent-encoded.
std::string sharePage(Service service, const std::string& text, const std::string& link);

// Where shared pictures go: the Velorin folder in the Pictures folder, or
// the outbox without a display (or without a home to find Pictures in).
std::string pictureFolder();

// Keeps the picture, as the next free "velorin-N.png" (headless
// "share-N.png", the page "share-N.txt"), and hands the page on. A picture
// that cannot be read or kept costs one line and the text goes alone. False
// when the page could not be handed on.
bool share(Service service, const ShareRecord& record);

} // namespace engine2d::Sharing
