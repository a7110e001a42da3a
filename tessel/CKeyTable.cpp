// CKeyTable: the key table (see the header for the rules and the threads).
#include "CKeyTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <strings.h>
#include <vector>

#include "CKeyFile.h"
#include "CKeyTableEntry.h"
#include "CRes.h"
#include "CResLock.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "afx/CPtrList.h"
#include "afx/CStringList.h"
#include "stream/ByteOrder.h"
#include "win32/Files.h"

namespace {

// Offsets inside an archive entry of the archive block.
constexpr DWORD BIFF_ENTRY_LENGTH = 0;
// Once CopyBiffBlock has run, the value at this offset counts from the start of the block, not of
// the file.
constexpr DWORD BIFF_ENTRY_NAME = 4;
constexpr DWORD BIFF_ENTRY_LOCATION = 10;

// Methods that change the table take the exclusive hold and pure lookups the shared one. Methods
// ending in Locked take neither and rely on the caller's hold.
typedef std::unique_lock<CWriterFirstMutex> CExclusiveHold;
typedef std::shared_lock<CWriterFirstMutex> CSharedHold;

} // namespace

// The table starts without slots. m_plstDetached keeps entries that were removed while their
// object was still in use.
CKeyTable::CKeyTable()
    : m_bKeyTableLoaded(FALSE)
    , m_pBiffEntries(nullptr)
    , m_nBiffEntries(0)
    , m_nBiffBlockSize(0)
    , m_nTableSize(0)
    , m_pKeyEntries(nullptr)
    , m_nNewTableSize(0)
    , m_pNewKeyEntries(nullptr)
    , m_plstDetached(new CPtrList(10))
{
}

CKeyTable::~CKeyTable()
{
    // Release walks m_plstDetached, so the list has to be deleted after it.
    Release();
    delete m_plstDetached;
}

// ---- hashing and probing ------------------------------------------------------------------

DWORD CKeyTable::Hash(const CResRef& name, WORD nType, DWORD nTableSize)
{
    const BYTE* pName = name.GetBuffer();
    // A sum and a product of the name's bytes are mixed, and each byte is shifted by its position,
    // so the same letters in another order usually differ. For type 1, bytes "AB" and 100 slots: h
    // = 27 + 18 + 152 = 197, p = 18 * 52 = 936, and 1133 % 100 gives slot 33.
    DWORD h = static_cast<DWORD>(nType) * 27u;
    DWORD p = 1;
    for (int i = 0; i < CResRef::SIZE && pName[i] != 0; i++) {
        const DWORD c = static_cast<DWORD>(pName[i] % 47u) << (3 * i);
        h += c;
        p *= c % nTableSize;
    }
    // The slot depends on the table size, so entries cannot be copied to the same index when the
    // table grows.
    return (h + p) % nTableSize;
}

// Leaves room so that probe runs stay short: 850 resources give 1000 slots plus SPARE_SLOTS.
DWORD CKeyTable::GetTableSizeFor(DWORD nResources)
{
    // trunc(n / 0.85) computed exactly as trunc(n * 20 / 17).
    const ULONGLONG nSize = static_cast<ULONGLONG>(nResources) * 20u / 17u + SPARE_SLOTS;
    // 0xFFFFFFFF stands for "too large"; CreateTable and LoadLocked refuse it rather than
    // allocate.
    return nSize >= 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(nSize);
}

// Goes from the hash slot onwards, wrapping at the end, and returns the matching entry or else the
// first empty slot. nullptr means that every slot holds another key.
CKeyTableEntry* CKeyTable::Probe(CKeyTableEntry* pSlots, DWORD nSlots, const CResRef& name, WORD nType)
{
    // Hash would divide by zero on a table without slots.
    if (nSlots == 0) {
        return nullptr;
    }
    const DWORD nStart = Hash(name, nType, nSlots);
    DWORD i = nStart;
    do {
        CKeyTableEntry& entry = pSlots[i];
        // The search ends at the first empty slot, so no key may sit behind a gap in its run;
        // RemoveKey moves entries to keep this true.
        if (entry.IsEmpty() || (entry.m_nType == nType && entry.m_resRef == name)) {
            return &entry;
        }
        i = (i + 1 == nSlots) ? 0 : i + 1;
    } while (i != nStart);
    return nullptr;
}

