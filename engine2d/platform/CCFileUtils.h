// The engine's one gateway to files: whole-file reads (property-list bytes
// are remembered), resource names resolved to full paths with the
// high-resolution rules, the writable folder, resolution suffixes, and
// property-list files converted into the engine's containers.
//
// Property-list conversion keeps the structure and turns every leaf into a
// CCString: numbers in their plain text form, booleans as "1" and "0"; dates
// and data are dropped. Readers parse numbers, points and rectangles from
// those texts themselves.
#pragma once

#include <string>

namespace engine2d {

class CCArray;
class CCDictionary;

class CCFileUtils {
public:
    // The whole file in a new array (owned by the caller, freed with
    // delete[]); *size receives its length. Null when the file cannot be
    // read, with *size untouched. The bytes of files ending in ".plist" are
    // kept, and later reads of the same path are served from the copy.
    static unsigned char* getFileData(const char* path, const char* mode, unsigned long* size);
    // Forgets every remembered property-list file.
    static void purgePlistDataCache();

    // The full path of a resource name, chosen by the high-resolution rules;
    // the text stays valid until the end of the current frame.
    static const char* fullPathFromRelativePath(const char* relativePath);
    // The file name placed in the folder of the reference file's full path;
    // valid until the end of the current frame.
    static const char* fullPathFromRelativeFile(const char* fileName, const char* relativeFile);
    // Removes the device's resolution suffix ("-hd", "-ipad", "-ipadhd") from
    // the last path component.
    static void removeResolutionSuffix(std::string& path);
    // The bundle holds the path or its high-resolution variant.
    static bool isBundleFileExist(const char* path);

    // The Library folder, ending in "/".
    static std::string getWriteablePath();
    // The bundle path of "<name>.json"; empty when the bundle has none.
    static std::string bundlePathForJsonFile(const char* name);

    // The property-list dictionary of a resource (reference count 1, owned
    // by the caller); empty, never null, when it cannot be read.
    static CCDictionary* dictionaryWithContentsOfFile(const char* fileName);
    // The property-list array of a bundle file (reference count 1); empty
    // when it cannot be read.
    static CCArray* arrayWithContentsOfFile(const char* fileName);

    static bool getPopupNotify();
    static void setPopupNotify(bool notify);
};

} // namespace engine2d
