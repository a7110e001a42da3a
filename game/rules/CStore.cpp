// CStore: stores, their prices and stock, and the store file.
#include "CStore.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "CDimm.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CRes.h"
#include "CResHelper.h"
#include "CResStore.h"
#include "CTessel.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

using CStoreResHolder = CResHelper<CResStore, CStore::RES_TYPE>;

// Eight characters without a terminator, so it is compared and copied by size and not as a string.
constexpr BYTE STORE_SIGNATURE[8] = { 'S', 'T', 'O', 'R', 'V', '1', '.', '0' };
constexpr DWORD GAME_HOUR_TICKS = 4500;

// One line of the error log about a store resource.
void LogStore(const CResRef& cResRef, const char* szWhat, ULONGLONG nOffset)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CStore: %s STO (1014): %s at byte %llu\n", cResRef.GetTerminated().c_str(), szWhat,
            static_cast<unsigned long long>(nOffset));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Caps where a plain cast would wrap: 0x100000000 becomes 0xFFFFFFFF, not 0.
DWORD Saturate32(ULONGLONG n)
{
    return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(n);
}

// The current game hour (world time / 4500); 0 without a game object.
DWORD GameHour()
{
    // Whole hours only: 8999 ticks are still hour 1, and 9000 ticks are hour 2.
    return ObjectGame() != nullptr ? ObjectGame()->m_worldTime.m_gameTime / GAME_HOUR_TICKS : 0;
}

// The name of an item operation's argument: an empty one is a warning, and the caller answers 0.
BOOL CheckItemName(CItem& item)
{
    if (item.GetResRef().IsEmpty()) {
        TESSEL_WARNING(FALSE);
        return FALSE;
    }
    return TRUE;
}

// Compares the whole fixed-size field, so a difference in letter case or in the padding bytes
// makes two names different.
BOOL SameName(const BYTE* pRaw, const CResRef& cResRef)
{
    return memcmp(pRaw, cResRef.GetBuffer(), CResRef::SIZE) == 0;
}

// A maximum stack of 0 or 1 means not stackable. The answer decides whether usage count 0 is read
// as a quantity or as the charges of the first ability.
BOOL IsStackable(CItem& item)
{
    return item.GetMaxStackAmount() > 1;
}

} // namespace

// ---- the fixed records ------------------------------------------------------------------------

// Header body, 148 bytes from file offset 8:
//   0x08 u32 store type   0x0C u32 name        0x10 u32 flags        0x14 u32 sell percentage
//   0x18 u32 buy pct      0x1C u32 depreciation 0x20 u16 stealing    0x22 u16 capacity
//   0x24 8   carried      0x2C u32 buy-type offset  0x30 u32 buy-type count
//   0x34 u32 item offset  0x38 u32 item count  0x3C u32 lore          0x40 u32 identify price
//   0x44 8   carried      0x4C u32 drink offset 0x50 u32 drink count  0x54 8 carried
//   0x5C u32 room flags   0x60 16 carried      0x70 u32 cure offset   0x74 u32 cure count
//   0x78 36  carried
void CStoreFileHeader::Read(const BYTE* p)
{
    p -= 8; // the offsets below are file offsets
    m_nStoreType = ReadUint32LE(p + 0x08);
    m_strName = ReadUint32LE(p + 0x0C);
    m_nStoreFlags = ReadUint32LE(p + 0x10);
    m_nSellMarkUp = ReadUint32LE(p + 0x14);
    m_nBuyMarkDown = ReadUint32LE(p + 0x18);
    m_nDepreciationRate = ReadUint32LE(p + 0x1C);
    m_nStealFailure = ReadUint16LE(p + 0x20);
    m_nCapacity = ReadUint16LE(p + 0x22);
    // The m_unknown blocks are kept byte for byte, so that Write can put them back and a load
    // followed by a save loses nothing.
    memcpy(m_unknown1, p + 0x24, sizeof(m_unknown1));
    m_nBuyTypesOffset = ReadUint32LE(p + 0x2C);
    m_nBuyTypesCount = ReadUint32LE(p + 0x30);
    m_nItemsOffset = ReadUint32LE(p + 0x34);
    m_nItemsCount = ReadUint32LE(p + 0x38);
    m_nLore = ReadUint32LE(p + 0x3C);
    m_nIdPrice = ReadUint32LE(p + 0x40);
    memcpy(m_unknown2, p + 0x44, sizeof(m_unknown2));
    m_nDrinksOffset = ReadUint32LE(p + 0x4C);
    m_nDrinksCount = ReadUint32LE(p + 0x50);
    memcpy(m_unknown3, p + 0x54, sizeof(m_unknown3));
    m_nRoomFlags = ReadUint32LE(p + 0x5C);
    memcpy(m_unknown4, p + 0x60, sizeof(m_unknown4));
    m_nSpellsOffset = ReadUint32LE(p + 0x70);
    m_nSpellsCount = ReadUint32LE(p + 0x74);
    memcpy(m_unknown5, p + 0x78, sizeof(m_unknown5));
}

