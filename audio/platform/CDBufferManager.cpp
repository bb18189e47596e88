/*
 * Maps effect file names to buffer ids of the sound engine and loads each file through
 * CDSoundEngine on its first request. New ids come first from the free list of released ids and
 * then from a rising counter, so released ids are reused before the engine's buffer table has to
 * grow.
 */
#include "audio/platform/CDBufferManager.h"

#include "audio/platform/CDSoundEngine.h"

namespace engine2d::audio {

CDBufferManager::CDBufferManager(CDSoundEngine* engine)
    : m_soundEngine(engine)
{
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create)
{
    auto known = m_loadedBuffers.find(filePath);
    if (known != m_loadedBuffers.end()) {
        return known->second;
    }
    if (!create) {
        return -1;
    }
    int soundId;
    // Freed ids are reused last in, first out: releasing ids 3 and then 5 gives the next new file
    // id 5.
    if (!m_freedBuffers.empty()) {
        soundId = m_freedBuffers.back();
        m_freedBuffers.pop_back();
    } else {
        soundId = m_nextBufferId++;
    }
    // On a failed load the id goes back to the free list and no map entry is made, so the same
    // name is tried again on the next call.
    if (!m_soundEngine->loadBuffer(soundId, filePath)) {
        m_freedBuffers.push_back(soundId);
        return -1;
    }
    m_loadedBuffers[filePath] = soundId;
    return soundId;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath)
{
    auto known = m_loadedBuffers.find(filePath);
    if (known == m_loadedBuffers.end()) {
        return;
    }
    // unloadBuffer stops and detaches every source still using this buffer before it deletes the
    // buffer.
    m_soundEngine->unloadBuffer(known->second);
    m_freedBuffers.push_back(known->second);
    m_loadedBuffers.erase(known);
}

} // namespace engine2d::audio
