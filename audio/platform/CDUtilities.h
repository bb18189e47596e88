// Where the audio engine finds the files it is given by name.
#pragma once

#include <string>

namespace engine2d::audio::CDUtilities {

// A path starting with "/" stays as it is; a relative name (folders and a
// file name) becomes the bundle's path of that resource, or stays as it is
// when the bundle has no such file.
std::string fullPathFromRelativePath(const std::string& path);

} // namespace engine2d::audio::CDUtilities