// Mirror of Read with the same offsets. The pointer passed in stands just after the signature, and
// the last block ends at 0x78 + 36 = 156, which is 8 + 148. A field changed in one method must
// change in the other.
void CStoreFileHeader::Write(BYTE* p) const
{
    p -= 8;
    WriteUint32LE(p + 0x08, m_nStoreType);
    WriteUint32LE(p + 0x0C, m_strName);
    WriteUint32LE(p + 0x10, m_nStoreFlags);
    WriteUint32LE(p + 0x14, m_nSellMarkUp);
    WriteUint32LE(p + 0x18, m_nBuyMarkDown);
    WriteUint32LE(p + 0x1C, m_nDepreciationRate);
    WriteUint16LE(p + 0x20, m_nStealFailure);
    WriteUint16LE(p + 0x22, m_nCapacity);
    memcpy(p + 0x24, m_unknown1, sizeof(m_unknown1));
    WriteUint32LE(p + 0x2C, m_nBuyTypesOffset);
    WriteUint32LE(p + 0x30, m_nBuyTypesCount);
    WriteUint32LE(p + 0x34, m_nItemsOffset);
    WriteUint32LE(p + 0x38, m_nItemsCount);
    WriteUint32LE(p + 0x3C, m_nLore);
    WriteUint32LE(p + 0x40, m_nIdPrice);
    memcpy(p + 0x44, m_unknown2, sizeof(m_unknown2));
    WriteUint32LE(p + 0x4C, m_nDrinksOffset);
    WriteUint32LE(p + 0x50, m_nDrinksCount);
    memcpy(p + 0x54, m_unknown3, sizeof(m_unknown3));
    WriteUint32LE(p + 0x5C, m_nRoomFlags);
    memcpy(p + 0x60, m_unknown4, sizeof(m_unknown4));
    WriteUint32LE(p + 0x70, m_nSpellsOffset);
    WriteUint32LE(p + 0x74, m_nSpellsCount);
    memcpy(p + 0x78, m_unknown5, sizeof(m_unknown5));
}

// Stock entry, 28 bytes: 0 name (8), 8 u16 wear, 10 3 x u16 charges, 16 u32 item flags,
// 20 u32 units in stock, 24 u32 bit 0 infinite supply.
void CStoreFileItem::Read(const BYTE* p)
{
    memcpy(m_itemId, p, sizeof(m_itemId));
    m_wear = ReadUint16LE(p + 8);
    for (int i = 0; i < 3; i++) {
        // The three counts lie at 10, 12 and 14 and end where the flags begin at 16.
        m_usageCount[i] = ReadUint16LE(p + 10 + 2 * i);
    }
    m_dynamicFlags = ReadUint32LE(p + 16);
    m_nStoreCount = ReadUint32LE(p + 20);
    m_nInfiniteSupply = ReadUint32LE(p + 24);
}

void CStoreFileItem::Write(BYTE* p) const
{
    memcpy(p, m_itemId, sizeof(m_itemId));
    WriteUint16LE(p + 8, m_wear);
    for (int i = 0; i < 3; i++) {
        WriteUint16LE(p + 10 + 2 * i, m_usageCount[i]);
    }
    WriteUint32LE(p + 16, m_dynamicFlags);
    WriteUint32LE(p + 20, m_nStoreCount);
    WriteUint32LE(p + 24, m_nInfiniteSupply);
}

// Drink, 20 bytes: 0 carried (8), 8 u32 name text, 12 u32 price, 16 u32 chance in percent.
void CStoreFileDrinks::Read(const BYTE* p)
{
    memcpy(m_unknown, p, sizeof(m_unknown));
    m_strName = ReadUint32LE(p + 8);
    m_nCost = ReadUint32LE(p + 12);
    m_nRumorChance = ReadUint32LE(p + 16);
}

void CStoreFileDrinks::Write(BYTE* p) const
{
    memcpy(p, m_unknown, sizeof(m_unknown));
    WriteUint32LE(p + 8, m_strName);
    WriteUint32LE(p + 12, m_nCost);
    WriteUint32LE(p + 16, m_nRumorChance);
}

// Cure, 12 bytes: 0 spell name (8), 8 u32 price.
void CStoreFileSpell::Read(const BYTE* p)
{
    memcpy(m_spell, p, sizeof(m_spell));
    m_nCost = ReadUint32LE(p + 8);
}

void CStoreFileSpell::Write(BYTE* p) const
{
    memcpy(p, m_spell, sizeof(m_spell));
    WriteUint32LE(p + 8, m_nCost);
}

// ---- life cycle -------------------------------------------------------------------------------

CStore::CStore()
    : m_pBuyTypes(nullptr)
    , m_nBuyTypes(0)
    , m_pDrinks(nullptr)
    , m_nDrinks(0)
    , m_pSpells(nullptr)
    , m_nSpells(0)
    , m_nFileType(0)
    , m_nFileVersion(0)
    , m_bTempCopy(FALSE)
{
    memset(&m_header, 0, sizeof(m_header));
}

// The delegated default constructor must run first, because Unmarshal begins with Clear, which
// deletes the three array pointers. The result of the load is not reported here: after a failure
// the object is simply an empty store with this name.
CStore::CStore(const CResRef& cResRef)
    : CStore()
{
    Unmarshal(cResRef);
}

CStore::~CStore()
{
    Clear();
}

// Runs before each load, after a failed one and in the destructor, so pointers are nulled and
// counts zeroed to let it run again on the same object. The store's name in m_cResRef is left
// alone.
void CStore::Clear()
{
    m_aInventory.clear();
    delete[] m_pBuyTypes;
    m_pBuyTypes = nullptr;
    m_nBuyTypes = 0;
    delete[] m_pDrinks;
    m_pDrinks = nullptr;
    m_nDrinks = 0;
    delete[] m_pSpells;
    m_pSpells = nullptr;
    m_nSpells = 0;
    memset(&m_header, 0, sizeof(m_header));
    m_nFileType = 0;
    m_nFileVersion = 0;
    m_bTempCopy = FALSE;
}

