// Writes particle descriptions: the property list of emitter settings that
// particle systems load, with the texture named as a file or embedded as a
// gzip stream of the image file in Base64.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ParticleDescription {
    int maxParticles = 50;
    float angle = 90;
    float angleVariance = 0;
    float duration = -1; // -1: forever
    int blendFuncSource = 770; // GL_SRC_ALPHA
    int blendFuncDestination = 771; // GL_ONE_MINUS_SRC_ALPHA
    ParticleColor startColor { 1, 1, 1, 1 };
    ParticleColor startColorVariance;
    ParticleColor finishColor { 1, 1, 1, 0 };
    ParticleColor finishColorVariance;
    float startParticleSize = 8;
    float startParticleSizeVariance = 0;
    float finishParticleSize = -1; // -1: the start size throughout
    float finishParticleSizeVariance = 0;
    float sourcePositionx = 0;
    float sourcePositiony = 0;
    float sourcePositionVariancex = 0;
    float sourcePositionVariancey = 0;
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;
    int emitterType = 0; // 0 gravity, 1 radius
    // Gravity mode.
    float gravityx = 0;
    float gravityy = 0;
    float speed = 0;
    float speedVariance = 0;
    float radialAcceleration = 0;
    float radialAccelVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelVariance = 0;
    // Radius mode.
    float maxRadius = 0;
    float maxRadiusVariance = 0;
    float minRadius = 0;
    float rotatePerSecond = 0;
    float rotatePerSecondVariance = 0;
    float particleLifespan = 1;
    float particleLifespanVariance = 0;
    // Relative to the description's folder; empty leaves the key out.
    std::string textureFileName;
    // The text of "textureImageData" (see embeddedImageText); empty leaves
    // the key out.
    std::string textureImageData;
};

// An image file's bytes as a description embeds them: gzip, then Base64.
std::string embeddedImageText(const std::vector<unsigned char>& imageFile);

std::string base64Encode(const std::vector<unsigned char>& bytes);
// A gzip stream of the bytes.
std::vector<unsigned char> gzipBytes(const std::vector<unsigned char>& bytes);

// The description as an XML property list (keys in the order the engine
// reads them).
std::string particleDescriptionXml(const ParticleDescription& description);
// False (with one line on standard error) when the file cannot be written.
bool writeParticleDescription(const std::string& path, const ParticleDescription& description);

} // namespace assets
