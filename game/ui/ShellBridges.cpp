/*
 * Turns menu requests into platform calls. Share texts, the store link and the support address are
 * read from settings, with built-in defaults. A Sina Weibo share goes through the shell port;
 * Twitter and Facebook go through the platform's sharing. A mail becomes either a mailto: URL
 * opened on the desktop or a text file in the outbox. The only state kept is the Weibo turn, a
 * stored integer that shareNextWeiboText moves on before each share.
 */
#include "game/ui/ShellBridges.h"

#include <cstdio>

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/Sharing.h"
#include "engine2d/platform/SystemInfo.h"
#include "engine2d/platform/UrlOpener.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"

using namespace engine2d;

namespace ShellBridges {

namespace {

constexpr const char* kDefaultStoreLink = "https://velorin.example/store";
constexpr const char* kDefaultSupportAddress = "support@velorin.example";
constexpr const char* kDefaultWeiboTexts[kWeiboTextCount] = {
    "我在《Velorin》里钓到了一条大鱼！快来和我一起出海吧：",
    "《Velorin》的海底世界太美了，珊瑚、海藻和沉船里都藏着宝藏：",
    "一炮一网，金币滚滚来！《Velorin》等你来挑战：",
    "今天在《Velorin》里捕到了金鳟鱼，运气爆棚！下载：",
    "和朋友一起玩《Velorin》双人对战，看谁捕得多：",
};

std::string localized(const char* key) { return ShellPort::shared().getLocalizedString(key); }

std::string deviceReport()
{
    ShellPort& shell = ShellPort::shared();
    char report[512];
    // snprintf cuts the report to 511 characters if the strings run long, and the buffer always
    // ends in a terminator.
    std::snprintf(report, sizeof report,
        "App id : %s\nApp Version : %s(%d)\nDevice : %s\nOS Version : %s %s\nUDID : %s\n", "Velorin",
        shell.getBundleVersionString().c_str(), shell.getBundleBuildNumber(), SystemInfo::model().c_str(),
        "Linux", SystemInfo::version().c_str(), InstallId::get().c_str());
    return report;
}

// On a desktop the share page goes to the browser, and only the browser can
// fail; without one the outbox's failures are said on the log.
bool shareThroughBrowser(Sharing::Service service, const Sharing::ShareRecord& record)
{
    // Twitter and Facebook both pass here; a refused share returns false whether or not the alert
    // was shown.
    if (Sharing::share(service, record)) {
        return true;
    }
    if (UrlOpener::hasDesktop()) {
        sayBrowserNotOpened();
    }
    return false;
}

} // namespace

std::string weiboText(int n)
{
    // Folds any int, negative ones included, into 0..kWeiboTextCount-1: with five texts, 7 gives 2
    // and -1 gives 4, so the keys run from ShareWeiboText1 to ShareWeiboText5.
    const int index = ((n % kWeiboTextCount) + kWeiboTextCount) % kWeiboTextCount;
    const std::string key = "ShareWeiboText" + std::to_string(index + 1);
    // A setting under that key replaces the built-in text at the same index; the store link is
    // appended either way.
    return readStringSetting(key.c_str(), kDefaultWeiboTexts[index]) + storeLink();
}

std::string twitterText()
{
    return readStringSetting("ShareTwitterText", "Catching gold in the deep with Velorin! Come fishing: ")
        + storeLink();
}

std::string facebookText()
{
    return readStringSetting("ShareFacebookText",
               "I'm fishing the reef, the kelp forest and the wreck lagoon in Velorin. Join me: ")
        + storeLink();
}

std::string storeLink() { return readStringSetting("StoreLink", kDefaultStoreLink); }

std::string supportAddress() { return readStringSetting("SupportMailAddress", kDefaultSupportAddress); }

bool share(ShareKind kind, const std::string& message)
{
    Sharing::ShareRecord record;
    // The path is set before the kind is looked at, so every service is handed the same snapshot
    // file.
    record.imagePath = AppFolders::documents() + "/" + kSnapshotFile;
    record.text = message;
    switch (kind) {
    case kSinaWeibo:
    return ShellPort::shared().shareToSinaWeibo(record);
    case kTwitter:
    return shareThroughBrowser(Sharing::kTwitter, record);
    case kFacebook:
    // Facebook's page shares a link; the store's goes with the text.
    record.link = storeLink();
    return shareThroughBrowser(Sharing::kFacebook, record);
    }
    // Reached only for a value outside the three kinds.
    return false;
}

void sayBrowserNotOpened()
{
    ShellPort& shell = ShellPort::shared();
    shell.showAlert(shell.getLocalizedString("Sorry"), shell.getLocalizedString("Browser Not Opened"),
        shell.getLocalizedString("OK"));
}

bool shareNextWeiboText()
{
    const int index = getIntegerSetting("WeiBoAdd", 0);
    // The next turn is stored before sharing, so a share that fails still moves the turn on; with
    // five texts, turn 4 wraps to 0.
    setIntegerSetting("WeiBoAdd", (index + 1) % kWeiboTextCount);
    return share(kSinaWeibo, weiboText(index));
}

std::string sendSupportEmail() { return mail(true); }

std::string mail(bool support)
{
    // Without support the mail carries no device report.
    if (!support) {
        return sendMail(supportAddress(), "I suggest:", localized("GameTitle") + " suggestion").value_or("");
    }
    const std::string subject = localized("GameTitle") + " " + localized("Support");
    const std::string body = localized("Please leave your suggestions and advice to us.") + "\n\r\n\r\n\r"
        + localized("The following information is valuable for us to confirm the problem. Please keep in on.")
        + "\n" + deviceReport();
    return sendMail(supportAddress(), subject, body).value_or("");
}

std::optional<std::string> sendMail(const std::string& to, const std::string& subject, const std::string& body)
{
    // With a desktop the outbox is never written: the result only tells whether the opener took
    // the URL.
    if (UrlOpener::hasDesktop()) {
        // Subject and body are percent-encoded so that spaces, newlines and & cannot break the
        // query; the address goes in as it is.
        const std::string url = "mailto:" + to + "?subject=" + HttpClient::percentEncode(subject)
            + "&body=" + HttpClient::percentEncode(body);
        if (UrlOpener::open(url.c_str())) {
            return std::string();
        }
        return std::nullopt;
    }
    // With no desktop the mail is kept as a file; a folder that cannot be made ends with nothing
    // returned.
    const std::string folder = AppFolders::documents() + "/" + kOutboxFolder;
    if (!AppFolders::makePath(folder)) {
        report("mail: cannot make the outbox %s; the mail is not written", folder.c_str());
        return std::nullopt;
    }
    // A fresh stem is taken for each mail, so mails already in the outbox are not overwritten.
    const std::string path = FileIO::nextFreeStem(folder, "mail", { ".txt" }) + ".txt";
    const std::string mail = "To: " + to + "\nSubject: " + subject + "\n\n" + body;
    // Written atomically, so a failed write does not leave a half-written mail in the outbox.
    if (!FileIO::writeFileAtomically(path, mail.data(), mail.size())) {
        report("mail: cannot write %s", path.c_str());
        return std::nullopt;
    }
    report("no display: the mail went to %s", path.c_str());
    return path;
}

void showLottery() { ShellPort::shared().showGoodsShop(); }

} // namespace ShellBridges