// ---- reading ----------------------------------------------------------------------------------

BOOL CStore::Unmarshal(const CResRef& cResRef)
{
    // The old contents go before anything can fail, so a failed load leaves an empty store under
    // the new name and never a mix of two stores.
    Clear();
    m_cResRef = cResRef;
    CStoreResHolder holder;
    holder.SetResRef(cResRef, FALSE, FALSE);
    const BYTE* pData = static_cast<const BYTE*>(holder.GetData());
    if (pData == nullptr) {
        // A failed demand is still given back.
        holder.ReleaseData();
        LogStore(cResRef, "no store data", 0);
        return FALSE;
    }
    // ReadBytes copies all it needs into members, which is why the resource data can be given back
    // right afterwards.
    const BOOL bResult = ReadBytes(pData, holder.GetRes()->m_nResSizeActual);
    // The signature is tested again because ReadBytes also answers TRUE for a foreign one. Such a
    // store keeps m_bTempCopy at FALSE.
    if (bResult && memcmp(pData, STORE_SIGNATURE, sizeof(STORE_SIGNATURE)) == 0) {
        m_bTempCopy = IsInTempSaveFolder(holder.GetRes());
    }
    holder.ReleaseData();
    return bResult;
}

// Loads from memory under the name the store already has, which log lines and Marshal go on using.
// No resource is involved, so m_bTempCopy stays FALSE.
BOOL CStore::UnmarshalBytes(const BYTE* pData, DWORD nSize)
{
    const CResRef cResRef = m_cResRef;
    Clear();
    m_cResRef = cResRef;
    return ReadBytes(pData, nSize);
}

// Expects a store that has just been cleared, since the array pointers are overwritten without
// being freed; both callers see to that. Once the header has been filled, each failure calls Clear
// again, so FALSE goes with an empty store.
BOOL CStore::ReadBytes(const BYTE* pData, DWORD nSize)
{
    if (pData == nullptr || nSize < 8) {
        LogStore(m_cResRef, "fewer than 8 bytes", 0);
        return FALSE;
    }
    // Stored before the signature is tested, so type and version are known even for a file whose
    // remaining bytes are not read.
    m_nFileType = ReadUint32LE(pData);
    m_nFileVersion = ReadUint32LE(pData + 4);
    if (memcmp(pData, STORE_SIGNATURE, sizeof(STORE_SIGNATURE)) != 0) {
        // Another signature ("STOO" included): an empty store, and nothing more is read.
        return TRUE;
    }
    if (nSize < HEADER_SIZE) {
        LogStore(m_cResRef, "header cut short", nSize);
        Clear();
        return FALSE;
    }
    m_header.Read(pData + 8);

    // Each section must lie in the data, and the running total of the sections' sizes must not
    // pass the data size and must end equal to it (every byte belongs to the header or to one
    // section). Extents are computed in 64 bits.
    struct SSection {
        DWORD nOffset;
        DWORD nCount;
        DWORD nSize;
        DWORD nHeaderField;
    };
    const SSection aSections[4] = {
        { m_header.m_nItemsOffset, m_header.m_nItemsCount, CStoreFileItem::SIZE, 0x34 },
        { m_header.m_nBuyTypesOffset, m_header.m_nBuyTypesCount, 4, 0x2C },
        { m_header.m_nDrinksOffset, m_header.m_nDrinksCount, CStoreFileDrinks::SIZE, 0x4C },
        { m_header.m_nSpellsOffset, m_header.m_nSpellsCount, CStoreFileSpell::SIZE, 0x70 },
    };
    ULONGLONG nTotal = HEADER_SIZE;
    for (const SSection& s : aSections) {
        // In 32 bits a buy-type count of 0x40000000 times 4 would wrap to 0 and pass for an empty
        // section.
        const ULONGLONG nBytes = static_cast<ULONGLONG>(s.nCount) * s.nSize;
        // An empty section may carry any offset, as nothing is read through it. For the others,
        // offset plus size may equal the data size but not pass it.
        if (nBytes > 0 && static_cast<ULONGLONG>(s.nOffset) + nBytes > nSize) {
            LogStore(m_cResRef, "section leaves the data, offset field", s.nHeaderField);
            Clear();
            return FALSE;
        }
        nTotal += nBytes;
        if (nTotal > nSize) {
            LogStore(m_cResRef, "sections larger than the data, offset field", s.nHeaderField);
            Clear();
            return FALSE;
        }
    }
    // Two stock entries, one buy type and one cure need exactly HEADER_SIZE + 56 + 4 + 12 bytes. A
    // file one byte longer is refused here, a shorter one already in the loop.
    if (nTotal != nSize) {
        LogStore(m_cResRef, "bytes outside every section, total", nTotal);
        Clear();
        return FALSE;
    }

    const BYTE* p = pData + m_header.m_nItemsOffset;
    // The count has been checked against the data size by now, so a damaged header cannot ask for
    // more entries than the file has room for.
    m_aInventory.resize(m_header.m_nItemsCount);
    for (CStoreFileItem& item : m_aInventory) {
        item.Read(p);
        p += CStoreFileItem::SIZE;
    }
    m_nBuyTypes = m_header.m_nBuyTypesCount;
    // With a count of zero the array stays null. Drinks and cures follow the same rule, and code
    // that uses the arrays is bounded by the counts.
    if (m_nBuyTypes > 0) {
        m_pBuyTypes = new DWORD[m_nBuyTypes];
        for (DWORD i = 0; i < m_nBuyTypes; i++) {
            m_pBuyTypes[i] = ReadUint32LE(pData + m_header.m_nBuyTypesOffset + 4 * i);
        }
    }
    m_nDrinks = m_header.m_nDrinksCount;
    if (m_nDrinks > 0) {
        m_pDrinks = new CStoreFileDrinks[m_nDrinks];
        for (DWORD i = 0; i < m_nDrinks; i++) {
            m_pDrinks[i].Read(pData + m_header.m_nDrinksOffset + CStoreFileDrinks::SIZE * i);
        }
    }
    m_nSpells = m_header.m_nSpellsCount;
    if (m_nSpells > 0) {
        m_pSpells = new CStoreFileSpell[m_nSpells];
        for (DWORD i = 0; i < m_nSpells; i++) {
            m_pSpells[i].Read(pData + m_header.m_nSpellsOffset + CStoreFileSpell::SIZE * i);
        }
    }
    return TRUE;
}

