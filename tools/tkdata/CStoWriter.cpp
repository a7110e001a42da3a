/*
 * Turns an SStore into the bytes of a store file. Build first checks the section order and name
 * lengths, then computes where each section starts, and only then allocates the file and fills in
 * the header and the four tables. The offsets array is indexed by section, not by position, so the
 * tables can be filled in any order whatever aOrder says. Raw patches go on last. Write runs Build
 * and passes the bytes to the stream.
 */
#include "CStoWriter.h"

#include <cstring>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Fills an 8-byte field, padding short names with zeros. A name of 8 characters has no terminator;
// Build refuses longer ones before calling this.
void PutName(BYTE* p, const std::string& sName)
{
    memset(p, 0, 8);
    memcpy(p, sName.data(), sName.size() < 8 ? sName.size() : 8);
}

// Pads with spaces, unlike PutName: "V1" becomes "V1" and two spaces. At most 4 characters are
// read from sz.
void PutTag(BYTE* p, const char* sz)
{
    memset(p, ' ', 4);
    memcpy(p, sz, strnlen(sz, 4));
}

} // namespace

void CStoWriter::SStore::FillCarriedPattern()
{
    // Pairs each carried array with its file offset; these must match the offsets at which Build
    // copies the arrays.
    const std::pair<DWORD, std::pair<BYTE*, DWORD>> aFields[] = {
        { 0x24, { aCarried24, sizeof(aCarried24) } },
        { 0x44, { aCarried44, sizeof(aCarried44) } },
        { 0x54, { aCarried54, sizeof(aCarried54) } },
        { 0x60, { aCarried60, sizeof(aCarried60) } },
        { 0x78, { aCarried78, sizeof(aCarried78) } },
    };
    for (const auto& f : aFields) {
        for (DWORD i = 0; i < f.second.second; i++) {
            // Each value depends on its file position, so a byte that moved can be noticed: offset
            // 0x24 gives 0x7E and 0x25 gives 0x7F.
            f.second.first[i] = static_cast<BYTE>((f.first + i) ^ 0x5A);
        }
    }
}