// Turns Probe's "free slot" answer into "not found". The caller must hold m_lock, shared or
// exclusive.
CKeyTableEntry* CKeyTable::FindLocked(const CResRef& name, WORD nType) const
{
    if (name.IsEmpty()) {
        return nullptr;
    }
    CKeyTableEntry* pEntry = Probe(m_pKeyEntries, m_nTableSize, name, nType);
    return (pEntry == nullptr || pEntry->IsEmpty()) ? nullptr : pEntry;
}

// Moves an entry together with its object. The object points back to its entry, so that pointer
// must follow, or ReleaseResObject would work on the old slot.
void CKeyTable::MoveEntry(CKeyTableEntry& from, CKeyTableEntry& to)
{
    to = from;
    if (to.m_pRes != nullptr) {
        to.m_pRes->m_pKey = &to;
    }
    from.Clear();
}

BOOL CKeyTable::IsSlot(const CKeyTableEntry* pEntry) const
{
    // The addresses are compared as integers because pEntry may lie outside the array, and
    // ordering unrelated pointers has no defined result.
    const uintptr_t p = reinterpret_cast<uintptr_t>(pEntry);
    const uintptr_t pFirst = reinterpret_cast<uintptr_t>(m_pKeyEntries);
    const uintptr_t pEnd = reinterpret_cast<uintptr_t>(m_pKeyEntries + m_nTableSize);
    return m_pKeyEntries != nullptr && p >= pFirst && p < pEnd;
}

// ---- objects ------------------------------------------------------------------------------

void CKeyTable::ApplyNewLocator(CKeyTableEntry& entry)
{
    // The entry must have an object, and m_dwID must already hold the new value; the callers see
    // to both.
    CRes* pRes = entry.m_pRes;
    // The demand test and the mark are one step under the list lock, so that a release running
    // at the same time either sees the mark or leaves the resource undemanded for the dump.
    CResLock lists(CResLock::LISTS);
    // A resource in use keeps its data for now and is marked for reloading. One that is not in use
    // is dumped at once and takes the new ID.
    if (pRes->GetDemands() > 0) {
        pRes->m_dwFlags |= CRES_RELOAD_ON_RELEASE;
    } else {
        pRes->Dump(TRUE);
        pRes->SetID(entry.m_dwID);
    }
}

// Dumps and deletes the entry's object and sets the user count to 0, but leaves name, type and ID,
// so a later GetResObject can create the object again.
void CKeyTable::DestroyObject(CKeyTableEntry& entry)
{
    CRes* pRes = entry.m_pRes;
    if (pRes == nullptr) {
        return;
    }
    pRes->Dump(TRUE);
    pRes->m_pKey = nullptr;
    delete pRes;
    entry.m_pRes = nullptr;
    entry.m_nUsers = 0;
}

// Returns the one object shared by all users of a key, created at the first request. Each call
// that returns an object adds a user and needs its own ReleaseResObject.
CRes* CKeyTable::GetResObject(const CResRef& name, WORD nType, BOOL /*bWarn*/)
{
    // Exclusive although it looks like a lookup: it may create the object and it changes the user
    // count.
    CExclusiveHold hold(m_lock);
    CKeyTableEntry* pEntry = FindLocked(name, nType);
    if (pEntry == nullptr) {
        return nullptr;
    }
    if (pEntry->m_pRes == nullptr) {
        CRes* pRes = (g_pTessel != nullptr) ? g_pTessel->AllocResObject(nType) : nullptr;
        // No object for this type: the entry stays without one and no user is counted.
        if (pRes == nullptr) {
            return nullptr;
        }
        pRes->SetID(pEntry->m_dwID);
        pRes->m_resRefKey = pEntry->m_resRef;
        pRes->m_nTypeKey = pEntry->m_nType;
        pRes->m_pKey = pEntry;
        pEntry->m_pRes = pRes;
        pEntry->m_nUsers = 0;
    }
    TESSEL_ASSERT(pEntry->m_nUsers < 0xFFFF);
    pEntry->m_nUsers++;
    return pEntry->m_pRes;
}