// ---- writing ----------------------------------------------------------------------------------

void CStore::MarshalBytes(std::vector<BYTE>& aData) const
{
    // The file is laid out afresh as header, stock, buy types, drinks and cures with no gaps,
    // which is what the total check in ReadBytes demands. The size computed here and the offsets
    // below must agree, or the writes would run past the buffer.
    const DWORD nItems = static_cast<DWORD>(m_aInventory.size());
    const size_t nSize = HEADER_SIZE + static_cast<size_t>(CStoreFileItem::SIZE) * nItems + 4 * m_nBuyTypes
        + static_cast<size_t>(CStoreFileDrinks::SIZE) * m_nDrinks
        + static_cast<size_t>(CStoreFileSpell::SIZE) * m_nSpells;
    aData.assign(nSize, 0);
    BYTE* pData = aData.data();

    // Offsets and counts are set in a copy, because those in m_header still describe the file as
    // it was loaded, while the stock may have grown or shrunk since. With two entries and one buy
    // type, buy types start at HEADER_SIZE + 56 and drinks at HEADER_SIZE + 60.
    CStoreFileHeader header = m_header;
    DWORD nOffset = HEADER_SIZE;
    header.m_nItemsOffset = nOffset;
    header.m_nItemsCount = nItems;
    nOffset += CStoreFileItem::SIZE * nItems;
    header.m_nBuyTypesOffset = nOffset;
    header.m_nBuyTypesCount = m_nBuyTypes;
    nOffset += 4 * m_nBuyTypes;
    header.m_nDrinksOffset = nOffset;
    header.m_nDrinksCount = m_nDrinks;
    nOffset += CStoreFileDrinks::SIZE * m_nDrinks;
    header.m_nSpellsOffset = nOffset;
    header.m_nSpellsCount = m_nSpells;

    // Always "STORV1.0", also for a store read from a marked copy.
    memcpy(pData, STORE_SIGNATURE, sizeof(STORE_SIGNATURE));
    header.Write(pData + 8);
    BYTE* p = pData + header.m_nItemsOffset;
    for (const CStoreFileItem& item : m_aInventory) {
        item.Write(p);
        p += CStoreFileItem::SIZE;
    }
    for (DWORD i = 0; i < m_nBuyTypes; i++) {
        WriteUint32LE(pData + header.m_nBuyTypesOffset + 4 * i, m_pBuyTypes[i]);
    }
    for (DWORD i = 0; i < m_nDrinks; i++) {
        m_pDrinks[i].Write(pData + header.m_nDrinksOffset + CStoreFileDrinks::SIZE * i);
    }
    for (DWORD i = 0; i < m_nSpells; i++) {
        m_pSpells[i].Write(pData + header.m_nSpellsOffset + CStoreFileSpell::SIZE * i);
    }
}

// Writes the current stock under the name of the resource behind m_cResRef. The resource object is
// needed only for its name and its write method, so its data is not demanded.
BOOL CStore::Marshal(const CString& sFolder)
{
    CStoreResHolder holder;
    holder.SetResRef(m_cResRef, FALSE, FALSE);
    CRes* pRes = holder.GetRes();
    if (pRes == nullptr) {
        LogStore(m_cResRef, "no resource object to write", 0);
        return FALSE;
    }
    // The file is NAME.STO of the key entry's name: a name that would leave the folder (or name
    // none) is refused before anything is written.
    const CString sName = pRes->GetSourceResRef().GetResRefStr();
    if (sName.IsEmpty() || sName.Find('\\') >= 0 || sName.Find('/') >= 0) {
        LogStore(m_cResRef, "the name is no plain file name", 0);
        return FALSE;
    }
    std::vector<BYTE> aData;
    MarshalBytes(aData);
    const BOOL bReturn = pRes->WriteToFile(sFolder, aData.data(), static_cast<DWORD>(aData.size()));
    const CString sMessage = m_cResRef.GetResRefStr() + " failed to write file";
    TESSEL_ASSERT_MSG(bReturn, static_cast<LPCTSTR>(sMessage));
    return bReturn;
}

// ---- the temporary copy -----------------------------------------------------------------------

