// Path texts as resource names use them: "/" separates folders, and the
// extension is what follows the last "." of the last component.
#pragma once

#include <string>

namespace engine2d::ResourcePath {

bool isAbsolute(const std::string& path);
// The text after the last "/" (the whole path when there is none).
std::string lastComponent(const std::string& path);
// The text before the last "/" (empty when there is none).
std::string folderOf(const std::string& path);
// "png" for "img/ship.png"; empty when the last component has no ".".
std::string extensionOf(const std::string& path);
// "img/ship" for "img/ship.png".
std::string withoutExtension(const std::string& path);
// "img/ship-hd.png" for ("img/ship.png", "-hd").
std::string withSuffix(const std::string& path, const std::string& suffix);
// The name inside the folder; the name alone when the folder is empty.
std::string join(const std::string& folder, const std::string& name);

} // namespace engine2d::ResourcePath