// Drops one user; the last one destroys the object. The entry is reached through the object's own
// pointer, so this also works after the key was removed from the table.
void CKeyTable::ReleaseResObject(CRes* pRes)
{
    if (pRes == nullptr) {
        return;
    }
    CExclusiveHold hold(m_lock);
    CKeyTableEntry* pEntry = pRes->m_pKey;
    if (pEntry == nullptr) {
        return;
    }
    // The count is unsigned, so it is not taken below 0.
    if (pEntry->m_nUsers > 0) {
        pEntry->m_nUsers--;
    }
    if (pEntry->m_nUsers != 0) {
        return;
    }
    DestroyObject(*pEntry);
    // pEntry is still valid here because DestroyObject deletes the object and not the entry.
    if (!IsSlot(pEntry)) {
        // The entry was removed while the object was held; its copy goes with the object.
        POSITION pos = m_plstDetached->Find(pEntry);
        if (pos != nullptr) {
            m_plstDetached->RemoveAt(pos);
        }
        delete pEntry;
    }
}

// Returns 0xFFFFFFFF for an unknown key, the same value ReadLocked stores for a resource that has
// no location any more.
DWORD CKeyTable::GetResID(const CResRef& name, WORD nType)
{
    CSharedHold hold(m_lock);
    const CKeyTableEntry* pEntry = FindLocked(name, nType);
    return pEntry != nullptr ? pEntry->m_dwID : 0xFFFFFFFF;
}

void CKeyTable::SetResID(CRes* pRes, DWORD nID)
{
    if (pRes == nullptr) {
        return;
    }
    CExclusiveHold hold(m_lock);
    CKeyTableEntry* pEntry = pRes->m_pKey;
    // An unchanged ID stops here, so loaded data is not dumped or reloaded for nothing.
    if (pEntry == nullptr || pEntry->m_dwID == nID) {
        return;
    }
    // Stored first, because ApplyNewLocator takes the new ID from the entry.
    pEntry->m_dwID = nID;
    ApplyNewLocator(*pEntry);
}

// ---- entries ------------------------------------------------------------------------------

BOOL CKeyTable::Grow()
{
    // Keeps the sum below from wrapping to a table smaller than the old one.
    if (m_nTableSize > 0xFFFFFFFFu - GROW_SLOTS) {
        return FALSE;
    }
    m_nNewTableSize = m_nTableSize + GROW_SLOTS;
    m_pNewKeyEntries = new (std::nothrow) CKeyTableEntry[m_nNewTableSize];
    // The old table has not been touched yet, so it stays usable when memory runs out.
    if (m_pNewKeyEntries == nullptr) {
        m_nNewTableSize = 0;
        return FALSE;
    }
    for (DWORD i = 0; i < m_nTableSize; i++) {
        CKeyTableEntry& entry = m_pKeyEntries[i];
        if (entry.IsEmpty()) {
            continue;
        }
        // Each key is hashed again for the new size. Slot addresses change here, so pointers to
        // entries taken before a Grow no longer hold.
        CKeyTableEntry* pSlot = Probe(m_pNewKeyEntries, m_nNewTableSize, entry.m_resRef, entry.m_nType);
        BOOL bFull = (pSlot == nullptr);
        TESSEL_ASSERT(bFull == FALSE);
        MoveEntry(entry, *pSlot);
    }
    delete[] m_pKeyEntries;
    m_pKeyEntries = m_pNewKeyEntries;
    m_nTableSize = m_nNewTableSize;
    m_pNewKeyEntries = nullptr;
    m_nNewTableSize = 0;
    return TRUE;
}

// Adds a key or overrides the ID of one that exists. This is how later sources win: key file
// first, then the search directories in their order.
BOOL CKeyTable::AddKeyLocked(const CResRef& name, WORD nType, DWORD nID)
{
    if (name.IsEmpty()) {
        return FALSE;
    }
    CKeyTableEntry* pEntry = Probe(m_pKeyEntries, m_nTableSize, name, nType);
    // Probe fails only when the table is full and the key is not in it, so replacing a key never
    // makes the table grow. After Grow the slot has to be looked up again.
    while (pEntry == nullptr) {
        if (!Grow()) {
            return FALSE;
        }
        pEntry = Probe(m_pKeyEntries, m_nTableSize, name, nType);
    }
    if (!pEntry->IsEmpty() && pEntry->m_dwID != nID) {
        pEntry->m_dwID = nID;
        // An object that already exists must follow its new ID; an entry without one gets the ID
        // when GetResObject creates it.
        if (m_bKeyTableLoaded && pEntry->m_pRes != nullptr) {
            ApplyNewLocator(*pEntry);
        }
    }
    pEntry->m_dwID = nID;
    pEntry->m_resRef = name;
    pEntry->m_nType = nType;
    // Marks the key as present in the current read; ReadLocked clears the mark beforehand and then
    // looks for entries still without it.
    pEntry->m_bFound = TRUE;
    return TRUE;
}

