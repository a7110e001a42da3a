// CRes: the base of every typed resource in memory.
//
// The resource manager (CDimm, the member cDimm of the application object) keeps exactly one CRes
// per (name, type), made by the application's factory (CTessel::AllocResObject) on the first
// CDimm::GetResObject of its key entry and destroyed by the last CDimm::ReleaseResObject. The
// object carries the locator, the bytes once loaded, the two hold counts (requests for loading
// by the resource thread, demands for use now), its own lock, and the state bits with which the
// manager keeps it on at most one of its seven lists. Every operation but the accessors forwards
// to the manager.
//
// A kind that accepts compression (m_bCompressible) may store its bytes compressed ("BAMC",
// "MOSC": see CResCompressed.h); Demand inflates them once, under m_critSect. The inflated buffer
// replaces the one read, and the manager's allocated total follows: it then counts the inflated
// buffer (m_nResSizeCounted) instead of the bytes read.
//
// Threads: the hold counts, flags and locator are atomics so that unlocked readers (GetDemands,
// GetPriority) read whole values; they change, together with the list move they decide, under the
// manager's list lock. Flags change by atomic or/and only. m_pList, m_posList, m_pData's
// accounting (m_nResSizeCounted, m_bInflated) and m_nResSizeActual change only under the list
// lock; m_critSect is taken only around inflation (lock order: m_critSect, then the list lock).
// The key table binds and unbinds the object (m_pKey and the copies of the entry's name and type)
// under its exclusive lock and re-points m_pKey when the entry moves to another slot; the copies
// are what GetResRef and GetType answer while m_pKey is set, so no reader of a resource looks
// into the key table's slots.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CObList.h"
#include "afx/CObject.h"
#include "afx/CString.h"

class CKeyTableEntry;

// State bits of m_dwFlags.
constexpr DWORD CRES_PRIORITY_LOW = 0x00;
constexpr DWORD CRES_PRIORITY_MEDIUM = 0x01;
constexpr DWORD CRES_PRIORITY_HIGH = 0x02;
constexpr DWORD CRES_PRIORITY_MASK = 0x03;
constexpr DWORD CRES_LOADED = 0x04;
constexpr DWORD CRES_FREED = 0x08;
constexpr DWORD CRES_SERVICING = 0x10;
constexpr DWORD CRES_ONLOADED_RUNNING = 0x20;
constexpr DWORD CRES_ONLOADED_DONE = 0x40;
constexpr DWORD CRES_RELOAD_ON_RELEASE = 0x100;

class CRes : public CObject {
public:
    // Every field 0 (the locator form stores nID), no key entry.
    CRes();
    explicit CRes(DWORD nID);
    // Dumps the resource with the release flag (bytes dropped, lists left, requests cleared).
    ~CRes() override;

    // ---- virtual operations, in slot order ----------------------------------------------------
    // FALSE. TRUE would make the manager delete the object itself right after dropping its bytes.
    virtual BOOL IsTemporary();
    // Called once by the manager after the bytes arrived; empty.
    virtual void OnLoaded();
    // -1: the resource is the whole file. A kind stored as fixed-size records in one loose file
    // answers the record size (the tile kind: 5120).
    virtual int GetFixedSize();
    // 0: offset of the first record in such a file (the tile kind: 24).
    virtual int GetFixedOffset();
    // The key entry's name (its copy), or the empty name while no entry is bound.
    virtual CResRef GetResRef() const;
    // The key entry's type (its copy), or 0xFFFF while no entry is bound.
    virtual WORD GetType() const;

    // The name and type that name the resource's source (its loose file NAME.EXT): the key
    // entry's while one is bound, else the kind's own (GetResRef, GetType). A kind may answer
    // its own name in GetResRef (a tile answers its m_resRef, empty for a tile the factory made
    // for a key entry); the file is still the entry's.
    CResRef GetSourceResRef() const;
    WORD GetSourceType() const;

    // ---- holds -------------------------------------------------------------------------------
    // The bytes, loaded now when needed (CDimm::DemandVerified); null when they cannot be loaded.
    // m_nResSizeActual becomes m_nResSizeFile when 0, and the compressed variant is inflated
    // (an inflation failure is an assertion). Balance every Demand with one Release.
    void* Demand();
    // Gives back one demand. 0.
    LONG Release();
    // Asks the resource thread to load the bytes. Balance every Request with one CancelRequest.
    LONG Request();
    // Gives back one request (never below 0).
    LONG CancelRequest();
    LONG GetDemands() const { return m_nDemands; }
    // 0 low, 1 medium, 2 high (anything else stores 0); a requested resource moves to the queue
    // of the new class at once.
    void SetPriority(int nPriority);
    int GetPriority() const { return static_cast<int>(m_dwFlags.load() & CRES_PRIORITY_MASK); }
    // m_nResSizeActual becomes 0 and the manager drops the bytes; with bRelease the resource also
    // leaves every list and its request count is cleared, without it a still-requested resource
    // is queued again.
    void Dump(BOOL bRelease);

