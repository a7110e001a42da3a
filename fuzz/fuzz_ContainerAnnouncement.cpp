// Fuzzes the container announcement: the input is the payload of a peer's announcement of a new
// container, built into the loaded fixture area ZZFUZZ by CGameContainer::CreateFromAnnouncement
// (which refuses a size other than 197 + name + 4 × vertices + 20 × items and a name above 8
// bytes). A container it builds is announced again (MarshalObject), that payload builds a second
// container, whose own payload must be the same bytes; both are pointed at and drawn outlines of.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), and the second announcement equals the first.
// The objects and the area are deleted before the next input.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: announcements of
// a chest with an outline and items, of an empty pile, and a few damaged ones.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CGameContainer.h"
#include "CMessageHandler.h"
#include "FuzzAreaSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"

namespace {

// An announcement payload: name length, name, vertex count, item count, the 192-byte record, the
// vertices and the 20-byte item records.
std::vector<BYTE> Payload(
    const std::string& sArea, const std::vector<CPoint16>& aVertices, WORD nItems, WORD nType)
{
    std::vector<BYTE> a(1 + sArea.size() + 4 + 192 + 4 * aVertices.size() + 20 * static_cast<size_t>(nItems));
    BYTE* p = a.data();
    p[0] = static_cast<BYTE>(sArea.size());
    memcpy(p + 1, sArea.data(), sArea.size());
    p += 1 + sArea.size();
    WriteUint16LE(p, static_cast<WORD>(aVertices.size()));
    WriteUint16LE(p + 2, nItems);
    BYTE* pRecord = p + 4;
    memcpy(pRecord, "Chest", 5);
    WriteUint16LE(pRecord + 0x20, 120);
    WriteUint16LE(pRecord + 0x22, 90);
    WriteUint16LE(pRecord + 0x24, nType);
    WriteUint16LE(pRecord + 0x38, 100);
    WriteUint16LE(pRecord + 0x3A, 80);
    WriteUint16LE(pRecord + 0x3C, 140);
    WriteUint16LE(pRecord + 0x3E, 100);
    BYTE* q = pRecord + 192;
    for (const CPoint16& v : aVertices) {
        WriteUint16LE(q, v.x);
        WriteUint16LE(q + 2, v.y);
        q += 4;
    }
    for (WORD i = 0; i < nItems; i++) {
        memcpy(q, "ZZITEM", 6);
        WriteUint16LE(q + 0x0A, 1);
        q += 20;
    }
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<CPoint16> aOutline
        = { { 100, 80 }, { 140, 80 }, { 140, 100 }, { 120, 100 }, { 100, 100 } };
    WriteFuzzSeed(sCorpus, "chest", Payload(FuzzAreaName(), aOutline, 2, 2));
    WriteFuzzSeed(sCorpus, "pile", Payload(FuzzAreaName(), {}, 0, 4));
    std::vector<BYTE> aLongName = Payload("ZZFUZZAREA", aOutline, 1, 2);
    WriteFuzzSeed(sCorpus, "long-name", aLongName);
    std::vector<BYTE> aShort = Payload(FuzzAreaName(), aOutline, 2, 2);
    aShort.pop_back();
    WriteFuzzSeed(sCorpus, "short", aShort);
    std::vector<BYTE> aCounts = Payload(FuzzAreaName(), aOutline, 2, 2);
    WriteUint16LE(aCounts.data() + 1 + 6, 0xFFFF);
    WriteFuzzSeed(sCorpus, "vertex-count", aCounts);
}

// Points at the container, gives it its cursor and draws nothing (no video mode): the pointer
// code must take any state the announcement gave.
void Touch(CGameContainer& c)
{
    c.IsOver(c.GetPos());
    c.SetCursor(0);
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    FuzzAreaSet();
    ARE_DESC desc;
    desc.header.sWED = FuzzAreaName();
    CGameArea* pArea = FuzzLoadArea(0, FuzzAreaRecord(desc));
    FuzzCheck(pArea != nullptr);
    CGameContainer* pFirst = CGameContainer::CreateFromAnnouncement(pData, static_cast<DWORD>(nSize));
    if (pFirst != nullptr) {
        Touch(*pFirst);
        const std::vector<BYTE> aFirst = pFirst->MarshalObject();
        CGameContainer* pSecond
            = CGameContainer::CreateFromAnnouncement(aFirst.data(), static_cast<DWORD>(aFirst.size()));
        FuzzCheck(pSecond != nullptr);
        Touch(*pSecond);
        FuzzCheck(pSecond->MarshalObject() == aFirst);
    }
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    FuzzUnloadArea(0);
    return 0;
}
