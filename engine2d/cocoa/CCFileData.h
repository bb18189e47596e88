// The whole content of one file, held for the duration of one parse.
#pragma once

namespace engine2d {

class CCFileData {
public:
    // mode is a file-open mode; callers pass "rb". An unreadable file leaves
    // the buffer null and the size 0.
    CCFileData(const char* path, const char* mode);
    virtual ~CCFileData();

    CCFileData(const CCFileData&) = delete;
    CCFileData& operator=(const CCFileData&) = delete;

    virtual unsigned char* getBuffer() { return m_pBuffer; }
    virtual unsigned long getSize() { return m_uSize; }

private:
    unsigned char* m_pBuffer = nullptr;
    unsigned long m_uSize = 0;
};

} // namespace engine2d