BOOL CStore::GetTempSaveFolder(CString& sFolder)
{
    // Answers FALSE both without a game object and when the game's folder name is empty, so
    // callers may use the folder only after TRUE.
    if (ObjectGame() == nullptr) {
        return FALSE;
    }
    sFolder = ObjectGame()->m_sTempDir;
    return !sFolder.IsEmpty();
}

// Tells whether the resource is a loose file in the temporary save folder. FALSE also covers a
// null resource, a missing application object and an unknown folder.
BOOL CStore::IsInTempSaveFolder(CRes* pRes)
{
    CString sTemp;
    if (pRes == nullptr || g_pTessel == nullptr || !GetTempSaveFolder(sTemp)) {
        return FALSE;
    }
    const DWORD nID = pRes->GetID();
    // The directory number is taken from the ID only once the resource is known to be a loose
    // file.
    if (!CDimm::IsLooseFile(nID)) {
        return FALSE;
    }
    const int nIndex = g_pTessel->cDimm.GetDirectoryIndex(sTemp);
    // The top 12 bits of the ID hold the directory index with every bit flipped: index 0 appears
    // as 0xFFF and index 2 as 0xFFD, and 0xFFF ^ 0xFFD gives 2 again. The not-found value is ruled
    // out before the cast to unsigned.
    return nIndex != DIMM_NOT_IN_DIRECTORY_LIST && static_cast<DWORD>(nIndex) == (0xFFFu ^ (nID >> 20));
}

// Marks the temporary copy of a store by turning "STOR" into "STOO" and writing the file back.
// ReadBytes then takes it for a foreign signature and loads an empty store. A copy that is already
// marked fails the signature test, so a second call changes nothing.
void CStore::FlagTempCopy(const CResRef& cResRef)
{
    CStoreResHolder holder;
    holder.SetResRef(cResRef, FALSE, FALSE);
    if (holder.GetRes() == nullptr) {
        return;
    }
    BYTE* pData = static_cast<BYTE*>(holder.GetData());
    // Missing data counts as size 0, so the one test below catches both a failed demand and a file
    // too short for a signature.
    const DWORD nSize = pData != nullptr ? holder.GetRes()->m_nResSizeActual : 0;
    if (nSize < 8) {
        LogStore(cResRef, "no store data to mark", nSize);
    } else if (memcmp(pData, STORE_SIGNATURE, sizeof(STORE_SIGNATURE)) == 0
        && IsInTempSaveFolder(holder.GetRes())) {
        CString sFolder;
        // IsInTempSaveFolder has just shown that the ID is that of a loose file and that g_pTessel
        // is not null, so both can be used here without another test.
        const int nIndex = static_cast<int>(0xFFFu ^ (holder.GetRes()->GetID() >> 20));
        if (g_pTessel->cDimm.GetDirectory(nIndex, sFolder)) {
            pData[3] = 'O';
            if (!holder.GetRes()->WriteToFile(sFolder, pData, nSize)) {
                LogStore(cResRef, "the marked copy could not be written", 0);
            }
        }
    }
    // Every path after GetData ends here, the failed demand included, so each demand is given back
    // once.
    holder.ReleaseData();
}

// ---- prices -----------------------------------------------------------------------------------

DWORD CStore::GetBaseValue(CItem& item)
{
    // The price is scaled by how much of the item is left. The work is done in 64 bits and capped
    // at the end, since price times quantity can pass 32 bits.
    ULONGLONG nValue = item.GetPrice();
    if (IsStackable(item)) {
        // The price is per piece: 20 pieces at 5 are worth 100.
        nValue *= item.GetUsageCount(0);
    } else {
        ULONGLONG nCharges = 0;
        ULONGLONG nMaxCharges = 0;
        for (int i = 0; i < 3; i++) {
            const ULONGLONG nMax = item.GetMaxUsageCount(i);
            // Abilities without a maximum stay out of both sums, so they neither raise nor lower
            // the value.
            if (nMax > 0) {
                nMaxCharges += nMax;
                nCharges += item.GetUsageCount(i);
            }
        }
        if (nMaxCharges > 0) {
            // Multiplying before dividing keeps the fraction: a price of 1000 with 3 of 10 charges
            // left gives 300, while 3 / 10 first would give 0. An item without any charged ability
            // skips this and keeps its full price.
            nValue = nValue * nCharges / nMaxCharges;
        }
    }
    return Saturate32(nValue);
}

