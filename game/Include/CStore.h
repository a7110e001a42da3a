// CStore: a shop, temple, tavern or container in memory, read from and written back to its STO
// resource (type 1014).
//
// The store file ("STORV1.0", little-endian; offsets are file offsets):
//     0x00   4  signature "STOR"; "STOO" marks a copy that reads as an empty store
//     0x04   4  version "V1.0"
//     0x08 148  header body (CStoreFileHeader), kept verbatim but for the eight offset and count
//               fields, which are set on writing
//     0x9C      the sections, each where its header offset says: items (28 bytes each), buy types
//               (4 bytes each), drinks (20 bytes each), cures (12 bytes each)
// The writer lays the sections out in that order, each directly after the one before, so the file
// is 156 + 28 items + 4 buy types + 20 drinks + 12 cures bytes.
//
// Ownership: the store owns its stock entries and its three tables. It holds no resource between
// calls: Unmarshal and Marshal fetch the STO object by the store's name while they run.
// Threads: a store is used by one thread at a time (the store screen, or the code handling a
// store message).
#pragma once

#include <vector>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CItem;
class CRes;

// The 148 header bytes that follow the signature (file offsets in the comments).
struct CStoreFileHeader {
    DWORD m_nStoreType; // 0x08; 5 = container (bag)
    DWORD m_strName; // 0x0C
    DWORD m_nStoreFlags; // 0x10
    DWORD m_nSellMarkUp; // 0x14: what the store asks, percent of the base price
    DWORD m_nBuyMarkDown; // 0x18: what the store pays, percent of the base value
    DWORD m_nDepreciationRate; // 0x1C: points off the buy percentage per copy in stock
    WORD m_nStealFailure; // 0x20
    WORD m_nCapacity; // 0x22
    BYTE m_unknown1[8]; // 0x24
    DWORD m_nBuyTypesOffset; // 0x2C
    DWORD m_nBuyTypesCount; // 0x30
    DWORD m_nItemsOffset; // 0x34
    DWORD m_nItemsCount; // 0x38
    DWORD m_nLore; // 0x3C: the highest item lore the store identifies
    DWORD m_nIdPrice; // 0x40
    BYTE m_unknown2[8]; // 0x44
    DWORD m_nDrinksOffset; // 0x4C
    DWORD m_nDrinksCount; // 0x50
    BYTE m_unknown3[8]; // 0x54
    DWORD m_nRoomFlags; // 0x5C
    BYTE m_unknown4[16]; // 0x60
    DWORD m_nSpellsOffset; // 0x70
    DWORD m_nSpellsCount; // 0x74
    BYTE m_unknown5[36]; // 0x78

    static constexpr DWORD SIZE = 148;
    void Read(const BYTE* p); // SIZE bytes
    void Write(BYTE* p) const; // SIZE bytes
};
static_assert(sizeof(CStoreFileHeader) == CStoreFileHeader::SIZE, "the STO header body is 148 bytes");

// One stock entry (28 bytes in the file).
struct CStoreFileItem {
    BYTE m_itemId[8]; // 0: item resource name, kept as stored
    WORD m_wear; // 8: up to 254 the item's wear; 255 and above: expires at game hour (value - 255)
    WORD m_usageCount[3]; // 10: charges; for a stackable item the first is the stack of one unit
    DWORD m_dynamicFlags; // 16: item flags (bit 0 identified)
    DWORD m_nStoreCount; // 20: units in stock
    DWORD m_nInfiniteSupply; // 24: bit 0 infinite supply

    static constexpr DWORD SIZE = 28;
    void Read(const BYTE* p);
    void Write(BYTE* p) const;
    CResRef GetResRef() const { return CResRef(m_itemId); }
    BOOL IsInfinite() const { return (m_nInfiniteSupply & 1) != 0; }
};
static_assert(sizeof(CStoreFileItem) == CStoreFileItem::SIZE, "a store entry is 28 bytes");

// A drink (20 bytes in the file).
struct CStoreFileDrinks {
    BYTE m_unknown[8]; // 0: carried unchanged
    DWORD m_strName; // 8
    DWORD m_nCost; // 12
    DWORD m_nRumorChance; // 16: percent, compared with a draw of 1 to 100 by the store screen

    static constexpr DWORD SIZE = 20;
    void Read(const BYTE* p);
    void Write(BYTE* p) const;
};
static_assert(sizeof(CStoreFileDrinks) == CStoreFileDrinks::SIZE, "a drink is 20 bytes");

// A cure: a temple's spell service (12 bytes in the file).
struct CStoreFileSpell {
    BYTE m_spell[8]; // 0: spell resource name, kept as stored
    DWORD m_nCost; // 8

    static constexpr DWORD SIZE = 12;
    void Read(const BYTE* p);
    void Write(BYTE* p) const;
};
static_assert(sizeof(CStoreFileSpell) == CStoreFileSpell::SIZE, "a cure is 12 bytes");

class CStore {
public:
    static constexpr WORD RES_TYPE = 1014;
    static constexpr DWORD HEADER_SIZE = 156; // signature, version and the header body
    static constexpr DWORD STORE_TYPE_CONTAINER = 5;
    static constexpr DWORD ITEM_TYPE_BAG = 36;

