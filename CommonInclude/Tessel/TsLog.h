// The log service: two files kept open for the whole run, the log and the error log, into which
// whole preformatted lines are written.
//
// How a caller logs:
//     if (g_bLoggingOn) {
//         g_logLine.Format("Tessel: something happened: %d\n", n);
//         LogWrite(&g_logFile, &g_logLine);
//         LogFlush(&g_logFile);
//     }
// With logging off g_logLine is never formatted and stays empty, so nothing is written. The line
// end is part of the caller's text.
//
// Threads: g_logLine is per thread (each thread formats into its own line), and LogWrite,
// LogOpen and LogClose share one lock, so every LogWrite reaches the file as one whole write even
// when several threads log at once, and never a file that is being closed. g_bLoggingOn is set once, before
// the service threads start, by the application's constructor.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CString.h"

class CFile;

// [Program Options] "Logging On" (default 0), read by the application's constructor.
extern BYTE g_bLoggingOn;
// The line a caller formats before LogWrite; one per thread.
extern thread_local CString g_logLine;
// The log and the error log. Opened by LogOpen with the names of the application's
// GetLogFileName and GetErrFileName.
extern CFile g_logFile;
extern CFile g_errFile;
// Both files were opened by LogOpen; every write, flush and close is skipped while it is FALSE.
extern std::atomic<BOOL> g_bLogFilesOpen;

// Opens both files (created when missing, appended to otherwise) with the names that g_pTessel
// answers; without an application object nothing is opened. A file that cannot be opened leaves
// logging off for the whole run, without an error. With g_bLoggingOn set, the banner line
// "\n\n---------------------Start Logging Session---------------------\n\n" is appended to both.
// Defined beside the application object (CTessel.cpp): the rest of the service needs none.
void LogOpen();
// What LogOpen does, with the two file names given.
void LogOpenFiles(const char* szLogFile, const char* szErrFile);
// Closes both files when they are open.
void LogClose();
// Writes the bytes of *pLine (no terminator, no line end added) to the file as one write, when
// the files are open. pFile is &g_logFile or &g_errFile.
void LogWrite(CFile* pFile, const CString* pLine);
// The caller's pattern above in one call: with logging on, sLine (its line end included) is
// written to the file as one whole write; with logging off nothing is done.
void LogLineWhenOn(CFile* pFile, const CString& sLine);
// The same for a text without its line end: "\n" is added (only when logging is on).
void LogLineEndedWhenOn(CFile* pFile, const CString& sText);
// Hands the file's written bytes to the system. Every LogWrite already does (files are not
// buffered in the program), so this ends nothing but the caller's pattern; there is no disk sync.
void LogFlush(CFile* pFile);
