#include "assets/writers/ParticleWriter.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assets {

namespace {

void key(std::ostringstream& out, const char* name) { out << "\t<key>" << name << "</key>\n"; }

void real(std::ostringstream& out, const char* name, float value)
{
    key(out, name);
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out << "\t<real>" << text << "</real>\n";
}

void integer(std::ostringstream& out, const char* name, int value)
{
    key(out, name);
    out << "\t<integer>" << value << "</integer>\n";
}

void text(std::ostringstream& out, const char* name, const std::string& value)
{
    key(out, name);
    out << "\t<string>" << value << "</string>\n";
}

void color(std::ostringstream& out, const std::string& prefix, const ParticleColor& value)
{
    real(out, (prefix + "Red").c_str(), value.r);
    real(out, (prefix + "Green").c_str(), value.g);
    real(out, (prefix + "Blue").c_str(), value.b);
    real(out, (prefix + "Alpha").c_str(), value.a);
}

} // namespace

std::string base64Encode(const std::vector<unsigned char>& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const unsigned group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        out.push_back(kAlphabet[group >> 18 & 63]);
        out.push_back(kAlphabet[group >> 12 & 63]);
        out.push_back(left > 1 ? kAlphabet[group >> 6 & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

std::vector<unsigned char> gzipBytes(const std::vector<unsigned char>& bytes)
{
    z_stream stream {};
    // 15 window bits plus 16: a gzip header and trailer.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<unsigned char*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::vector<unsigned char>();
}

std::string embeddedImageText(const std::vector<unsigned char>& imageFile)
{
    return base64Encode(gzipBytes(imageFile));
}

std::string particleDescriptionXml(const ParticleDescription& d)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    integer(out, "maxParticles", d.maxParticles);
    real(out, "angle", d.angle);
    real(out, "angleVariance", d.angleVariance);
    real(out, "duration", d.duration);
    integer(out, "blendFuncSource", d.blendFuncSource);
    integer(out, "blendFuncDestination", d.blendFuncDestination);
    color(out, "startColor", d.startColor);
    color(out, "startColorVariance", d.startColorVariance);
    color(out, "finishColor", d.finishColor);
    color(out, "finishColorVariance", d.finishColorVariance);
    real(out, "startParticleSize", d.startParticleSize);
    real(out, "startParticleSizeVariance", d.startParticleSizeVariance);
    real(out, "finishParticleSize", d.finishParticleSize);
    real(out, "finishParticleSizeVariance", d.finishParticleSizeVariance);
    real(out, "sourcePositionx", d.sourcePositionx);
    real(out, "sourcePositiony", d.sourcePositiony);
    real(out, "sourcePositionVariancex", d.sourcePositionVariancex);
    real(out, "sourcePositionVariancey", d.sourcePositionVariancey);
    real(out, "rotationStart", d.rotationStart);
    real(out, "rotationStartVariance", d.rotationStartVariance);
    real(out, "rotationEnd", d.rotationEnd);
    real(out, "rotationEndVariance", d.rotationEndVariance);
    integer(out, "emitterType", d.emitterType);
    real(out, "gravityx", d.gravityx);
    real(out, "gravityy", d.gravityy);
    real(out, "speed", d.speed);
    real(out, "speedVariance", d.speedVariance);
    real(out, "radialAcceleration", d.radialAcceleration);
    real(out, "radialAccelVariance", d.radialAccelVariance);
    real(out, "tangentialAcceleration", d.tangentialAcceleration);
    real(out, "tangentialAccelVariance", d.tangentialAccelVariance);
    real(out, "maxRadius", d.maxRadius);
    real(out, "maxRadiusVariance", d.maxRadiusVariance);
    real(out, "minRadius", d.minRadius);
    real(out, "rotatePerSecond", d.rotatePerSecond);
    real(out, "rotatePerSecondVariance", d.rotatePerSecondVariance);
    real(out, "particleLifespan", d.particleLifespan);
    real(out, "particleLifespanVariance", d.particleLifespanVariance);
    if (!d.textureFileName.empty())
        text(out, "textureFileName", d.textureFileName);
    if (!d.textureImageData.empty())
        text(out, "textureImageData", d.textureImageData);
    out << "</dict>\n</plist>\n";
    return out.str();
}

bool writeParticleDescription(const std::string& path, const ParticleDescription& description)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << particleDescriptionXml(description);
    out.close();
    if (!out) {
        std::fprintf(stderr, "particle description: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace assets