// What the store pays for an item: its base value times a percentage that falls with the copies
// already in stock. It changes nothing in the store, so the price of a second copy drops only
// after AddItem has recorded the first.
DWORD CStore::GetBuyPrice(CItem& item) const
{
    if (!CheckItemName(item)) {
        return 0;
    }
    const DWORD nBuy = m_header.m_nBuyMarkDown;
    // An unidentified item brings 1 at most, whatever it is worth, and 0 if the store's percentage
    // is 0.
    if ((item.GetFlags() & CItem::FLAG_IDENTIFIED) == 0) {
        return nBuy > 1 ? 1 : nBuy;
    }
    // Must come before the minimum at the end, which would otherwise raise a worthless item to 1
    // in a shop.
    if (item.GetPrice() == 0) {
        return 0;
    }
    // Depreciation stops at 20 percent, or at the store's own rate if that is lower: a rate of 50
    // has the floor 20, a rate of 15 has the floor 15.
    const DWORD nFloor = nBuy < 20 ? nBuy : 20;
    ULONGLONG nPercent = nBuy;
    const WORD nType = item.GetItemType();
    // Items of these three types skip the stock count and keep the full percentage.
    if (nType != 1 && nType != 10 && nType != 34) {
        const BOOL bStackable = IsStackable(item);
        // Copies in stock, held below 2^32: depreciation x copies then fits in 64 unsigned bits,
        // and 2^32 copies take any percentage to its floor.
        ULONGLONG nCopies = 0;
        BOOL bInfinite = FALSE;
        const CResRef cResRef = item.GetResRef();
        for (const CStoreFileItem& entry : m_aInventory) {
            if (!SameName(entry.m_itemId, cResRef)) {
                continue;
            }
            // One endless entry settles the matter: the percentage goes straight to the floor and
            // further entries are not counted.
            if (entry.IsInfinite()) {
                bInfinite = TRUE;
                break;
            } else {
                // Copies are counted in pieces for stackable goods: 3 units of 20 make 60 copies.
                // A unit size of 0 counts as 1, and for other items the field holds charges and is
                // ignored.
                const ULONGLONG nUnit = bStackable && entry.m_usageCount[0] > 0 ? entry.m_usageCount[0] : 1;
                nCopies += entry.m_nStoreCount * nUnit;
                if (nCopies > 0xFFFFFFFFull) {
                    nCopies = 0xFFFFFFFFull;
                }
            }
        }
        if (bInfinite) {
            nPercent = nFloor;
        } else {
            const ULONGLONG nOff = static_cast<ULONGLONG>(m_header.m_nDepreciationRate) * nCopies;
            // With a rate of 50 and a depreciation of 10, two copies leave 30 percent, four leave
            // 10, which is raised to 20, and six would give -10. The comparison turns that into 0
            // before the unsigned subtraction can wrap.
            nPercent = nOff >= nBuy ? 0 : nBuy - nOff;
            if (nPercent < nFloor) {
                nPercent = nFloor;
            }
        }
    }
    DWORD nPrice = Saturate32(static_cast<ULONGLONG>(GetBaseValue(item)) * nPercent / 100);
    // Division drops fractions, so a value of 4 at 20 percent comes to 0. A shop then pays 1,
    // while a container keeps the 0.
    if (!IsContainer() && nPrice < 1) {
        nPrice = 1;
    }
    return nPrice;
}

// What the customer pays. Stock and depreciation play no part: the mark-up is adjusted in place
// for charisma and reputation, or used as it stands without a game object. A value of 250 at 120
// percent gives 300.
DWORD CStore::GetSellPrice(CItem& item, BYTE nCharisma, SHORT nReputation) const
{
    if (!CheckItemName(item)) {
        return 0;
    }
    DWORD nPercent = m_header.m_nSellMarkUp;
    if (ObjectGame() != nullptr) {
        ObjectGame()->m_ruleTables.AdjustStorePrice(nCharisma, nReputation, &nPercent);
    }
    DWORD nPrice = Saturate32(static_cast<ULONGLONG>(GetBaseValue(item)) * nPercent / 100);
    if (!IsContainer() && nPrice < 1) {
        nPrice = 1;
    }
    return nPrice;
}

// ---- stock ------------------------------------------------------------------------------------

INT CStore::GetNumItems() const
{
    // Adds up units, not entries, so the result is no upper bound for the index that GetItemEntry
    // takes. Ten units in one entry give 10, though only index 0 exists.
    ULONGLONG nTotal = 0;
    for (const CStoreFileItem& entry : m_aInventory) {
        if (entry.IsInfinite()) {
            // An endless entry makes the total of a shop endless too, reported as INT_MAX. In a
            // container it counts as a single unit.
            if (!IsContainer()) {
                return INT_MAX;
            }
            nTotal += 1;
        } else {
            nTotal += entry.m_nStoreCount;
        }
        // Tested after each entry, so the 64-bit sum stays small and the final cast to INT cannot
        // overflow.
        if (nTotal >= static_cast<ULONGLONG>(INT_MAX)) {
            return INT_MAX;
        }
    }
    return static_cast<INT>(nTotal);
}

// Null for an index outside the stock. The pointer leads into the vector, so it must not be kept
// across AddItem, RemoveEmptyItems or a new load.
const CStoreFileItem* CStore::GetItemEntry(INT n) const
{
    if (n < 0 || static_cast<size_t>(n) >= m_aInventory.size()) {
        return nullptr;
    }
    return &m_aInventory[static_cast<size_t>(n)];
}

CStoreFileItem* CStore::GetItemEntry(INT n)
{
    // Reuses the bounds check of the const version. Casting const away is sound because this
    // overload is called on a store that is not const.
    return const_cast<CStoreFileItem*>(static_cast<const CStore*>(this)->GetItemEntry(n));
}

DWORD CStore::GetItemCount(INT n) const
{
    const CStoreFileItem* pEntry = GetItemEntry(n);
    if (pEntry == nullptr) {
        return 0;
    }
    // Endless supply reads as 0xFFFF whatever the stored count. A finite count is not capped and
    // may reach that number too, so IsInfinite is the sure test.
    return pEntry->IsInfinite() ? 0xFFFF : pEntry->m_nStoreCount;
}

CResRef CStore::GetItemResRef(INT n) const
{
    const CStoreFileItem* pEntry = GetItemEntry(n);
    return pEntry != nullptr ? pEntry->GetResRef() : CResRef();
}

