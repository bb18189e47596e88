/*
 * Hands a share record to the Weibo front. The record's image file is read and decoded into a
 * picture. The status carries that picture only when both the read and the decode succeed, and
 * goes as text alone otherwise.
 */
#include "shell/SharingBridges.h"

#include <vector>

#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/Report.h"
#include "online/weibo/ShareToSina.h"
#include "shell/SharingConfigurator.h"

using namespace engine2d;

namespace SharingBridges {

bool shareToSinaWeibo(const Sharing::ShareRecord& record)
{
    ImageCodec::Picture picture;
    std::vector<unsigned char> bytes;
    const bool hasPicture = FileIO::readWholeFile(record.imagePath, "rb", bytes)
        && ImageCodec::decode(bytes.data(), bytes.size(), picture);
    if (!hasPicture) {
        report("share: the picture %s cannot be read; the text goes alone", record.imagePath.c_str());
    }
    ShareToSina* front = ShareToSina::sharedToSina();
    front->showStartAuthorize();
    // The picture pointer is null when reading or decoding failed. The call returns true whatever
    // the login or upload later does.
    front->uploadStatusesWithImage(
        record.text, hasPicture ? &picture : nullptr, SharingConfigurator::weiboShareSecret());
    return true;
}

} // namespace SharingBridges
