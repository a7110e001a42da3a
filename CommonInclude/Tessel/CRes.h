// CRes: the base of every typed resource in memory.
//
// TEMPORARY stand-in: only what the key table needs of a resource object. It has the locator,
// the binding to its key entry (m_pKey, with a copy of the entry's name and type), the demand count
// and the state bits. The resource-object work replaces the body with the full object (data,
// manager lists, hold counts, inflation, the virtual slots) and makes Dump and SetID go through the
// resource manager.
//
// The key table binds and unbinds the object (m_pKey and the copies) under its exclusive lock and
// re-points m_pKey when the entry moves to another slot. The copies of the name and type are what
// GetResRef and GetType answer while m_pKey is set, so no reader of a resource ever looks into the
// key table's slots.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CObject.h"

class CKeyTableEntry;

// State bits of m_dwFlags.
constexpr DWORD CRES_PRIORITY_LOW = 0x00;
constexpr DWORD CRES_PRIORITY_MEDIUM = 0x01;
constexpr DWORD CRES_PRIORITY_HIGH = 0x02;
constexpr DWORD CRES_LOADED = 0x04;
constexpr DWORD CRES_FREED = 0x08;
constexpr DWORD CRES_SERVICING = 0x10;
constexpr DWORD CRES_ONLOADED_RUNNING = 0x20;
constexpr DWORD CRES_ONLOADED_DONE = 0x40;
constexpr DWORD CRES_RELOAD_ON_RELEASE = 0x100;

class CRes : public CObject {
public:
    CRes();
    explicit CRes(DWORD nID);
    ~CRes() override;

    // The key entry's name (its copy), or the empty name while no entry is bound.
    virtual CResRef GetResRef() const;
    // The key entry's type (its copy), or 0xFFFF while no entry is bound.
    virtual WORD GetType() const;

    DWORD GetID() const { return m_dwID; }
    // Stores the new locator.
    void SetID(DWORD nID);
    LONG GetDemands() const { return m_nDemands; }
    // Drops the bytes. The stand-in holds none: it only forgets the inflated size.
    void Dump(BOOL bRelease);

    std::atomic<DWORD> m_dwFlags;
    std::atomic<CKeyTableEntry*> m_pKey;
    DWORD m_nResSizeFile;
    BOOL m_bCompressible;
    DWORD m_nResSizeActual;
    std::atomic<LONG> m_nDemands;
    std::atomic<LONG> m_nRequests;
    std::atomic<DWORD> m_dwID;

    // Copies of the bound entry's name and type, set by the key table when it binds the object.
    CResRef m_resRefKey;
    WORD m_nTypeKey;
};