BOOL CKeyTable::AddKey(const CResRef& name, WORD nType, DWORD nID)
{
    CExclusiveHold hold(m_lock);
    return AddKeyLocked(name, nType, nID);
}

// The pointer leads into the slot array and the hold ends on return. It is good only until a key
// is added or removed or the table is cleared, since these move or delete entries.
CKeyTableEntry* CKeyTable::FindKey(const CResRef& name, WORD nType, BOOL /*bWarn*/)
{
    CSharedHold hold(m_lock);
    return FindLocked(name, nType);
}

void CKeyTable::RemoveKey(const CResRef& name, WORD nType)
{
    CExclusiveHold hold(m_lock);
    CKeyTableEntry* pKey = FindLocked(name, nType);
    TESSEL_ASSERT(pKey != NULL);

    if (pKey->m_pRes != nullptr) {
        // Holders still use the object: it keeps a copy of the entry, outside the slots, until its
        // last ReleaseResObject.
        CKeyTableEntry* pDetached = new CKeyTableEntry(*pKey);
        pDetached->m_pRes->m_pKey = pDetached;
        m_plstDetached->AddTail(pDetached);
    }
    pKey->Clear();

    // Every entry of the run that follows the cleared slot is placed again, in slot order, so
    // that no entry sits behind an empty slot of its own probe run.
    const DWORD nCleared = static_cast<DWORD>(pKey - m_pKeyEntries);
    DWORD i = (nCleared + 1 == m_nTableSize) ? 0 : nCleared + 1;
    // The run ends at the first empty slot; entries behind that do not depend on the cleared one.
    while (i != nCleared && !m_pKeyEntries[i].IsEmpty()) {
        CKeyTableEntry moved;
        // The entry is taken out of its slot before probing, or Probe would find it where it was.
        // If A, B and C sit in slots 4, 5 and 6 and all hash to 4, removing A moves B to 4 and C
        // to 5.
        MoveEntry(m_pKeyEntries[i], moved);
        CKeyTableEntry* pSlot = Probe(m_pKeyEntries, m_nTableSize, moved.m_resRef, moved.m_nType);
        MoveEntry(moved, *pSlot);
        i = (i + 1 == m_nTableSize) ? 0 : i + 1;
    }
}

// The caller gets a new list and has to delete it, but not the entries: they are pointers into the
// slots and go stale when the table changes.
CPtrList* CKeyTable::GetEntriesOfType(WORD nType)
{
    CSharedHold hold(m_lock);
    CPtrList* pList = new CPtrList(10);
    for (DWORD i = 0; i < m_nTableSize; i++) {
        CKeyTableEntry& entry = m_pKeyEntries[i];
        if (!entry.IsEmpty() && entry.m_nType == nType) {
            pList->AddTail(&entry);
        }
    }
    return pList;
}

// Meant for walking by index: empty slots are returned too, and nullptr marks the end. It takes no
// lock, so the caller has to keep the table from changing.
const CKeyTableEntry* CKeyTable::GetSlot(DWORD nSlot) const
{
    return nSlot < m_nTableSize ? &m_pKeyEntries[nSlot] : nullptr;
}

// ---- building and clearing ----------------------------------------------------------------

BOOL CKeyTable::CreateTable(DWORD nResources)
{
    CExclusiveHold hold(m_lock);
    // The old table goes first, so after a failure below the table is empty.
    ClearLocked();
    const DWORD nSize = GetTableSizeFor(nResources);
    if (nSize == 0xFFFFFFFFu) {
        return FALSE;
    }
    m_pKeyEntries = new (std::nothrow) CKeyTableEntry[nSize];
    if (m_pKeyEntries == nullptr) {
        return FALSE;
    }
    m_nTableSize = nSize;
    return TRUE;
}

// Destroys each object whatever its user count, including those of removed keys, so pointers from
// GetResObject must not be used afterwards.
void CKeyTable::ClearLocked()
{
    for (DWORD i = 0; i < m_nTableSize; i++) {
        DestroyObject(m_pKeyEntries[i]);
        m_pKeyEntries[i].Clear();
    }
    POSITION pos = m_plstDetached->GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on before the entry is deleted.
        CKeyTableEntry* pEntry = static_cast<CKeyTableEntry*>(m_plstDetached->GetNext(pos));
        DestroyObject(*pEntry);
        delete pEntry;
    }
    m_plstDetached->RemoveAll();
    delete[] m_pKeyEntries;
    m_pKeyEntries = nullptr;
    // With size 0, Probe finds nothing and AddKeyLocked begins with Grow.
    m_nTableSize = 0;
}

