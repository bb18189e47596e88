/*
 * Turns a ParticleDescription into a property-list dictionary, then into XML text or a file, and
 * prepares texture images for embedding. entriesOf is the one place that maps fields to keys, and
 * both particleDescriptionXml and writeParticleDescription build from it, so the string and the
 * file carry the same entries. Image embedding runs gzipBytes and then base64Encode. A compression
 * failure yields empty text, which entriesOf then leaves out.
 */
#include "assets/writers/ParticleWriter.h"

#include "assets/writers/PlistWriter.h"
#include "engine2d/platform/Report.h"

#include <zlib.h>

namespace assets {

namespace {

    // Adds four real entries named by the prefix plus a channel: the prefix "startColor" gives
    // startColorRed, startColorGreen, startColorBlue and startColorAlpha.
    void color(PlistDictionary& entries, const std::string& prefix, const ParticleColor& value)
    {
        entries.emplace_back(prefix + "Red", double(value.r));
        entries.emplace_back(prefix + "Green", double(value.g));
        entries.emplace_back(prefix + "Blue", double(value.b));
        entries.emplace_back(prefix + "Alpha", double(value.a));
    }

    // Floats are widened to double so they become <real> entries, while the int fields stay
    // <integer>. plistXml sorts keys when writing, so the order of insertion here does not reach
    // the output.
    PlistDictionary entriesOf(const ParticleDescription& d)
    {
        PlistDictionary e;
        e.emplace_back("maxParticles", d.maxParticles);
        e.emplace_back("angle", double(d.angle));
        e.emplace_back("angleVariance", double(d.angleVariance));
        e.emplace_back("duration", double(d.duration));
        e.emplace_back("blendFuncSource", d.blendFuncSource);
        e.emplace_back("blendFuncDestination", d.blendFuncDestination);
        color(e, "startColor", d.startColor);
        color(e, "startColorVariance", d.startColorVariance);
        color(e, "finishColor", d.finishColor);
        color(e, "finishColorVariance", d.finishColorVariance);
        e.emplace_back("startParticleSize", double(d.startParticleSize));
        e.emplace_back("startParticleSizeVariance", double(d.startParticleSizeVariance));
        e.emplace_back("finishParticleSize", double(d.finishParticleSize));
        e.emplace_back("finishParticleSizeVariance", double(d.finishParticleSizeVariance));
        e.emplace_back("sourcePositionx", double(d.sourcePositionx));
        e.emplace_back("sourcePositiony", double(d.sourcePositiony));
        e.emplace_back("sourcePositionVariancex", double(d.sourcePositionVariancex));
        e.emplace_back("sourcePositionVariancey", double(d.sourcePositionVariancey));
        e.emplace_back("rotationStart", double(d.rotationStart));
        e.emplace_back("rotationStartVariance", double(d.rotationStartVariance));
        e.emplace_back("rotationEnd", double(d.rotationEnd));
        e.emplace_back("rotationEndVariance", double(d.rotationEndVariance));
        e.emplace_back("emitterType", d.emitterType);
        e.emplace_back("gravityx", double(d.gravityx));
        e.emplace_back("gravityy", double(d.gravityy));
        e.emplace_back("speed", double(d.speed));
        e.emplace_back("speedVariance", double(d.speedVariance));
        e.emplace_back("radialAcceleration", double(d.radialAcceleration));
        e.emplace_back("radialAccelVariance", double(d.radialAccelVariance));
        e.emplace_back("tangentialAcceleration", double(d.tangentialAcceleration));
        e.emplace_back("tangentialAccelVariance", double(d.tangentialAccelVariance));
        e.emplace_back("maxRadius", double(d.maxRadius));
        e.emplace_back("maxRadiusVariance", double(d.maxRadiusVariance));
        e.emplace_back("minRadius", double(d.minRadius));
        e.emplace_back("rotatePerSecond", double(d.rotatePerSecond));
        e.emplace_back("rotatePerSecondVariance", double(d.rotatePerSecondVariance));
        e.emplace_back("particleLifespan", double(d.particleLifespan));
        e.emplace_back("particleLifespanVariance", double(d.particleLifespanVariance));
        // An empty name or image text is left out rather than written as an empty <string>, so a
        // description may name a file, embed an image, do both or do neither.
        if (!d.textureFileName.empty()) {
            e.emplace_back("textureFileName", d.textureFileName);
        }
        if (!d.textureImageData.empty()) {
            e.emplace_back("textureImageData", d.textureImageData);
        }
        return e;
    }

} // namespace

// Standard Base64 with '=' padding: each group of up to three bytes becomes four characters, and a
// short last group pads its missing places. Example: the single byte 0x4D gives group 0x4D0000,
// which yields indices 19 and 16, so the output is "TQ==". An empty input gives an empty string.
std::string base64Encode(const std::vector<unsigned char>& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Missing bytes of the last group count as zero, and only the indices they fully cover are
        // emitted as characters.
        const unsigned group
            = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        out.push_back(kAlphabet[group >> 18 & 63]);
        out.push_back(kAlphabet[group >> 12 & 63]);
        out.push_back(left > 1 ? kAlphabet[group >> 6 & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

// Compresses in a single deflate call into a buffer sized beyond zlib's bound. Any failure,
// whether at init or because the stream did not end, returns an empty vector rather than partial
// output.
std::vector<unsigned char> gzipBytes(const std::vector<unsigned char>& bytes)
{
    z_stream stream {};
    // 15 window bits plus 16: a gzip header and trailer.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // deflateBound gives the worst case for this input, and the 32 bytes are extra slack beyond
    // it.
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<unsigned char*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out counts the bytes actually written; resizing trims the unused tail.
    out.resize(stream.total_out);
    // Frees zlib's state on both the success and the failure path.
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::vector<unsigned char>();
}

// A failed compression passes through as empty text, which entriesOf omits.
std::string embeddedImageText(const std::vector<unsigned char>& imageFile)
{
    return base64Encode(gzipBytes(imageFile));
}

std::string particleDescriptionXml(const ParticleDescription& description)
{
    return plistXml(entriesOf(description));
}

// On failure, logs one line naming the path through engine2d::report and returns false.
bool writeParticleDescription(const std::string& path, const ParticleDescription& description)
{
    if (writePlist(path, entriesOf(description))) {
        return true;
    }
    engine2d::report("particle description: cannot write %s", path.c_str());
    return false;
}

} // namespace assets
