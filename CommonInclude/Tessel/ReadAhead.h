// The read-ahead reader: one 32,768-byte buffer lent to one file at a time (the first file opened
// while no file holds it); other files read directly. The default music file functions: playlists
// and section files are read through it.
//
// Names go through the platform path layer: a directory alias of the application ("hd0:"),
// backslashes and components in any case are resolved before the host file is opened.
//
// Threads: module-wide state without a lock; the sound library's lock serialises its callers.
#pragma once

#include <cstddef>
#include <cstdio>

#include "PlTypes.h"
#include "afx/CString.h"

// The buffer size and so the size of each refill.
#define READAHEAD_BUFFER_SIZE 32768

// fopen, fread, fgets, fseek and fclose, with the buffer for the attached file.
FILE* ReadAheadOpen(const char* szName, const char* szMode);
size_t ReadAheadRead(void* pBuffer, size_t nSize, size_t nCount, FILE* pFile);
// Copies up to and including a line feed, or nSize - 1 bytes, and terminates the text; at the
// end of the data the text gathered so far (null when nothing was gathered).
char* ReadAheadGets(char* pBuffer, int nSize, FILE* pFile);
int ReadAheadSeek(FILE* pFile, LONG nOffset, int nOrigin);
int ReadAheadClose(FILE* pFile);
// Detaches the attached file without closing it (the next file opened gets the buffer).
void ReadAheadDetach();
// The host path of an engine path (alias, backslashes, case-insensitive components); FALSE when
// a folder on the way is missing, or, unless bForWrite, the file itself.
BOOL ReadAheadHostPath(const char* szName, BOOL bForWrite, CString& sHost);
