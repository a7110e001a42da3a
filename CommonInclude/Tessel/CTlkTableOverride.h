// CTlkTableOverride: the talk-table override pair, strings made or replaced during play.
//
// Two files in the saved game's working folder: the header file (CTlkOverrideHeader, the entry
// table) and the text file (CTlkOverrideText, texts in linked blocks). CTlkTable::Fetch asks the
// pair first, so an entry here hides the talk-table entry of the same STRREF; strings made during
// play are numbered from FIRST_NEW_STRREF up. The text file is always current; the entry table
// reaches the header file only through Commit. A multiplayer host sends both files to its clients
// (GetDataSize, GetData on the host, Marshal on the client).
//
// The pair is open when both files are open (Commit needs only the header file). A closed pair
// fetches nothing, and Add, AddEntry and Remove do nothing.
//
// Threads: every public operation takes m_lock for its whole run, so that the game's direct calls
// and CTlkTable::Fetch never interleave on the shared file handles. CTlkTable::Fetch calls in with
// the talk table's lock held: the order is always the talk table's lock, then this one.
#pragma once

#include "CTlkOverrideHeader.h"
#include "CTlkOverrideText.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CString.h"

class CTlkTableOverride {
public:
    // The first number of a string made during play; no talk-table file uses it.
    static constexpr STRREF FIRST_NEW_STRREF = 3000000;
    // In-memory mark of a removed entry; never written.
    static constexpr DWORD FLAG_REMOVED = CTlkOverrideHeader::FLAG_REMOVED;
    // The game's pair, in the working folder.
    static const char* const DEFAULT_HEADER_FILE; // "temp//default.toh"
    static const char* const DEFAULT_TEXT_FILE; // "temp//default.tot"

    CTlkTableOverride();
    ~CTlkTableOverride();

    // Opens (creating when missing, keeping the contents) the header file and reads its table,
    // then the text file; when the header file does not open, the text file stays closed.
    void Open(const CString& sHeaderPath, const CString& sTextPath);
    void OpenDefault();
    // Opens both files emptied: an empty table of 150 slots, the header "TLK ", 1, 0, 0, 0 in
    // memory (the header file stays empty until Commit), the empty free-list head in the text file.
    void Create(const CString& sHeaderPath, const CString& sTextPath);
    // Closes whichever file is open. The entry table stays in memory.
    void Close();
    // Writes the entry table into the header file, when that is open.
    void Commit();

    // The entry of strref, when the pair is open and has a live one: the sound and variances
    // (cleared without the sound flag) and, with the text flag, the text as stored (no tokens,
    // no prefix); without the text flag the caller's text stays. FALSE otherwise.
    BOOL Fetch(STRREF strref, STR_RES& str);
    // Stores the text, sound and variances of str under strref, replacing a live entry.
    void Add(STRREF strref, const STR_RES& str);
    // Stores the text of str (no sound) under the first free number from FIRST_NEW_STRREF and
    // returns it; the number is returned even when the pair is closed and nothing is stored.
    STRREF AddNew(const STR_RES& str);
    // Stores a copy of the template under strref with the text of str (when not empty),
    // replacing a live entry.
    void AddEntry(STRREF strref, const TLK_OVERRIDE_ENTRY& entryTemplate, const STR_RES& str);
    // The first number from FIRST_NEW_STRREF up that has no live entry.
    STRREF GetNewStrRef();
    // Marks the live entry of strref removed and frees its text.
    void Remove(STRREF strref);

    // The lengths of the two files added; the default pair is opened for the call when both
    // files are closed (0 when that fails).
    DWORD GetDataSize();
    // On the host of an open session: u32 h, the header file, u32 t, the text file, as far as
    // nSize allows; the bytes written. The caller passes GetDataSize() + 8 bytes; a buffer of any
    // other size, or a file that cannot be read whole, is refused (0, logged). 0 (nothing written)
    // when this machine does not host an open session.
    DWORD GetData(BYTE* pBuffer, DWORD nSize);
    // On a client of an open session: replaces the default pair by the host's files from GetData.
    // The bytes are checked first (8 + h + t == nSize, computed without overflow); a bad blob, or a
    // machine that hosts or has no session, gives FALSE with the current pair untouched. The
    // received entries become visible at the next Open. sName is not used.
    BOOL Marshal(CString sName, const BYTE* pData, DWORD nSize);

    // Both files are open.
    BOOL IsOpen() const;

    CTlkOverrideHeader m_cHeader;
    CTlkOverrideText m_cText;

private:
    BOOL IsOpenLocked() const { return m_cHeader.IsOpen() && m_cText.m_bOpen; }
    // Remove without the lock (the caller holds it).
    void RemoveLocked(STRREF strref);
    // AddEntry without the lock.
    void AddEntryLocked(STRREF strref, const TLK_OVERRIDE_ENTRY& entryTemplate, const STR_RES& str);
    // Open / Create / Close without the lock.
    void OpenLocked(const CString& sHeaderPath, const CString& sTextPath);
    void CreateLocked(const CString& sHeaderPath, const CString& sTextPath);
    void CloseLocked();
    // Whole contents of an open file into pDest (nSize bytes from offset 0); FALSE when short.
    static BOOL ReadWhole(CFile& file, BYTE* pDest, DWORD nSize);
    // One log line about a transfer that is refused.
    static void LogBadTransfer(const char* szProblem, DWORD nOffset);

    mutable CCriticalSection m_lock;

    CTlkTableOverride(const CTlkTableOverride&) = delete;
    CTlkTableOverride& operator=(const CTlkTableOverride&) = delete;
};