// Empties the keys but keeps the archive block and the loaded flag; Release drops those as well.
void CKeyTable::Clear()
{
    CExclusiveHold hold(m_lock);
    ClearLocked();
}

void CKeyTable::ReleaseLocked()
{
    ClearLocked();
    delete[] m_pBiffEntries;
    m_pBiffEntries = nullptr;
    m_nBiffEntries = 0;
    m_nBiffBlockSize = 0;
    m_bKeyTableLoaded = FALSE;
}

void CKeyTable::Release()
{
    CExclusiveHold hold(m_lock);
    ReleaseLocked();
}

// ---- the key file -------------------------------------------------------------------------

BOOL CKeyTable::LoadLocked(const CKeyFile& keyFile, const CStringList* pDirectories)
{
    // A table sized for the key file's resources.
    ReleaseLocked();
    // Sized from the count that CKeyFile has checked against the file's length, so the allocation
    // stays in proportion to the file.
    const DWORD nSize = GetTableSizeFor(keyFile.GetResCount());
    m_pKeyEntries = (nSize == 0xFFFFFFFFu) ? nullptr : new (std::nothrow) CKeyTableEntry[nSize];
    if (m_pKeyEntries == nullptr) {
        // 12 is the header position of the resource count; the 16 used further down is that of the
        // archive block's offset.
        keyFile.LogRefusal(12, "no memory for a table of that many resources");
        return FALSE;
    }
    m_nTableSize = nSize;

    // The archive block, name offsets made relative to it.
    const DWORD nBlockSize = keyFile.GetBiffBlockSize();
    m_pBiffEntries = new (std::nothrow) BYTE[nBlockSize == 0 ? 1 : nBlockSize];
    if (m_pBiffEntries == nullptr) {
        keyFile.LogRefusal(16, "no memory for the archive block");
        return FALSE;
    }
    // Has to follow the allocation of GetBiffBlockSize() bytes, which is the amount it writes.
    keyFile.CopyBiffBlock(m_pBiffEntries);
    m_nBiffBlockSize = nBlockSize;
    m_nBiffEntries = keyFile.GetBiffCount();

    // The resources, then the search directories, each overriding what came before.
    for (DWORD i = 0; i < keyFile.GetResCount(); i++) {
        CResRef name;
        WORD nType = 0;
        DWORD nID = 0;
        keyFile.GetResEntry(i, name, nType, nID);
        // An entry without a name names nothing and is passed over.
        if (!name.IsEmpty() && !AddKeyLocked(name, nType, nID)) {
            keyFile.LogRefusal(12, "no memory to add a resource");
            return FALSE;
        }
    }
    // Runs after the key file's entries, so a loose file replaces the archived resource of the
    // same name and type.
    ScanListLocked(pDirectories);
    m_bKeyTableLoaded = TRUE;
    return TRUE;
}

// The old table is given up in any case: a refused file, or a build that ran out of memory, leaves
// it empty. ReadKeyFile differs, keeping the old table when the file is refused.
BOOL CKeyTable::LoadChecked(const CKeyFile& keyFile, BOOL bChecked, const CStringList* pDirectories)
{
    CExclusiveHold hold(m_lock);
    m_bKeyTableLoaded = FALSE;
    if (bChecked && LoadLocked(keyFile, pDirectories)) {
        return TRUE;
    }
    // Refused or out of memory: nothing stays of what was built.
    ReleaseLocked();
    return FALSE;
}

BOOL CKeyTable::LoadKeyFileFromBytes(
    const BYTE* pData, DWORD nSize, const char* szKeyFile, const CStringList* pDirectories)
{
    CKeyFile keyFile;
    // Checking needs no table, so it is done before m_lock is taken and other threads are not held
    // up by it.
    const BOOL bChecked = keyFile.View(pData, nSize, szKeyFile);
    return LoadChecked(keyFile, bChecked, pDirectories);
}

