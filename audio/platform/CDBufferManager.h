// Effect files by name: each file gets a buffer id of the sound engine and
// is decoded once, on first use. Names are compared exactly as given.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <map>
#include <string>
#include <vector>

namespace engine2d::audio {

class CDSoundEngine;

class CDBufferManager : public CCObject {
public:
    // The engine must outlive the manager.
    explicit CDBufferManager(CDSoundEngine* engine);

    // The file's buffer id; a new file is loaded when `create` is set.
    // -1 when the file is unknown (without create) or cannot be loaded; a
    // failed file leaves no entry, so a later call tries again.
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

private:
    CDSoundEngine* m_soundEngine;
    std::map<std::string, int> m_loadedBuffers;
    std::vector<int> m_freedBuffers;
    int m_nextBufferId = 0;
};

} // namespace engine2d::audio
