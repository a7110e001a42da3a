/*
 * Serves files from memory to code that expects stdio streams or integer sound handles. Tests put
 * bytes under a name in the single shared instance; Open and SoundOpen look the name up exactly as
 * given and work on a copy, so later changes to the stored file do not reach what is already open.
 * Attempts to open are recorded whether or not they succeed. State lasts for the whole process, so
 * Reset has to separate one test from the next.
 */
#include "MemFiles.h"

#include <algorithm>
#include <cstring>

CMemFiles& CMemFiles::Instance()
{
    static CMemFiles files;
    return files;
}

// Each stream is closed before its buffer is deleted, because fmemopen reads straight from that
// buffer. Streams and sound handles given out earlier must not be used afterwards.
void CMemFiles::Reset()
{
    for (auto& [pFile, pBytes] : m_streams) {
        fclose(pFile);
        delete pBytes;
    }
    m_streams.clear();
    m_files.clear();
    m_handles.clear();
    m_aOpened.clear();
    m_aAcmFallback.clear();
    m_bOverLong = FALSE;
}

void CMemFiles::Put(const std::string& sName, const std::vector<BYTE>& aBytes)
{
    m_files[sName] = aBytes;
}

void CMemFiles::PutText(const std::string& sName, const std::string& sText)
{
    m_files[sName] = std::vector<BYTE>(sText.begin(), sText.end());
}

void CMemFiles::Remove(const std::string& sName)
{
    m_files.erase(sName);
}

BOOL CMemFiles::Has(const std::string& sName) const
{
    return m_files.count(sName) != 0;
}

// Counts sound handles only; streams from Open are not included.
int CMemFiles::OpenHandles() const
{
    return static_cast<int>(std::count_if(m_handles.begin(), m_handles.end(), [](const COpen& o) { return o.bOpen; }));
}

// The mode is recorded but otherwise ignored: every stream is opened for reading.
FILE* CMemFiles::Open(const char* szName, const char* szMode)
{
    CMemFiles& self = Instance();
    self.m_aOpened.push_back(std::string(szName) + " " + szMode);
    auto it = self.m_files.find(szName);
    if (it == self.m_files.end()) {
        const std::string sName(szName);
        // The fallback serves only names ending in lower-case ".acm", and only when a test has set
        // it. The name is then stored like any other file, so Has and SoundOpen find it from then
        // on.
        if (self.m_aAcmFallback.empty() || sName.size() < 4 || sName.compare(sName.size() - 4, 4, ".acm") != 0) {
            return nullptr;
        }
        it = self.m_files.emplace(sName, self.m_aAcmFallback).first;
    }
    // fmemopen needs at least one byte of room; an empty file is a one-byte buffer read as empty.
    auto* pBytes = new std::vector<BYTE>(it->second);
    // Taken before the extra byte is added, so a file of 3 bytes has a buffer of 4 but a stream
    // that ends after 3.
    const size_t nSize = pBytes->size();
    pBytes->push_back(0);
    FILE* pFile = fmemopen(pBytes->data(), std::max<size_t>(nSize, 1), "rb");
    if (pFile == nullptr) {
        delete pBytes;
        return nullptr;
    }
    if (nSize == 0) {
        fseek(pFile, 1, SEEK_SET); // nothing to read
    }
    // The map owns the buffer until Close or Reset.
    self.m_streams[pFile] = pBytes;
    return pFile;
}

size_t CMemFiles::Read(void* pBuffer, size_t nSize, size_t nCount, FILE* pFile)
{
    return fread(pBuffer, nSize, nCount, pFile);
}

char* CMemFiles::Gets(char* pBuffer, int nSize, FILE* pFile)
{
    return fgets(pBuffer, nSize, pFile);
}

int CMemFiles::Seek(FILE* pFile, LONG nOffset, int nOrigin)
{
    return fseek(pFile, nOffset, nOrigin);
}

