/*
 * Reads a whole file into a heap buffer when constructed and frees it with delete[] when
 * destroyed; a failed read leaves the size at 0.
 */
#include "engine2d/cocoa/CCFileData.h"

#include "engine2d/platform/CCFileUtils.h"

namespace engine2d {

CCFileData::CCFileData(const char* path, const char* mode)
{
    m_pBuffer = CCFileUtils::getFileData(path, mode, &m_uSize);
    if (!m_pBuffer) {
        m_uSize = 0;
    }
}

CCFileData::~CCFileData() { delete[] m_pBuffer; }

} // namespace engine2d
