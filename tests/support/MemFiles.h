// Memory file layers for the music tests: one store of named byte arrays, reached through the
// music player's five file functions (open, read, read-line, seek, close: real FILE* objects
// over copies of the bytes) and through the sound library's seven (integer handles).
//
// Names are compared exactly. The store is process-wide, because the file functions take no
// context; Reset() empties it between tests. Used by one thread at a time (the sound library's
// lock serialises the calls of the code under test).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "PlTypes.h"

class CMemFiles {
public:
    static CMemFiles& Instance();

    // Empties the store and the records, and turns the over-long answers off.
    void Reset();
    void Put(const std::string& sName, const std::vector<BYTE>& aBytes);
    void PutText(const std::string& sName, const std::string& sText);
    void Remove(const std::string& sName);
    BOOL Has(const std::string& sName) const;

    // The names opened so far (successfully or not), oldest first, with the mode or flags text.
    std::vector<std::string> m_aOpened;
    // The seven-function layer's read answers the asked count + 1 (copying only the asked
    // bytes) from now on: the reader's "no more data".
    BOOL m_bOverLong = FALSE;
    // When not empty: the bytes of every missing file whose name ends in ".acm" (any section
    // file a playlist can name).
    std::vector<BYTE> m_aAcmFallback;
    // Open files of the seven-function layer (not yet closed).
    int OpenHandles() const;

    // The five music file functions.
    static FILE* Open(const char* szName, const char* szMode);
    static size_t Read(void* pBuffer, size_t nSize, size_t nCount, FILE* pFile);
    static char* Gets(char* pBuffer, int nSize, FILE* pFile);
    static int Seek(FILE* pFile, LONG nOffset, int nOrigin);
    static int Close(FILE* pFile);

    // The seven sound-library file functions.
    static int SoundOpen(const char* szName, int nFlags);
    static int SoundClose(int nHandle);
    static int SoundRead(int nHandle, void* pBuffer, unsigned int nBytes);
    static int SoundWrite(int nHandle, const void* pBuffer, unsigned int nBytes);
    static LONG SoundSeek(int nHandle, LONG nOffset, int nOrigin);
    static LONG SoundTell(int nHandle);
    static LONG SoundLength(int nHandle);

private:
    struct COpen {
        std::vector<BYTE> aBytes;
        size_t nPosition = 0;
        BOOL bOpen = FALSE;
    };
    std::map<std::string, std::vector<BYTE>> m_files;
    std::map<FILE*, std::vector<BYTE>*> m_streams; // the bytes behind each open FILE*
    std::vector<COpen> m_handles; // index = handle
};