// The entry is looked up before fclose, after which the pointer's value may no longer be used, and
// the buffer is deleted only once the stream is closed. A stream that did not come from Open is
// simply closed.
int CMemFiles::Close(FILE* pFile)
{
    CMemFiles& self = Instance();
    auto it = self.m_streams.find(pFile);
    const int nResult = fclose(pFile);
    if (it != self.m_streams.end()) {
        delete it->second;
        self.m_streams.erase(it);
    }
    return nResult;
}

// The handle is an index into m_handles, so the first one after a Reset is 0. There is no ".acm"
// fallback here.
int CMemFiles::SoundOpen(const char* szName, int nFlags)
{
    CMemFiles& self = Instance();
    self.m_aOpened.push_back(std::string(szName) + " " + std::to_string(nFlags));
    auto it = self.m_files.find(szName);
    if (it == self.m_files.end()) {
        return -1;
    }
    COpen open;
    open.aBytes = it->second;
    open.bOpen = TRUE;
    self.m_handles.push_back(open);
    return static_cast<int>(self.m_handles.size() - 1);
}

int CMemFiles::SoundClose(int nHandle)
{
    CMemFiles& self = Instance();
    if (nHandle < 0 || static_cast<size_t>(nHandle) >= self.m_handles.size()) {
        return -1;
    }
    // The slot is blanked, not erased, so that the other handles keep their indices. A closed
    // handle stays in range: it reads 0 bytes and has length 0.
    self.m_handles[static_cast<size_t>(nHandle)] = COpen();
    return 0;
}

int CMemFiles::SoundRead(int nHandle, void* pBuffer, unsigned int nBytes)
{
    CMemFiles& self = Instance();
    if (nHandle < 0 || static_cast<size_t>(nHandle) >= self.m_handles.size()) {
        return -1;
    }
    COpen& open = self.m_handles[static_cast<size_t>(nHandle)];
    // Simulates a read that reports one byte more than was asked for; the buffer gets only nBytes
    // and the position stays put.
    if (self.m_bOverLong) {
        memset(pBuffer, 0x5A, nBytes);
        return static_cast<int>(nBytes) + 1;
    }
    // The inner min keeps the subtraction from wrapping when the position is past the end. Of 10
    // bytes, asking for 4 at position 8 gives 2, and at position 12 gives 0.
    const size_t nTake = std::min<size_t>(nBytes, open.aBytes.size() - std::min(open.nPosition, open.aBytes.size()));
    if (nTake > 0) {
        memcpy(pBuffer, open.aBytes.data() + open.nPosition, nTake);
    }
    open.nPosition += nTake;
    return static_cast<int>(nTake);
}

int CMemFiles::SoundWrite(int, const void*, unsigned int)
{
    return 0;
}

// Any origin other than SEEK_CUR and SEEK_END counts from the start. With 10 bytes, -3 from the
// end gives 7. A target past the end is accepted, while a negative one returns -1 and leaves the
// position alone.
LONG CMemFiles::SoundSeek(int nHandle, LONG nOffset, int nOrigin)
{
    CMemFiles& self = Instance();
    if (nHandle < 0 || static_cast<size_t>(nHandle) >= self.m_handles.size()) {
        return -1;
    }
    COpen& open = self.m_handles[static_cast<size_t>(nHandle)];
    LONGLONG nTarget = nOffset;
    if (nOrigin == SEEK_CUR) {
        nTarget += static_cast<LONGLONG>(open.nPosition);
    } else if (nOrigin == SEEK_END) {
        nTarget += static_cast<LONGLONG>(open.aBytes.size());
    }
    if (nTarget < 0) {
        return -1;
    }
    open.nPosition = static_cast<size_t>(nTarget);
    return static_cast<LONG>(nTarget);
}

LONG CMemFiles::SoundTell(int nHandle)
{
    return SoundSeek(nHandle, 0, SEEK_CUR);
}

LONG CMemFiles::SoundLength(int nHandle)
{
    CMemFiles& self = Instance();
    if (nHandle < 0 || static_cast<size_t>(nHandle) >= self.m_handles.size()) {
        return -1;
    }
    return static_cast<LONG>(self.m_handles[static_cast<size_t>(nHandle)].aBytes.size());
}
