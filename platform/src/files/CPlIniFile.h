// CPlIniFile: reads and rewrites whole ini files for the profile functions and the registry store.
//
// A rewrite never leaves a half-written file: the new text goes to a temporary file in the same
// folder, which is flushed to disk and then renamed over the old one (rename replaces a file in
// one step, so every reader, in this process or another, sees either the old or the new text).
// All rewrites in the process run under one lock, so two threads cannot lose each other's change;
// two processes writing the same file at the same moment can (the later rename wins).
//
// A temporary file left by a process killed during a write is named ".<name>.<pid>.tmp" and is
// not the ini file; it is never read.
//
// Reading keeps the parsed text of the files read lately (a few dozen), by host path, with the
// file's identity, size, modification and change times and a hash of its bytes. The engine reads
// one value per call, hundreds of calls for one file, so each call after the first costs one
// stat. A kept document is served while the stat is unchanged; when the file's last change was
// too recent for the file system's clock to tell a later change apart (a rewrite in the same
// clock step keeps the times), its bytes are read again and served from the kept document only
// if their hash matches. Every write through Update drops the file's document. Readers on several
// threads share the cache under its lock.
#pragma once

#include <functional>
#include <memory>

#include "PlTypes.h"
#include "win32/IniDocument.h"

class CPlIniFile {
public:
    // Reads the file named szFile (an engine path, resolved case-insensitively) into doc. A
    // missing file gives an empty document and *pbExists FALSE; FALSE (with the last error set)
    // only when the file exists but cannot be read.
    static BOOL Read(LPCSTR szFile, CPlIniDocument& doc, BOOL* pbExists);
    // The same, giving the kept document itself (never NULL on TRUE; empty for a missing file).
    // It is never changed: a newer reading replaces it in the cache.
    static BOOL Read(LPCSTR szFile, std::shared_ptr<const CPlIniDocument>& pDoc, BOOL* pbExists);

    // Reads the file, lets fnEdit change the document and, when fnEdit returns TRUE, writes it
    // back (creating the file when it was missing). FALSE with the last error set when the
    // file cannot be read or written; *pnErrno (when given) then gets the system's reason as an
    // errno value (0 on success). Runs under the process-wide write lock.
    static BOOL Update(
        LPCSTR szFile, const std::function<BOOL(CPlIniDocument&)>& fnEdit, int* pnErrno = nullptr);
};
