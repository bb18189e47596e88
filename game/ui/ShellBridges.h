// What the menus hand to the desktop: shares, the support mail, the goods
// shop, the store page and the way out. Shares go through the platform's
// sharing (the snapshot kept as a picture, the service's page opened;
// headless both in the outbox), pages to the desktop's URL opener (headless
// it logs them); the mail is a mailto: URL, written to the outbox folder
// when there is no desktop to take it.
//
// The share texts, the store link and the support address are settings
// (Library/Settings.plist), with the game's own values as defaults.
#pragma once

#include <optional>
#include <string>

#include "engine2d/platform/Sharing.h"
#include "game/settings/SettingRanges.h"

namespace ShellBridges {

enum ShareKind { kSinaWeibo, kTwitter, kFacebook };

constexpr int kWeiboTextCount = SettingRanges::kWeiboTextCount;
// The outbox, under the Documents folder.
constexpr const char* kOutboxFolder = engine2d::Sharing::kOutboxFolder;
// The screenshot a share carries, in the Documents folder.
constexpr const char* kSnapshotFile = "CorrinSnapshot.jpg";

// The n-th of the five Weibo texts (n taken modulo five).
std::string weiboText(int n);
std::string twitterText();
std::string facebookText();
std::string storeLink();
std::string supportAddress();

// Shares the message with the saved screenshot; false when nothing could
// take it. A missing screenshot costs one line and the text goes alone.
bool share(ShareKind kind, const std::string& message);

// Tells the player, in their language, that the browser a page was handed
// to could not be started: the opener's own complaint goes only to the log.
void sayBrowserNotOpened();
// Shares the next of the five Weibo texts: the turn ("WeiBoAdd", kept
// across runs) moves on to the following one.
bool shareNextWeiboText();
// The support mail, with the device report. The path of the written mail
// when it went to the outbox, else empty.
std::string sendSupportEmail();
// The support mail, or else the plain suggestion mail ("I suggest:"), to
// the support address; what it returns as sendSupportEmail.
std::string mail(bool support);
// A mail with the subject and body to the address (which may be empty): a
// mailto: URL for the desktop's mail program, or without a desktop a file
// in the outbox. The path of that file, "" when the desktop took the mail,
// nothing when neither could.
std::optional<std::string> sendMail(const std::string& to, const std::string& subject, const std::string& body);
// The goods shop, over the running game.
void showLottery();

} // namespace ShellBridges