    DWORD GetID() const { return m_dwID; }
    // Dumps the bytes first (bRelease FALSE) when a locator was already set, then stores nID.
    void SetID(DWORD nID);

    // Writes nSize bytes as the file NAME.EXT into sDirectory (added to the search directories
    // when missing) and points the key entry at it; FALSE when the folder cannot be used or the
    // write fails (the entry is then unchanged).
    BOOL WriteToFile(const CString& sDirectory, const void* pData, DWORD nSize);
    // The same with the resource's own bytes (demanded and released around the write).
    BOOL WriteToDirectory(const CString& sDirectory);

protected:
    // For the kinds that parse their bytes on demand (sprites, mosaics, tiles, bitmaps, paper
    // dolls): the demand, then, under m_critSect, a parse when none holds or when this is the
    // only demand (the bytes may be new). The bytes when the parse holds, null otherwise; a
    // failed demand clears the parse. parse(BYTE*) answers whether the bytes parsed;
    // clear() forgets everything a parse set.
    template <class TParse, class TClear>
    void* DemandParsed(BOOL& bParsed, TParse parse, TClear clear)
    {
        BYTE* pData = static_cast<BYTE*>(CRes::Demand());
        m_critSect.Lock();
        if (pData == nullptr) {
            bParsed = FALSE;
            clear();
        } else if (!bParsed || GetDemands() <= 1) {
            bParsed = FALSE;
            bParsed = parse(pData);
        }
        void* pResult = bParsed ? pData : nullptr;
        m_critSect.Unlock();
        return pResult;
    }
    // The release, then, under m_critSect, the parse forgotten at the last demand.
    template <class TClear>
    LONG ReleaseParsed(BOOL& bParsed, TClear clear)
    {
        const LONG nResult = CRes::Release();
        m_critSect.Lock();
        if (GetDemands() == 0) {
            bParsed = FALSE;
            clear();
        }
        m_critSect.Unlock();
        return nResult;
    }

public:
    // ---- fields ------------------------------------------------------------------------------
    std::atomic<DWORD> m_dwFlags;
    BYTE* m_pData; // the bytes; null while not loaded
    CObList* m_pList; // the manager list the resource is on (null when none)
    std::atomic<CKeyTableEntry*> m_pKey; // the owning key entry (null when none)
    DWORD m_nResSizeFile; // size of the bytes as read: the buffer, never more than the source holds
    BOOL m_bCompressible; // the kind accepts the compressed variant
    DWORD m_nResSizeActual; // size in memory after inflation; 0 until the first demand
    CCriticalSection m_critSect; // serialises inflation (and the kinds' parsing)
    std::atomic<LONG> m_nDemands;
    std::atomic<LONG> m_nRequests;
    POSITION m_posList; // position in m_pList
    std::atomic<DWORD> m_dwID; // the locator

    // Bytes read into the current buffer (set by every read, reset with the buffer). A demand
    // reloads while it is below m_nResSizeFile or m_nResSizeStated: completion, not the tail
    // marker, decides.
    std::atomic<DWORD> m_nBytesRead;
    // The size the source states (its archive entry or tile-set entry, the loose file's length,
    // a fixed-size kind's record size), set with m_nResSizeFile by every read step. Larger than
    // m_nResSizeFile when the source holds fewer bytes than it states: only what is there is
    // allocated and read, and the resource never completes. Changed under the list lock.
    DWORD m_nResSizeStated;

    // Copies of the bound entry's name and type, set by the key table when it binds the object.
    CResRef m_resRefKey;
    WORD m_nTypeKey;

    // The bytes of m_pData that the manager counts in its allocated total (0 for a buffer it did
    // not allocate, such as CDimm::LoadFileIntoRes's). CDimm::FreeResMemory subtracts exactly
    // this, whatever buffer m_pData holds by then. Changed under the list lock.
    DWORD m_nResSizeCounted;
    // m_pData holds the inflated bytes (m_nResSizeActual of them) rather than the bytes as read
    // (m_nResSizeFile). Changed under the list lock; cleared with the buffer.
    BOOL m_bInflated;
};
