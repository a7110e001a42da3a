// Writes a store file ("STORV1.0", resource type 1014).
//
// Layout (little-endian; offsets are file offsets):
//     0x00   4  signature "STOR" ("STOO" marks a copy that reads as an empty store)
//     0x04   4  version "V1.0"
//     0x08 u32  store type (5 = container)       0x0C u32  name (text reference)
//     0x10 u32  flags                            0x14 u32  sell percentage
//     0x18 u32  buy percentage                   0x1C u32  depreciation per copy in stock
//     0x20 u16  stealing difficulty              0x22 u16  capacity (0 = no limit)
//     0x24   8  carried unchanged
//     0x2C u32  buy-type table offset            0x30 u32  buy-type count
//     0x34 u32  item table offset                0x38 u32  item count
//     0x3C u32  lore                             0x40 u32  identify price
//     0x44   8  carried unchanged
//     0x4C u32  drink table offset               0x50 u32  drink count
//     0x54   8  carried unchanged
//     0x5C u32  room flags
//     0x60  16  carried unchanged
//     0x70 u32  cure table offset                0x74 u32  cure count
//     0x78  36  carried unchanged
//     0x9C      the sections
// Item (28): name (8), u16 wear, 3 x u16 charges, u32 item flags, u32 units in stock, u32 bit 0
// infinite supply. Buy type (4): u32 item type. Drink (20): 8 carried unchanged, u32 name text,
// u32 price, u32 chance in percent. Cure (12): spell name (8), u32 price.
//
// By default the sections follow the header in the order the game writes them (items, buy types,
// drinks, cures, each directly after the one before; an empty section gets the offset where it
// would have started), so that a store read and written again by the game is byte-identical.
// Another order, and raw patches over the finished bytes, are options for tests of damaged and
// unusual files.
#pragma once

#include "PlTypes.h"

#include <string>
#include <utility>
#include <vector>

class CWriteStream;

class CStoWriter {
public:
    static constexpr DWORD HEADER_SIZE = 0x9C;
    static constexpr DWORD ITEM_SIZE = 28;
    static constexpr DWORD BUY_TYPE_SIZE = 4;
    static constexpr DWORD DRINK_SIZE = 20;
    static constexpr DWORD CURE_SIZE = 12;

    struct SItem {
        std::string sName; // at most 8 characters, written as given (no case change)
        WORD nWear = 0;
        WORD aCharges[3] = { 0, 0, 0 };
        DWORD nFlags = 0;
        DWORD nCount = 0;
        DWORD nInfinite = 0; // bit 0: infinite supply
    };
    struct SDrink {
        BYTE aCarried[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
        DWORD nName = 0;
        DWORD nPrice = 0;
        DWORD nChance = 0;
    };
    struct SCure {
        std::string sSpell; // at most 8 characters
        DWORD nPrice = 0;
    };
    enum ESection { ITEMS = 0, BUY_TYPES = 1, DRINKS = 2, CURES = 3 };

    struct SStore {
        char szSignature[5] = "STOR";
        char szVersion[5] = "V1.0";
        DWORD nType = 0;
        DWORD nName = 0;
        DWORD nFlags = 0;
        DWORD nSellPercent = 0;
        DWORD nBuyPercent = 0;
        DWORD nDepreciation = 0;
        WORD nStealing = 0;
        WORD nCapacity = 0;
        DWORD nLore = 0;
        DWORD nIdentifyPrice = 0;
        DWORD nRoomFlags = 0;
        // The header bytes the game carries without reading them, at 0x24, 0x44, 0x54, 0x60, 0x78.
        BYTE aCarried24[8] = {};
        BYTE aCarried44[8] = {};
        BYTE aCarried54[8] = {};
        BYTE aCarried60[16] = {};
        BYTE aCarried78[36] = {};
        std::vector<SItem> aItems;
        std::vector<DWORD> aBuyTypes;
        std::vector<SDrink> aDrinks;
        std::vector<SCure> aCures;
        // The order in which the sections follow the header.
        ESection aOrder[4] = { ITEMS, BUY_TYPES, DRINKS, CURES };
        // Raw bytes written over the finished file at the given offsets (the file grows with zeros
        // when a patch ends past it).
        std::vector<std::pair<DWORD, std::vector<BYTE>>> aPatches;

        // Fills the carried header bytes with a recognisable pattern (byte at file offset o = o ^ 0x5A).
        void FillCarriedPattern();
    };

    // Appends the store file.
    static BOOL Write(const SStore& store, CWriteStream& out, std::string& sError);
    // The file's bytes.
    static BOOL Build(const SStore& store, std::vector<BYTE>& aOut, std::string& sError);
};
