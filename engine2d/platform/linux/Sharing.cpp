/*
 * Shares a text, an optional link and an optional picture on one of three web services.
 * sharePage() builds the service's share address with percent-encoded fields. share() copies the
 * picture as a PNG into a folder chosen by pictureFolder(). With a display it then opens the page
 * in a browser; without one it writes the page address to a text file beside the picture. Failures
 * along the way are reported, and the text is still shared where possible.
 */
#include "engine2d/platform/Sharing.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UrlOpener.h"

#include <vector>

namespace engine2d::Sharing {

namespace {

    const char* serviceName(Service service)
    {
        switch (service) {
        case kFacebook:
            return "Facebook";
        case kTwitter:
            return "Twitter";
        case kSinaWeibo:
            return "Sina Weibo";
        }
        // Reached only for a value outside the three known services.
        return "?";
    }

    bool writePicture(const std::string& imagePath, const std::string& target)
    {
        std::vector<unsigned char> bytes;
        if (!FileIO::readWholeFile(imagePath, "rb", bytes)) {
            report("share: the picture %s cannot be read; the text goes alone", imagePath.c_str());
            return false;
        }
        // The format is checked from the bytes, not the file name, before anything is decoded.
        if (!ImageCodec::isPng(bytes.data(), bytes.size()) && !ImageCodec::isJpeg(bytes.data(), bytes.size())) {
            report("share: the picture %s is not a PNG or JPEG picture; the text goes alone", imagePath.c_str());
            return false;
        }
        // A damaged picture, or one that cannot be written: the codec says
        // why, in its one line.
        ImageCodec::Picture picture;
        // Whatever the input format, the picture is decoded and then written again as PNG at the
        // target path.
        return ImageCodec::decode(bytes.data(), bytes.size(), picture)
            && ImageCodec::encodePng(target, picture.width, picture.height, picture.rgba.data(), picture.hasAlpha);
    }

} // namespace

std::string sharePage(Service service, const std::string& text, const std::string& link)
{
    const std::string message = HttpClient::percentEncode(text);
    const std::string address = HttpClient::percentEncode(link);
    switch (service) {
    case kFacebook:
        // With a link, the u= field comes before quote=. Without one, only quote= is sent.
        return "https://www.facebook.com/sharer/sharer.php?" + (link.empty() ? "" : "u=" + address + "&")
            + "quote=" + message;
    case kTwitter:
        return "https://twitter.com/intent/tweet?text=" + message + (link.empty() ? "" : "&url=" + address);
    case kSinaWeibo:
        return "https://service.weibo.com/share/share.php?title=" + message
            + (link.empty() ? "" : "&url=" + address);
    }
    return "";
}

std::string pictureFolder()
{
    const std::string pictures = AppFolders::userFolder("PICTURES", "Pictures");
    // The user's pictures folder is used only when there is a display and the folder is known.
    // Otherwise the picture goes to an outbox under documents.
    if (UrlOpener::hasDesktop() && !pictures.empty()) {
        return pictures + "/" + kPicturesSubfolder;
    }
    return AppFolders::documents() + "/" + kOutboxFolder;
}

bool share(Service service, const ShareRecord& record)
{
    const std::string page = sharePage(service, record.text, record.link);
    const std::string folder = pictureFolder();
    // A failure here is only reported, and sharing goes on. The picture write that follows will
    // then most likely fail and the text will go alone.
    if (!AppFolders::makePath(folder)) {
        report("share: the folder %s cannot be made; the picture is not kept", folder.c_str());
    }
    const bool desktop = UrlOpener::hasDesktop();
    // Both extensions are checked, so the picture and the page file share one unused stem.
    const std::string base = FileIO::nextFreeStem(folder, desktop ? "velorin" : "share", { ".png", ".txt" });
    const std::string picture = base + ".png";
    // kept is false when no picture was given or when copying it failed.
    const bool kept = !record.imagePath.empty() && writePicture(record.imagePath, picture);
    if (record.imagePath.empty()) {
        report("share: no picture was given; the text goes alone");
    }
    if (desktop) {
        if (kept) {
            report("share: the picture is kept as %s", picture.c_str());
        }
        // On a desktop, the result is whether the page could be opened.
        return UrlOpener::open(page.c_str());
    }
    const std::string pageFile = base + ".txt";
    const std::string line = page + "\n";
    if (!FileIO::writeFileAtomically(pageFile, line.data(), line.size())) {
        report("share: the %s page cannot be written to %s", serviceName(service), pageFile.c_str());
        return false;
    }
    report("no display: the share to %s went to %s%s%s", serviceName(service), pageFile.c_str(),
        kept ? " with " : "", kept ? picture.c_str() : "");
    return true;
}

} // namespace engine2d::Sharing