// Fills the caller's item from stock entry n. The count is not lowered by this, apart from expired
// goods; a caller that hands the item over must also call TakeItem.
BOOL CStore::GetItem(INT n, CItem& item)
{
    const CStoreFileItem* pEntry = GetItemEntry(n);
    if (pEntry == nullptr) {
        return FALSE;
    }
    // Works on a copy, so nothing below depends on a pointer into stock that TakeItem and
    // RemoveEmptyItems may change.
    const CStoreFileItem entry = *pEntry;
    WORD nWear = entry.m_wear;
    item.SetResRef(entry.GetResRef(), TRUE);
    // Wear from 255 up holds an expiry time, the game hour plus 255: a wear of 300 expires at hour
    // 45. Smaller values never expire here, and the order of the tests keeps the subtraction from
    // going negative.
    if (nWear >= 255 && GameHour() >= static_cast<DWORD>(nWear - 255)) {
        const CResRef cReplacement = item.GetReplacementItem();
        if (cReplacement.IsEmpty()) {
            // Expired goods without a replacement lose one unit per call. If that empties the
            // entry it is removed and later entries move down, so the caller's indices may be
            // stale after this FALSE.
            TakeItem(n);
            RemoveEmptyItems();
            return FALSE;
        }
        item.SetResRef(cReplacement, TRUE);
        // Only the item handed out is renewed. The entry keeps its name and wear, so the next call
        // makes the same exchange again.
        nWear = 0;
    }
    if (item.GetResRef().IsEmpty()) {
        const CString sMessage = entry.GetResRef().GetResRefStr() + ".ITM is not a valid item in store file "
            + m_cResRef.GetResRefStr();
        TESSEL_WARNING_MSG(FALSE, static_cast<LPCTSTR>(sMessage));
        return FALSE;
    }
    // The entry's wear as it is (no conversion of a number of days).
    item.m_wear = nWear;
    DWORD dwFlags = entry.m_dynamicFlags;
    // An item that needs no lore, or comes from an endless supply, is handed out identified. The
    // flag goes on the item and not on the entry.
    if (item.GetLore() == 0 || entry.IsInfinite()) {
        dwFlags |= CItem::FLAG_IDENTIFIED;
    }
    item.SetFlags(dwFlags);
    WORD* apCounts[3] = { &item.m_useCount1, &item.m_useCount2, &item.m_useCount3 };
    // A stored count of 0 is handed out as 1. AddItem treats 0 the same way when it compares
    // charges in a container.
    for (int i = 0; i < 3; i++) {
        *apCounts[i] = entry.m_usageCount[i] == 0 ? 1 : entry.m_usageCount[i];
    }
    return TRUE;
}

INT CStore::FindItem(const CResRef& cResRef, BOOL bCheckIdentified, BOOL bIdentified) const
{
    // Capping the search at INT_MAX entries keeps the highest possible index at INT_MAX - 1, so
    // INT_MAX can only mean not found.
    const size_t nEntries = std::min(m_aInventory.size(), static_cast<size_t>(INT_MAX));
    for (size_t n = 0; n < nEntries; n++) {
        const CStoreFileItem& entry = m_aInventory[n];
        // The first match wins. Both sides of the identified test are reduced to true or false, so
        // any nonzero bIdentified will do; it is ignored when bCheckIdentified is FALSE.
        if (SameName(entry.m_itemId, cResRef)
            && (!bCheckIdentified
                || ((entry.m_dynamicFlags & CItem::FLAG_IDENTIFIED) != 0) == (bIdentified != FALSE))) {
            return static_cast<INT>(n);
        }
    }
    return INT_MAX;
}

// Takes one unit from stock. An endless entry answers TRUE unchanged. A count that drops to 0
// leaves its entry in place, so indices stay valid until RemoveEmptyItems is called.
BOOL CStore::TakeItem(INT n)
{
    CStoreFileItem* pEntry = GetItemEntry(n);
    if (pEntry == nullptr) {
        return FALSE;
    }
    if (pEntry->IsInfinite()) {
        return TRUE;
    }
    // Without this test the unsigned count would wrap from 0 to 0xFFFFFFFF.
    if (pEntry->m_nStoreCount == 0) {
        return FALSE;
    }
    pEntry->m_nStoreCount--;
    return TRUE;
}

// Drops the used-up entries and keeps the order of the rest. Endless entries stay even with a
// count of 0. Entries behind a removed one move down, so indices and pointers obtained earlier no
// longer hold.
void CStore::RemoveEmptyItems()
{
    m_aInventory.erase(
        std::remove_if(m_aInventory.begin(), m_aInventory.end(),
            [](const CStoreFileItem& entry) { return entry.m_nStoreCount == 0 && !entry.IsInfinite(); }),
        m_aInventory.end());
}

