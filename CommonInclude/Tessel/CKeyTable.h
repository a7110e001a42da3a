// CKeyTable: the key table, an open-addressing hash table of every known resource by (name, type).
//
// Built from the key file at start-up (LoadKeyFile), the table lists each packed resource with its
// locator; the loose files of the search directories are added to it with locators that name their
// directory ((0xFFF XOR index) << 20), so a loose file replaces the packed resource of the same name
// and type. It also keeps the key file's archive block (the archive entries and their names) and
// owns the shared resource object of each entry (GetResObject / ReleaseResObject).
//
// Slots: trunc(resources / 0.85) + 1024 of them, linear probing from the hash slot, wrapping from
// the last slot to slot 0; a full table grows by 128 slots. Names are compared as their 8 raw
// bytes, so they must be normalised (CResRef does that).
//
// Threads: the table has a reader-writer lock on which a waiting writer goes first, so lookups
// from several threads cannot keep a change out. FindKey, GetResID and GetEntriesOfType hold it
// shared (and take no other lock meanwhile); AddKey (and growth), RemoveKey, SetResID,
// ScanDirectory, LoadKeyFile, ReadKeyFile, Clear, Release, GetResObject and ReleaseResObject hold
// it exclusively. An entry pointer (from FindKey or GetEntriesOfType) is good only until the table
// next changes: growth and removal move entries to other slots. A resource object never reads its slot: it keeps a copy of the name and type, and
// the table re-points its m_pKey whenever the entry moves.
// Lock order: the resource manager's demand lock, then this lock, then the manager's list lock
// (taken by a resource's Dump, which the table calls while it holds its lock).
//
// The archive block never changes after LoadKeyFile except its location flags, which the caller
// reads and changes only under the manager's archive lock.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "CWriterFirstMutex.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CKeyFile;
class CKeyTableEntry;
class CPtrList;
class CRes;
class CStringList;

// The top 12 bits of a loose file's locator are 0xFFF XOR its directory index.
#define KEYTABLE_LOOSE_FILE_ID(nIndex) ((0xFFFu ^ static_cast<DWORD>(nIndex)) << 20)

class CKeyTable {
public:
    // Slots added to the table each time it is full.
    static constexpr DWORD GROW_SLOTS = 128;
    // Slots beyond what a load factor of 0.85 needs.
    static constexpr DWORD SPARE_SLOTS = 1024;
    // Search directories the locators can name.
    static constexpr int MAX_DIRECTORIES = 32;
    // The file-name positions the extension's dot may take (counted from 0).
    static constexpr int SCAN_NAME_FIRST_DOT = 2;
    static constexpr int SCAN_NAME_LAST_DOT = 32;

    CKeyTable();
    ~CKeyTable(); // Release
    CKeyTable(const CKeyTable&) = delete;
    CKeyTable& operator=(const CKeyTable&) = delete;

    // The slot of (name, type) in a table of nTableSize slots: h = type × 27, p = 1; for each byte
    // up to the first zero (at most 8) c = (byte mod 47) << (3 × i), h += c, p ×= c mod size; the
    // slot is (h + p) mod size, all in unsigned 32-bit arithmetic. nTableSize must not be 0.
    static DWORD Hash(const CResRef& name, WORD nType, DWORD nTableSize);
    // trunc(nResources / 0.85) + 1024; 0xFFFFFFFF when that does not fit 32 bits.
    static DWORD GetTableSizeFor(DWORD nResources);

    // Replaces the slots with an empty table sized for nResources (the objects of the old slots
    // are destroyed as Clear does). FALSE when the slots cannot be allocated (no table then).
    BOOL CreateTable(DWORD nResources);

    // Reads the key file: checks it, creates the table for its resource count, keeps its archive
    // block, adds every resource entry, then the files of each directory of pDirectories (resolved
    // paths, index = position in the list; NULL for none), and sets the loaded flag. Anything the
    // table held before is released first. FALSE, with an empty table and no archive block, when
    // the file is missing or refused (one error-log line) or memory runs out.
    BOOL LoadKeyFile(const char* szKeyFile, const CStringList* pDirectories);
    // The same from the key file's bytes (szKeyFile only names it in the log).
    BOOL LoadKeyFileFromBytes(
        const BYTE* pData, DWORD nSize, const char* szKeyFile, const CStringList* pDirectories);
    // Reads the resource entries again and rescans the directories: every entry's found mark is
    // cleared, each resource entry and directory file is added (AddKey updates known entries), and
    // each entry not found again that has an object gets the locator 0xFFFFFFFF (its object is
    // marked CRES_RELOAD_ON_RELEASE while demanded, else dumped and given the locator). Entries
    // without an object keep their locator. The archive block is not read again. A missing or
    // refused key file gives FALSE and leaves the table as it was.
    BOOL ReadKeyFile(const char* szKeyFile, const CStringList* pDirectories);
    BOOL ReadKeyFileFromBytes(
        const BYTE* pData, DWORD nSize, const char* szKeyFile, const CStringList* pDirectories);

    // Adds the files of the directory szPath (a resolved path; a trailing separator is optional)
    // under the search-directory index nIndex (0 to 31; others are ignored). Files are taken in
    // ASCII case-insensitive name order, then by bytes, so that a later file of the same name and
    // type wins the same way on every file system.
    void ScanDirectory(int nIndex, const char* szPath);
    // The directory-scan name rule. The extension's dot is the last '.' among the positions 2 to
    // min(length, 32); when there is none, position 1 counts as the dot. The extension is the text
    // after the dot, the name the text before it, at most 8 characters, normalised. FALSE (skip the
    // file) for an empty name, a name holding '\' or '/', or an empty extension. The type is the
    // application's ExtensionToResType of the extension (0: skip).
    static BOOL SplitScanName(const char* szFileName, CResRef& name, CString& sExtension);

