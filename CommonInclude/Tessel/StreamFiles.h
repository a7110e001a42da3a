// The stream file layer: the sound library's default file functions once the music player is
// initialised. A handle is the index of an entry of the open-file table plus 1 (0 is never a
// handle). A compressed file is an ACM stream, optionally preceded by an "SFAD" preamble whose
// bytes replace the first decoded bytes; it delivers decoded 16-bit samples. A raw file delivers
// its bytes as they are.
//
// The files underneath are opened and read with the five music file functions (open, read,
// read-line, seek, close), by default the read-ahead reader, which opens through the platform
// path layer; MusicSetFileCallbacks replaces them.
//
// Threads: no lock of its own; the sound library's lock serialises every caller (the stream
// service, the music player and the fade tick).
#pragma once

#include <cstddef>
#include <cstdio>

#include "PlTypes.h"
#include "afx/CString.h"

// The five music file functions, with the shapes of the C library's.
typedef FILE* (*MUSIC_OPEN_FUNC)(const char* szName, const char* szMode);
typedef size_t (*MUSIC_READ_FUNC)(void* pBuffer, size_t nSize, size_t nCount, FILE* pFile);
typedef char* (*MUSIC_GETS_FUNC)(char* pBuffer, int nSize, FILE* pFile);
typedef int (*MUSIC_SEEK_FUNC)(FILE* pFile, LONG nOffset, int nOrigin);
typedef int (*MUSIC_CLOSE_FUNC)(FILE* pFile);

struct MUSIC_FILE_FUNCS {
    MUSIC_OPEN_FUNC pfnOpen;
    MUSIC_READ_FUNC pfnRead;
    MUSIC_GETS_FUNC pfnGets;
    MUSIC_SEEK_FUNC pfnSeek;
    MUSIC_CLOSE_FUNC pfnClose;
};

// The five functions in force (the read-ahead reader's until replaced).
const MUSIC_FILE_FUNCS& MusicFileFuncs();
// Replaces some of the five (null keeps one); all null restores nothing.
void MusicFileFuncsSet(MUSIC_OPEN_FUNC pfnOpen, MUSIC_READ_FUNC pfnRead, MUSIC_GETS_FUNC pfnGets,
    MUSIC_SEEK_FUNC pfnSeek, MUSIC_CLOSE_FUNC pfnClose);
// Puts the read-ahead reader's functions back.
void MusicFileFuncsReset();

// The is-compressed predicate: answers whether the named file holds ACM data and may rewrite the
// name first.
typedef BOOL (*STREAM_COMPRESSED_FUNC)(CString& sName);
// The default predicate: replaces the text after the last "." by "raw" (appends ".raw" when
// there is no ".") and answers FALSE, so that raw 16-bit files are read.
BOOL StreamFileDefaultIsCompressed(CString& sName);

// Empties the table, keeps a non-null predicate (null keeps the one in force), registers the
// seven functions below as the sound library's defaults and detaches the read-ahead reader.
void StreamFilesInit(STREAM_COMPRESSED_FUNC pfnIsCompressed);
// Closes every open stream file, frees the table and puts the default predicate back.
void StreamFilesFree();

// Opens (flags: SOUND_OPEN_* of SoundLib.h; 1 "w", 2 "w+", else "r"; 0x4000 "t", else 0x8000
// "b"). -1 when the file does not open, the ACM header is refused or the preamble does not fit.
int StreamFileOpen(const char* szName, int nFlags);
int StreamFileClose(int nHandle);
// Decoded bytes delivered, never more than nBytes (0 for a handle that is not open).
int StreamFileRead(int nHandle, void* pBuffer, unsigned int nBytes);
// Does nothing; 0.
int StreamFileWrite(int nHandle, const void* pBuffer, unsigned int nBytes);
// Origins 0, 1, 2 (start, current, end); -1 and the position kept for another origin or a bad
// handle. The new position.
LONG StreamFileSeek(int nHandle, LONG nOffset, int nOrigin);
LONG StreamFileTell(int nHandle);
LONG StreamFileLength(int nHandle);
// The open mode StreamFileOpen builds from its flags ("wb", "w+", "rb", "rt", "r" ...).
CString StreamFileMode(int nFlags);