    // An empty store: every header field 0, no stock, no tables.
    CStore();
    // A store read from its resource (Unmarshal).
    explicit CStore(const CResRef& cResRef);
    ~CStore();

    CStore(const CStore&) = delete;
    CStore& operator=(const CStore&) = delete;

    // Empties the store, takes the name and reads the STO resource of that name. FALSE (empty
    // store, one log line with the byte offset) when there is no resource or its bytes are
    // damaged; the file is left as it is. A resource that is not "STORV1.0" (a "STOO" copy
    // included) gives an empty store and TRUE. Sets the temporary-copy flag when the resource is
    // a loose file of the game's temporary save folder.
    BOOL Unmarshal(const CResRef& cResRef);
    // The same from bytes alone (no resource, the flag cleared); the name is kept as it was.
    BOOL UnmarshalBytes(const BYTE* pData, DWORD nSize);
    // Writes the store as the file NAME.STO into the folder (through CRes::WriteToFile, which
    // replaces the file through a temporary name). FALSE with one log line, nothing written, when
    // the store's name has no resource object or is no plain file name. A failed write of an
    // accepted name is the assertion "bReturn".
    BOOL Marshal(const CString& sFolder);
    // The file's bytes, in the order above.
    void MarshalBytes(std::vector<BYTE>& aData) const;

    // Marks the STO file of that name "STOO" when it is a "STORV1.0" loose file of the game's
    // temporary save folder: the loaded bytes change and the whole resource is written back into
    // that folder. Nothing otherwise (a resource of fewer than 8 bytes: one log line).
    static void FlagTempCopy(const CResRef& cResRef);
    // Whether the resource is held as a loose file of the game's temporary save folder (folders
    // compared by the resource manager's directory index).
    static BOOL IsInTempSaveFolder(CRes* pRes);

    // What the store pays for an item / asks for it, in gold.
    DWORD GetBuyPrice(CItem& item) const;
    DWORD GetSellPrice(CItem& item, BYTE nCharisma, SHORT nReputation) const;

    // Sum of the stock counts (an infinite entry counts 1); INT_MAX as soon as an entry is
    // infinite, except in a container. Saturates at INT_MAX.
    INT GetNumItems() const;
    INT GetNumItemEntries() const { return static_cast<INT>(m_aInventory.size()); }
    // Count of entry n: 0xFFFF for an infinite entry, 0 when there is none.
    DWORD GetItemCount(INT n) const;
    CResRef GetItemResRef(INT n) const;
    // Entry n itself (null when there is none), for the store screen and the tests; valid until
    // the stock changes.
    const CStoreFileItem* GetItemEntry(INT n) const;
    CStoreFileItem* GetItemEntry(INT n);
    // Fills the item from entry n; FALSE when there is none, when it expired without
    // replacement (one unit taken, empty entries removed), or when its ITM does not exist.
    BOOL GetItem(INT n, CItem& item);
    // Index of the first entry of that exact name (and, with bCheckIdentified, whose identified
    // bit equals bIdentified); INT_MAX when none.
    INT FindItem(const CResRef& cResRef, BOOL bCheckIdentified, BOOL bIdentified) const;
    // Takes one unit of entry n (an infinite entry stays as it is).
    BOOL TakeItem(INT n);
    // Puts the item into the stock; the index of the entry used (0 for an item without a name).
    INT AddItem(CItem& item);
    BOOL WillBuyItem(CItem& item) const;
    BOOL WillIdentifyItem(CItem& item) const;
    // Deletes every entry of count 0 that is not infinite.
    void RemoveEmptyItems();
    BOOL GetCure(INT n, CResRef& cSpell, DWORD& nPrice) const;
    BOOL GetDrink(INT n, DWORD& strName, DWORD& nPrice, DWORD& nChance) const;

    // Empties the store (header body zeroed, stock and tables freed, flag cleared).
    void Clear();

    CResRef m_cResRef;
    CStoreFileHeader m_header;
    // The stock, in file order. (Entries are kept by value in one array: reading a store makes one
    // allocation, not one per entry, and entry n is reached directly.)
    std::vector<CStoreFileItem> m_aInventory;
    DWORD* m_pBuyTypes;
    DWORD m_nBuyTypes;
    CStoreFileDrinks* m_pDrinks;
    DWORD m_nDrinks;
    CStoreFileSpell* m_pSpells;
    DWORD m_nSpells;
    // The first two words of the file as read.
    DWORD m_nFileType;
    DWORD m_nFileVersion;
    // Read from a loose file of the game's temporary save folder (informational for the callers).
    BOOL m_bTempCopy;

private:
    // Reads the bytes into the emptied store (the name and the flag stay); FALSE (store emptied,
    // one log line) for damaged data.
    BOOL ReadBytes(const BYTE* pData, DWORD nSize);
    // The game object's temporary save folder; FALSE when there is none.
    static BOOL GetTempSaveFolder(CString& sFolder);
    // The base value of an item for both prices (64 bits, saturating at 0xFFFFFFFF).
    static DWORD GetBaseValue(CItem& item);
    BOOL IsContainer() const { return m_header.m_nStoreType == STORE_TYPE_CONTAINER; }
};
