/*
 * Keeps a list of heap-allocated weapon descriptions, which the list itself owns, and tells
 * whether a given weapon matches one of them. Entries come in as copies through AddWeapon or as
 * new objects through Unmarshal. ClearAll deletes them, for the destructor and for assignment
 * alike. Marshal writes the list as fixed-size records that Unmarshal can read back.
 */
#include "CImmunitiesWeapon.h"

#include "CWeaponIdentification.h"
#include "TsLog.h"

CImmunitiesWeapon::CImmunitiesWeapon()
    : CPtrList(10)
{
}

CImmunitiesWeapon::~CImmunitiesWeapon()
{
    ClearAll();
}

CImmunitiesWeapon& CImmunitiesWeapon::operator=(const CImmunitiesWeapon& other)
{
    // Without this test, assigning a list to itself would delete the entries before they could be
    // copied.
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddWeapon(*static_cast<const CWeaponIdentification*>(other.GetNext(pos)));
    }
    return *this;
}

void CImmunitiesWeapon::AddWeapon(const CWeaponIdentification& weapon)
{
    AddTail(new CWeaponIdentification(weapon));
}

void CImmunitiesWeapon::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CWeaponIdentification*>(GetNext(pos));
    }
    // RemoveAll drops only the stored pointers, so the entries have to be deleted before it.
    RemoveAll();
}

BOOL CImmunitiesWeapon::OnList(const CWeaponIdentification& weapon) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        if (static_cast<const CWeaponIdentification*>(GetNext(pos))->Matches(weapon)) {
            return TRUE;
        }
    }
    return FALSE;
}

// The caller receives the new array and has to free it with delete[]; an empty list gives a null
// pointer and 0.
DWORD CImmunitiesWeapon::Marshal(BYTE** ppData) const
{
    *ppData = nullptr;
    if (IsEmpty()) {
        return 0;
    }
    DWORD nSize = static_cast<DWORD>(GetCount()) * CWeaponIdentification::SIZE;
    BYTE* pData = new BYTE[nSize];
    BYTE* p = pData;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        static_cast<const CWeaponIdentification*>(GetNext(pos))->Write(p);
        p += CWeaponIdentification::SIZE;
    }
    *ppData = pData;
    return nSize;
}

// Appends to the entries already held. The size is checked before the first append, so a refused
// block leaves the list unchanged, while zero bytes succeed and add nothing.
BOOL CImmunitiesWeapon::Unmarshal(const BYTE* pData, DWORD nSize)
{
    if (nSize % CWeaponIdentification::SIZE != 0 || (pData == nullptr && nSize != 0)) {
        if (g_bLoggingOn) {
            g_logLine.Format("CImmunitiesWeapon: weapon immunity list of %u bytes is not a whole number "
                             "of %u-byte entries, ignored\n",
                nSize, CWeaponIdentification::SIZE);
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        return FALSE;
    }
    for (DWORD nOffset = 0; nOffset < nSize; nOffset += CWeaponIdentification::SIZE) {
        CWeaponIdentification* pEntry = new CWeaponIdentification();
        pEntry->Read(pData + nOffset);
        AddTail(pEntry);
    }
    return TRUE;
}