BOOL CKeyTable::LoadKeyFile(const char* szKeyFile, const CStringList* pDirectories)
{
    CKeyFile keyFile;
    const BOOL bChecked = keyFile.Load(szKeyFile);
    return LoadChecked(keyFile, bChecked, pDirectories);
}

// Reads a key file into the existing table without clearing it, so objects in use survive and only
// follow changed IDs.
BOOL CKeyTable::ReadLocked(const CKeyFile& keyFile, const CStringList* pDirectories)
{
    for (DWORD i = 0; i < m_nTableSize; i++) {
        // All marks are cleared first; AddKeyLocked sets them again for each key found in the file
        // or the directories.
        m_pKeyEntries[i].m_bFound = FALSE;
    }
    for (DWORD i = 0; i < keyFile.GetResCount(); i++) {
        CResRef name;
        WORD nType = 0;
        DWORD nID = 0;
        keyFile.GetResEntry(i, name, nType, nID);
        if (!name.IsEmpty()) {
            AddKeyLocked(name, nType, nID);
        }
    }
    ScanListLocked(pDirectories);
    m_bKeyTableLoaded = TRUE;

    // Objects whose resource went away: no location any more.
    for (DWORD i = 0; i < m_nTableSize; i++) {
        CKeyTableEntry& entry = m_pKeyEntries[i];
        if (!entry.IsEmpty() && !entry.m_bFound && entry.m_pRes != nullptr) {
            // The object is kept because users may still hold it; it just gets the ID that stands
            // for no location.
            entry.m_dwID = 0xFFFFFFFF;
            ApplyNewLocator(entry);
        }
    }
    return TRUE;
}

BOOL CKeyTable::ReadKeyFileFromBytes(
    const BYTE* pData, DWORD nSize, const char* szKeyFile, const CStringList* pDirectories)
{
    CKeyFile keyFile;
    // A refused file returns before the lock, and the current table stays as it is.
    if (!keyFile.View(pData, nSize, szKeyFile)) {
        return FALSE;
    }
    CExclusiveHold hold(m_lock);
    return ReadLocked(keyFile, pDirectories);
}

BOOL CKeyTable::ReadKeyFile(const char* szKeyFile, const CStringList* pDirectories)
{
    CKeyFile keyFile;
    if (!keyFile.Load(szKeyFile)) {
        return FALSE;
    }
    CExclusiveHold hold(m_lock);
    return ReadLocked(keyFile, pDirectories);
}

// ---- directories --------------------------------------------------------------------------

BOOL CKeyTable::SplitScanName(const char* szFileName, CResRef& name, CString& sExtension)
{
    // The outputs are reset first, so a FALSE return for a missing or unusable file name leaves no
    // old values.
    name = CResRef();
    sExtension.Empty();
    if (szFileName == nullptr) {
        return FALSE;
    }
    const size_t nLength = strlen(szFileName);
    if (strchr(szFileName, '\\') != nullptr || strchr(szFileName, '/') != nullptr) {
        return FALSE;
    }
    // The last '.' among positions 2 to min(length, 32); position 1 when there is none.
    const size_t nLast = std::min(nLength, static_cast<size_t>(SCAN_NAME_LAST_DOT));
    size_t nDot = 1;
    for (size_t i = SCAN_NAME_FIRST_DOT; i <= nLast; i++) {
        if (szFileName[i] == '.') {
            nDot = i;
        }
    }
    // "sword01.bmp" has its dot at 7 and splits into "sword01" and "bmp". "sword" has none, so
    // position 1 counts as the dot and gives "s" and "ord"; the extension lookup then decides
    // about it.
    if (nDot + 1 >= nLength) {
        // No text after the dot (or the name is too short to have one).
        return FALSE;
    }
    char szName[CResRef::SIZE + 1] = {};
    // A longer name is cut to CResRef::SIZE chars; the extra zeroed byte ends it.
    memcpy(szName, szFileName, std::min(nDot, static_cast<size_t>(CResRef::SIZE)));
    name = szName;
    sExtension = szFileName + nDot + 1;
    return !name.IsEmpty();
}