BOOL CStoWriter::Build(const SStore& store, std::vector<BYTE>& aOut, std::string& sError)
{
    int aSeen[4] = { 0, 0, 0, 0 };
    for (ESection e : store.aOrder) {
        // The range test must come first, since e indexes aSeen. Four entries, all in range and
        // none repeated, can only be a full permutation, so no section is left out.
        if (e < ITEMS || e > CURES || aSeen[e]++ > 0) {
            sError = "the section order must name each section once";
            return FALSE;
        }
    }
    for (const SItem& item : store.aItems) {
        if (item.sName.size() > 8) {
            sError = "a store item name has at most 8 characters";
            return FALSE;
        }
    }
    for (const SCure& cure : store.aCures) {
        if (cure.sSpell.size() > 8) {
            sError = "a cure's spell name has at most 8 characters";
            return FALSE;
        }
    }
    // Sizes are computed in 64 bits so that large counts do not wrap before the limit check below.
    const unsigned long long aSizes[4] = {
        static_cast<unsigned long long>(store.aItems.size()) * ITEM_SIZE,
        static_cast<unsigned long long>(store.aBuyTypes.size()) * BUY_TYPE_SIZE,
        static_cast<unsigned long long>(store.aDrinks.size()) * DRINK_SIZE,
        static_cast<unsigned long long>(store.aCures.size()) * CURE_SIZE,
    };
    unsigned long long nTotal = HEADER_SIZE;
    DWORD aOffsets[4] = {};
    // Each section starts where the one before it ends. With 2 items and 3 buy types in the
    // default order, items start at 156, buy types at 156 + 56 = 212 and drinks at 212 + 12 = 224.
    // With no drinks, cures also start at 224.
    for (ESection e : store.aOrder) {
        aOffsets[e] = static_cast<DWORD>(nTotal);
        nTotal += aSizes[e];
    }
    // The offsets above were cast to 32 bits before this test; one that lost bits implies a total
    // over the limit, so it is refused here.
    if (nTotal > 0x7FFFFFFFull) {
        sError = "the store is too large";
        return FALSE;
    }
    // Zero-fills the whole file and replaces whatever aOut held.
    aOut.assign(static_cast<size_t>(nTotal), 0);
    BYTE* p = aOut.data();
    PutTag(p, store.szSignature);
    PutTag(p + 4, store.szVersion);
    WriteUint32LE(p + 0x08, store.nType);
    WriteUint32LE(p + 0x0C, store.nName);
    WriteUint32LE(p + 0x10, store.nFlags);
    WriteUint32LE(p + 0x14, store.nSellPercent);
    WriteUint32LE(p + 0x18, store.nBuyPercent);
    WriteUint32LE(p + 0x1C, store.nDepreciation);
    WriteUint16LE(p + 0x20, store.nStealing);
    WriteUint16LE(p + 0x22, store.nCapacity);
    memcpy(p + 0x24, store.aCarried24, sizeof(store.aCarried24));
    WriteUint32LE(p + 0x2C, aOffsets[BUY_TYPES]);
    WriteUint32LE(p + 0x30, static_cast<DWORD>(store.aBuyTypes.size()));
    WriteUint32LE(p + 0x34, aOffsets[ITEMS]);
    WriteUint32LE(p + 0x38, static_cast<DWORD>(store.aItems.size()));
    WriteUint32LE(p + 0x3C, store.nLore);
    WriteUint32LE(p + 0x40, store.nIdentifyPrice);
    memcpy(p + 0x44, store.aCarried44, sizeof(store.aCarried44));
    WriteUint32LE(p + 0x4C, aOffsets[DRINKS]);
    WriteUint32LE(p + 0x50, static_cast<DWORD>(store.aDrinks.size()));
    memcpy(p + 0x54, store.aCarried54, sizeof(store.aCarried54));
    WriteUint32LE(p + 0x5C, store.nRoomFlags);
    memcpy(p + 0x60, store.aCarried60, sizeof(store.aCarried60));
    WriteUint32LE(p + 0x70, aOffsets[CURES]);
    WriteUint32LE(p + 0x74, static_cast<DWORD>(store.aCures.size()));
    memcpy(p + 0x78, store.aCarried78, sizeof(store.aCarried78));

    // q walks one table at a time; each step must equal the record size used for aSizes, or later
    // records would miss their place.
    BYTE* q = p + aOffsets[ITEMS];
    for (const SItem& item : store.aItems) {
        PutName(q, item.sName);
        WriteUint16LE(q + 8, item.nWear);
        for (int i = 0; i < 3; i++) {
            WriteUint16LE(q + 10 + 2 * i, item.aCharges[i]);
        }
        WriteUint32LE(q + 16, item.nFlags);
        WriteUint32LE(q + 20, item.nCount);
        WriteUint32LE(q + 24, item.nInfinite);
        q += ITEM_SIZE;
    }
    q = p + aOffsets[BUY_TYPES];
    for (DWORD nType : store.aBuyTypes) {
        WriteUint32LE(q, nType);
        q += BUY_TYPE_SIZE;
    }
    q = p + aOffsets[DRINKS];
    for (const SDrink& drink : store.aDrinks) {
        memcpy(q, drink.aCarried, sizeof(drink.aCarried));
        WriteUint32LE(q + 8, drink.nName);
        WriteUint32LE(q + 12, drink.nPrice);
        WriteUint32LE(q + 16, drink.nChance);
        q += DRINK_SIZE;
    }
    q = p + aOffsets[CURES];
    for (const SCure& cure : store.aCures) {
        PutName(q, cure.sSpell);
        WriteUint32LE(q + 8, cure.nPrice);
        q += CURE_SIZE;
    }

    // Patches run in list order over the finished bytes, so a later one wins where they overlap.
    // If one is refused, aOut keeps the file with the earlier patches applied.
    for (const auto& patch : store.aPatches) {
        const size_t nEnd = static_cast<size_t>(patch.first) + patch.second.size();
        if (nEnd > 0x7FFFFFFFu) {
            sError = "a patch ends too far out";
            return FALSE;
        }
        // The gap up to a patch past the end is filled with zeros. Even an empty patch extends the
        // file: at offset 300 it makes a 156-byte file 300 bytes long.
        if (nEnd > aOut.size()) {
            aOut.resize(nEnd, 0);
        }
        if (!patch.second.empty()) {
            memcpy(aOut.data() + patch.first, patch.second.data(), patch.second.size());
        }
    }
    return TRUE;
}

BOOL CStoWriter::Write(const SStore& store, CWriteStream& out, std::string& sError)
{
    std::vector<BYTE> aBytes;
    if (!Build(store, aBytes, sError)) {
        return FALSE;
    }
    out.WriteBytes(aBytes.data(), static_cast<DWORD>(aBytes.size()));
    if (out.Failed()) {
        sError = "the STO could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