// Puts an item into stock and returns the index of its entry. It joins the first entry that
// matches, or else gets a new one at the end. The item itself is only read.
INT CStore::AddItem(CItem& item)
{
    if (!CheckItemName(item)) {
        return 0;
    }
    const BOOL bStackable = IsStackable(item);
    const DWORD nAmount = bStackable ? item.GetUsageCount(0) : 1;
    WORD aMaxCharges[3];
    for (int i = 0; i < 3; i++) {
        aMaxCharges[i] = item.GetMaxUsageCount(i);
    }

    const CResRef cResRef = item.GetResRef();
    for (size_t n = 0; n < m_aInventory.size(); n++) {
        CStoreFileItem* pEntry = &m_aInventory[n];
        // For a shop the name alone decides, so identified and unidentified pieces share one
        // entry. A container goes on to compare flags and charges.
        BOOL bMatch = SameName(pEntry->m_itemId, cResRef);
        if (bMatch && IsContainer()) {
            // A container keeps apart what differs: flags and the charges of charged abilities.
            bMatch = pEntry->m_dynamicFlags == item.GetFlags();
            for (int i = 0; i < 3 && bMatch; i++) {
                if (aMaxCharges[i] > 0) {
                    const WORD nEntry = pEntry->m_usageCount[i] == 0 ? 1 : pEntry->m_usageCount[i];
                    bMatch = nEntry == item.GetUsageCount(i);
                }
            }
        }
        if (bMatch) {
            // An endless entry takes in the item without any change to its count or wear.
            if (!pEntry->IsInfinite()) {
                const DWORD nUnit = pEntry->m_usageCount[0] > 0 ? pEntry->m_usageCount[0] : 1;
                // Pieces are turned into units, rounded up: 30 pieces at 20 per unit give (30 +
                // 19) / 20 = 2. An item that does not stack has an amount of 1 and so adds one
                // unit, even when the field holds 10 charges.
                const ULONGLONG nCount
                    = static_cast<ULONGLONG>(pEntry->m_nStoreCount) + (nAmount + nUnit - 1) / nUnit;
                pEntry->m_nStoreCount = Saturate32(nCount);
                // Merged goods share one wear value, and the lower one wins.
                if (item.GetWear() < pEntry->m_wear) {
                    pEntry->m_wear = item.GetWear();
                }
            }
            return static_cast<INT>(std::min(n, static_cast<size_t>(INT_MAX)));
        }
    }

    m_aInventory.emplace_back();
    CStoreFileItem* pEntry = &m_aInventory.back();
    // Clears every field, m_nInfiniteSupply included, so a new entry has a finite supply and
    // unused charge slots hold 0.
    memset(pEntry, 0, sizeof(*pEntry));
    cResRef.CopyToBytes(pEntry->m_itemId);
    pEntry->m_wear = item.GetWear();
    pEntry->m_dynamicFlags = item.GetFlags();
    DWORD nUnit = 1;
    // A shop counts stackable goods without a price in full stacks: 30 pieces with a maximum of 20
    // become 2 units of 20. Priced goods and everything in a container are counted with a unit of
    // 1.
    if (!IsContainer() && bStackable && item.GetPrice() == 0) {
        nUnit = item.GetMaxStackAmount();
    }
    pEntry->m_nStoreCount = (nAmount + nUnit - 1) / nUnit;
    pEntry->m_usageCount[0] = static_cast<WORD>(nUnit);
    for (int i = 0; i < 3; i++) {
        if (aMaxCharges[i] > 0) {
            // A shop recharges what it stocks; a container keeps the charges as they are.
            pEntry->m_usageCount[i] = IsContainer() ? item.GetUsageCount(i) : aMaxCharges[i];
        }
    }
    return static_cast<INT>(std::min(m_aInventory.size() - 1, static_cast<size_t>(INT_MAX)));
}

BOOL CStore::WillBuyItem(CItem& item) const
{
    if (!CheckItemName(item)) {
        return FALSE;
    }
    const DWORD nType = item.GetItemType();
    // Refused before the list is consulted, so a container takes no bag even if its buy types name
    // that type.
    if (IsContainer() && nType == ITEM_TYPE_BAG) {
        return FALSE;
    }
    // The list names what is accepted, so a store without buy types buys nothing.
    for (DWORD i = 0; i < m_nBuyTypes; i++) {
        if (m_pBuyTypes[i] == nType) {
            return TRUE;
        }
    }
    return FALSE;
}

// Uses the same type list as WillBuyItem, but without the rule about bags. The item must still be
// unidentified, and the store's lore must reach the item's: a lore of 50 is enough for 50 but not
// for 51.
BOOL CStore::WillIdentifyItem(CItem& item) const
{
    if (!CheckItemName(item)) {
        return FALSE;
    }
    const DWORD nType = item.GetItemType();
    for (DWORD i = 0; i < m_nBuyTypes; i++) {
        if (m_pBuyTypes[i] == nType) {
            // The first matching type decides, so a type listed twice changes nothing.
            if ((item.GetFlags() & CItem::FLAG_IDENTIFIED) != 0) {
                return FALSE;
            }
            return m_header.m_nLore >= item.GetLore();
        }
    }
    return FALSE;
}

BOOL CStore::GetCure(INT n, CResRef& cSpell, DWORD& nPrice) const
{
    // Also covers a store without cures, whose array is null. On FALSE the output arguments are
    // left untouched, so the caller must test the result before using them.
    if (n < 0 || static_cast<DWORD>(n) >= m_nSpells) {
        return FALSE;
    }
    cSpell = CResRef(m_pSpells[n].m_spell);
    nPrice = m_pSpells[n].m_nCost;
    return TRUE;
}

// Works like GetCure, with the index running over the drinks. The name is handed out as the text
// number from the file and the chance in percent; nothing is rolled here.
BOOL CStore::GetDrink(INT n, DWORD& strName, DWORD& nPrice, DWORD& nChance) const
{
    if (n < 0 || static_cast<DWORD>(n) >= m_nDrinks) {
        return FALSE;
    }
    strName = m_pDrinks[n].m_strName;
    nPrice = m_pDrinks[n].m_nCost;
    nChance = m_pDrinks[n].m_nRumorChance;
    return TRUE;
}