    // Inserts (name, type) with locator nID, or updates the existing entry: a changed locator is
    // stored and, when the table is loaded and the entry has an object, the object is marked
    // CRES_RELOAD_ON_RELEASE while demanded, else dumped and given the new locator. The entry is
    // marked found. A full table grows by 128 slots first. FALSE for the empty name, or when the
    // table cannot grow.
    BOOL AddKey(const CResRef& name, WORD nType, DWORD nID);
    // The entry of (name, type), or null (the empty name, or no such entry). bWarn has no effect.
    CKeyTableEntry* FindKey(const CResRef& name, WORD nType, BOOL bWarn = FALSE);
    // Clears the entry of (name, type); a missing entry is an assertion ("pKey != NULL"). The
    // entries of the probe run that follows the cleared slot are placed again in slot order, so
    // that each stays reachable, and their objects are re-pointed. An object still held by users
    // stays bound to a copy of the entry outside the slots until its last ReleaseResObject.
    void RemoveKey(const CResRef& name, WORD nType);
    // Points pRes's entry at nID: nothing for a null object, an object without entry or an
    // unchanged locator; otherwise the entry's locator changes and the object is marked
    // CRES_RELOAD_ON_RELEASE while demanded, else dumped and given nID.
    void SetResID(CRes* pRes, DWORD nID);
    // A new list (block size 10, deleted by the caller) of every entry of the type, in slot order.
    CPtrList* GetEntriesOfType(WORD nType);

    // The shared object of (name, type), made by the application's factory
    // (CTessel::AllocResObject) on the entry's first use, given the entry's locator and bound to the
    // entry; each call adds one user. Null for the empty name, a missing entry or a factory that
    // answers null (the entry then stays without object). Nothing is logged. bWarn has no effect.
    CRes* GetResObject(const CResRef& name, WORD nType, BOOL bWarn = FALSE);
    // Gives back one user of pRes (null, or an object without entry: nothing). The last one dumps
    // the object, unbinds and destroys it, and the entry forgets it.
    void ReleaseResObject(CRes* pRes);
    // The locator of (name, type), or 0xFFFFFFFF when there is no entry.
    DWORD GetResID(const CResRef& name, WORD nType);

    // Empties every slot (each object dumped, unbound and destroyed) and frees the slots; the
    // table size becomes 0. The archive block stays.
    void Clear();
    // Clear, then frees the archive block and clears the loaded flag: everything LoadKeyFile built.
    void Release();

    // The archive block (read without the table lock: it does not change after LoadKeyFile).
    DWORD GetBiffCount() const { return m_nBiffEntries; }
    // The name of archive nIndex as the key file gives it; FALSE when out of range.
    BOOL GetBiffName(DWORD nIndex, CString& sName) const;
    // The archive's length in bytes and its location flags; 0 when out of range.
    DWORD GetBiffLength(DWORD nIndex) const;
    WORD GetBiffLocation(DWORD nIndex) const;
    // Changes the location flags (the archive cache's 0x200 bit); nothing when out of range.
    void SetBiffLocation(DWORD nIndex, WORD wLocation);

    BOOL IsLoaded() const { return m_bKeyTableLoaded; }
    DWORD GetTableSize() const { return m_nTableSize; }
    // Slot nSlot (below GetTableSize), for tests and diagnostics while no thread changes the table.
    const CKeyTableEntry* GetSlot(DWORD nSlot) const;

    // Set by LoadKeyFile and ReadKeyFile; archive queries and directory changes act only when set.
    std::atomic<BOOL> m_bKeyTableLoaded;
    BYTE* m_pBiffEntries; // the archive block, name offsets relative to it (owned)
    DWORD m_nBiffEntries;
    DWORD m_nBiffBlockSize;
    DWORD m_nTableSize;
    CKeyTableEntry* m_pKeyEntries; // m_nTableSize slots (owned)
    DWORD m_nNewTableSize; // the table being built while the table grows
    CKeyTableEntry* m_pNewKeyEntries;

private:
    // The bodies, called with the exclusive lock held.
    BOOL LoadChecked(const CKeyFile& keyFile, BOOL bChecked, const CStringList* pDirectories);
    BOOL LoadLocked(const CKeyFile& keyFile, const CStringList* pDirectories);
    BOOL ReadLocked(const CKeyFile& keyFile, const CStringList* pDirectories);
    void ScanLocked(int nIndex, const char* szPath);
    void ScanListLocked(const CStringList* pDirectories);
    BOOL AddKeyLocked(const CResRef& name, WORD nType, DWORD nID);
    CKeyTableEntry* FindLocked(const CResRef& name, WORD nType) const;
    BOOL Grow();
    void ClearLocked();
    void ReleaseLocked();
    // The slot of (name, type) probing from its hash in pSlots, or the first empty slot of its
    // run; null when the table is full.
    static CKeyTableEntry* Probe(CKeyTableEntry* pSlots, DWORD nSlots, const CResRef& name, WORD nType);
    // Moves *pFrom into the empty slot pTo and re-points its object.
    static void MoveEntry(CKeyTableEntry& from, CKeyTableEntry& to);
    // The entry's locator changed: a demanded object is marked for reload at its last release,
    // any other one is dumped and given the new locator.
    void ApplyNewLocator(CKeyTableEntry& entry);
    // Dumps, unbinds and destroys the entry's object.
    static void DestroyObject(CKeyTableEntry& entry);
    BOOL IsSlot(const CKeyTableEntry* pEntry) const;

    mutable CWriterFirstMutex m_lock;
    // Entries removed while their object still had users (owned); see RemoveKey.
    CPtrList* m_plstDetached;
};