void CKeyTable::ScanLocked(int nIndex, const char* szPath)
{
    // An empty path has to stop here, because the last char is read below at strlen - 1.
    if (nIndex < 0 || nIndex >= MAX_DIRECTORIES || szPath == nullptr || szPath[0] == '\0'
        || g_pTessel == nullptr) {
        return;
    }
    CString sPattern = szPath;
    const char chLast = szPath[strlen(szPath) - 1];
    if (chLast != '\\' && chLast != '/') {
        // The separator follows the path's own style: a '/' if it already contains one, otherwise
        // '\'.
        sPattern += (strchr(szPath, '/') != nullptr) ? '/' : '\\';
    }
    sPattern += "*.*";

    // The names of the files, in ASCII case-insensitive order, then by bytes: the order decides
    // which of two files with the same name and type wins, and the file system's own order is
    // arbitrary.
    std::vector<std::string> names;
    WIN32_FIND_DATA findData;
    HANDLE hFind = FindFirstFile(sPattern, &findData);
    if (hFind == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            findData.cFileName[sizeof(findData.cFileName) - 1] = '\0';
            names.emplace_back(findData.cFileName);
        }
    } while (FindNextFile(hFind, &findData));
    FindClose(hFind);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int n = strcasecmp(a.c_str(), b.c_str());
        return n != 0 ? n < 0 : a < b;
    });

    // All files of one directory share this ID, which carries only the directory's index; name and
    // type come from the entry.
    const DWORD nID = KEYTABLE_LOOSE_FILE_ID(nIndex);
    for (const std::string& sFile : names) {
        CResRef name;
        CString sExtension;
        if (!SplitScanName(sFile.c_str(), name, sExtension)) {
            continue;
        }
        // Type 0 means that the extension belongs to no resource type, and the file is passed
        // over.
        const WORD nType = g_pTessel->ExtensionToResType(sExtension);
        if (nType != 0) {
            AddKeyLocked(name, nType, nID);
        }
    }
}

// The place in the list becomes the index in the ID. A directory that cannot be scanned still uses
// up its index, so the others keep theirs; entries from MAX_DIRECTORIES on are ignored.
void CKeyTable::ScanListLocked(const CStringList* pDirectories)
{
    if (pDirectories == nullptr) {
        return;
    }
    int nIndex = 0;
    POSITION pos = pDirectories->GetHeadPosition();
    while (pos != nullptr && nIndex < MAX_DIRECTORIES) {
        const CString& sPath = pDirectories->GetNext(pos);
        ScanLocked(nIndex, sPath);
        nIndex++;
    }
}

void CKeyTable::ScanDirectory(int nIndex, const char* szPath)
{
    CExclusiveHold hold(m_lock);
    ScanLocked(nIndex, szPath);
}

// ---- the archive block --------------------------------------------------------------------

BOOL CKeyTable::GetBiffName(DWORD nIndex, CString& sName) const
{
    if (m_pBiffEntries == nullptr || nIndex >= m_nBiffEntries) {
        return FALSE;
    }
    // The offset was checked when the block was read: the name ends inside the block.
    const DWORD nOffset = ReadUint32LE(m_pBiffEntries + nIndex * CKeyFile::BIFF_ENTRY_SIZE + BIFF_ENTRY_NAME);
    // Works without the file because CopyBiffBlock made the offset relative to this block.
    sName = reinterpret_cast<const char*>(m_pBiffEntries + nOffset);
    return TRUE;
}

// 0 is returned for a bad index too, so callers who need to tell the cases apart must check the
// index themselves.
DWORD CKeyTable::GetBiffLength(DWORD nIndex) const
{
    if (m_pBiffEntries == nullptr || nIndex >= m_nBiffEntries) {
        return 0;
    }
    return ReadUint32LE(m_pBiffEntries + nIndex * CKeyFile::BIFF_ENTRY_SIZE + BIFF_ENTRY_LENGTH);
}

WORD CKeyTable::GetBiffLocation(DWORD nIndex) const
{
    if (m_pBiffEntries == nullptr || nIndex >= m_nBiffEntries) {
        return 0;
    }
    return ReadUint16LE(m_pBiffEntries + nIndex * CKeyFile::BIFF_ENTRY_SIZE + BIFF_ENTRY_LOCATION);
}

// Changes only the copy in memory, not the key file. The next load replaces the block, and with it
// the values set here.
void CKeyTable::SetBiffLocation(DWORD nIndex, WORD wLocation)
{
    if (m_pBiffEntries == nullptr || nIndex >= m_nBiffEntries) {
        return;
    }
    WriteUint16LE(m_pBiffEntries + nIndex * CKeyFile::BIFF_ENTRY_SIZE + BIFF_ENTRY_LOCATION, wLocation);
}
