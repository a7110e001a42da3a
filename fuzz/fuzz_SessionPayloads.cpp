// Fuzzes the values that other machines' requests hand to the game object: the input is a
// sequence of decoded requests of 8 bytes each, applied to a fixture game (a party member with
// items in some slots, three creatures outside the party) as the controlling machine runs them.
// Byte 0 is the kind:
//
//   'P' / 'g' / other (below the letters that follow): an item request (bFromRequest set)
//      1  slot (16 bits, any value: the operations check it)
//      3  count (16 bits; 0 where a split or merge can happen must be refused)
//      5  the cursor item: an index into the item presets, 0xFF for an empty cursor
//      6  the cursor item's count (taken modulo the item's maximum stack + 1)
//      7  merge-first flag of the backpack
//   'R' a rest: 1 dream, 2 heal (16 bits, signed), 4 renting, 5 movie, 6 cost (16 bits, signed)
//   'A' a party arrangement: 1-6 the six slots, 7 the overflow entries (low two bits: how many,
//      the rest their picks); each pick names no one, a creature of the table or an id of none
//   'L' a party place received: 1 the area (a pick of three names), 3 x, 5 y (16 bits); 7 odd: the
//      party is sent back to the places (the member as the caller when 7 & 2)
//   'J' a journal request: 1 the operation (add, quest done, remove, user entry, change), 2 the
//      strref (a pick of eight), 3 chapter (any byte), 4 type, 5 index / position, 6 mask, 7 time
//   'S' a session packet of the journal, area-note, biography or area-release families from a
//      peer: 1 the kind (a pick of the families' letters), 2 bit 0 this machine hosts (else it is
//      the client), bits 1-3 the sender's slot (6 and 7: -1), 3 the body's length n; the body is
//      the n input bytes after the request (fewer at the end of the input), and the next request
//      follows it. The packet is handed to the dispatch in a buffer of exactly its size.
//
// Checked on every input: nothing crashes or asserts, no item object is held twice (two slots, or
// a slot and the cursor), no stack grows above its maximum, no creature is twice in the party or
// the overflow list, the party has at most six members, and no strref is in the journal twice.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CGameJournal.h"
#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "ItemPresets.h"

namespace {

const char* const CURSOR_ITEMS[] = { "DMSWORD", "DMARROW", "DMWAND", "DMGEM", "DMRING", "DMBAG", "DMFREE" };
constexpr size_t REQUEST_SIZE = 8;
constexpr size_t MAX_REQUESTS = 64;

COmnGame* s_pGame = nullptr;
LONG s_idMember = -1;
// The creatures outside the party; an arrangement's picks name them, the member, no one or an id
// of nothing.
constexpr int OTHER_CREATURES = 3;
LONG s_aidOthers[OTHER_CREATURES] = { -1, -1, -1 };
constexpr LONG ID_OF_NOTHING = 4000;
// At most so many party places are kept from one input.
constexpr INT MAX_PARTY_PLACES = 8;
const char* const PLACE_AREAS[] = { "", "ZZNOAREA", "AR0001" };
const STRREF JOURNAL_TEXTS[] = { 1, 2, 3, 4, 100, 0xFFFFFF, 0, 0xFFFFFFFF };
// The kinds of session packet an 'S' request picks from.
const BYTE SESSION_KINDS[][2] = { { 'j', 'E' }, { 'j', 'A' }, { 'j', 'd' }, { 'j', 'D' }, { 'j', 'r' }, { 'j', 'R' },
    { 'j', 'u' }, { 'j', 'U' }, { 'j', 'c' }, { 'j', 'C' }, { 'A', 'n' }, { 'A', 'a' }, { 'A', '1' }, { 'A', '2' },
    { 'b', 'c' }, { 'b', 'C' }, { 'b', 'n' }, { 'b', 'N' }, { 'k', 's' }, { 'k', 'r' }, { 'k', 'd' } };
constexpr DWORD ID_HOST = 10;
constexpr DWORD ID_ANA = 20;

CGameSprite* NewCreature()
{
    CGameSprite* pSprite = new CGameSprite();
    s_pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, -1);
    pSprite->GetAIType().m_race = 1;
    pSprite->GetAIType().m_class = 2;
    return pSprite;
}

CGameSprite* Member();

void StartDataSet()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return;
    }
    // The calendar tables, which the rest's and the journal's time texts read.
    s_pSet = new CFuzzRuleSet({ "MONTHS", "YEARS" }, {});
    static const char MONTHS[] = "2DA V1.0\n0\nDAYS NAME\n0 30 100\n";
    static const char YEARS[] = "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n";
    s_pSet->WriteTable("MONTHS", reinterpret_cast<const BYTE*>(MONTHS), sizeof(MONTHS) - 1);
    s_pSet->WriteTable("YEARS", reinterpret_cast<const BYTE*>(YEARS), sizeof(YEARS) - 1);
    const std::string sItems = s_pSet->Folder() + "/hd0/items";
    FuzzCheck(mkdir(sItems.c_str(), 0700) == 0);
    FuzzCheck(ItemPresets::WriteAll(sItems));
    FuzzCheck(g_pTessel->cDimm.AddDirectory(CString("hd0:\\items\\"), TRUE));
    s_pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = s_pGame;
    CGameSprite* pSprite = NewCreature();
    FuzzCheck(s_pGame->AddCharacterToParty(pSprite->m_id, -1));
    s_idMember = pSprite->m_id;
    for (LONG& id : s_aidOthers) {
        id = NewCreature()->m_id;
    }
}

// The party as every input starts it: the member alone, no overflow, no places, an empty journal,
// the clock at its start.
void ResetParty()
{
    LONG aSlots[COmnGame::MAX_CHARACTERS];
    for (LONG& id : aSlots) {
        id = CGameObjectArray::INVALID_INDEX;
    }
    aSlots[0] = s_idMember;
    FuzzCheck(s_pGame->ApplyPartyArrangement(aSlots, 0, nullptr));
    while (!s_pGame->m_lstPartyLocations.IsEmpty()) {
        delete static_cast<CGamePartyLocation*>(s_pGame->m_lstPartyLocations.RemoveHead());
    }
    s_pGame->m_cJournal.Clear();
    s_pGame->m_worldTime.m_gameTime = 0;
}

LONG PickCreature(BYTE n)
{
    switch (n % 6) {
    case 0:
        return CGameObjectArray::INVALID_INDEX;
    case 1:
        return s_idMember;
    case 5:
        return ID_OF_NOTHING;
    default:
        return s_aidOthers[n % 6 - 2];
    }
}

void ApplyArrangement(const uint8_t* p)
{
    LONG aSlots[COmnGame::MAX_CHARACTERS];
    for (INT i = 0; i < COmnGame::MAX_CHARACTERS; i++) {
        aSlots[i] = PickCreature(p[1 + i]);
    }
    const SHORT nOverflow = static_cast<SHORT>(p[7] & 3);
    LONG aOverflow[3];
    for (SHORT i = 0; i < nOverflow; i++) {
        aOverflow[i] = PickCreature(static_cast<BYTE>(p[7] >> (2 + 2 * i)));
    }
    s_pGame->ApplyPartyArrangement(aSlots, nOverflow, aOverflow);
}

void ApplyPartyPlace(const uint8_t* p)
{
    if (s_pGame->m_lstPartyLocations.GetCount() < MAX_PARTY_PLACES) {
        BYTE record[CGamePartyLocation::RECORD_SIZE] = {};
        const char* szArea = PLACE_AREAS[p[1] % (sizeof(PLACE_AREAS) / sizeof(PLACE_AREAS[0]))];
        memcpy(record, szArea, strlen(szArea));
        memcpy(record + 8, p + 3, 4);
        CGamePartyLocation* pPlace = new CGamePartyLocation();
        pPlace->Read(record);
        s_pGame->m_lstPartyLocations.AddTail(pPlace);
    }
    if ((p[7] & 1) != 0) {
        s_pGame->RestorePartyToLocations((p[7] & 2) != 0 ? Member() : nullptr, FALSE);
    }
}

void ApplyJournal(const uint8_t* p)
{
    CGameJournal& journal = s_pGame->m_cJournal;
    const STRREF strText = JOURNAL_TEXTS[p[2] % (sizeof(JOURNAL_TEXTS) / sizeof(JOURNAL_TEXTS[0]))];
    const INT nChapter = static_cast<INT>(static_cast<int8_t>(p[3]));
    const WORD type = p[4];
    const INT nIndex = static_cast<INT>(static_cast<int8_t>(p[5]));
    const CString sText = (p[6] & 0x80) != 0 ? CString() : CString("Ashen note");
    switch (p[1] % 5) {
    case 0:
        journal.AddEntryToChapter(strText, nChapter, static_cast<DWORD>(p[7]) * 300, type);
        break;
    case 1:
        journal.SetQuestDone(strText);
        break;
    case 2:
        journal.RemoveEntry(strText);
        break;
    case 3:
        journal.InsertUserEntry(sText, nIndex, nChapter, static_cast<DWORD>(p[7]) * 300, p[6], type, strText);
        break;
    default:
        journal.ChangeEntry(nIndex, sText, nChapter, p[6]);
        break;
    }
}

CSessionNetworkDouble& Net()
{
    static CSessionNetworkDouble* s_pNet = new CSessionNetworkDouble();
    return *s_pNet;
}

// One session packet from a peer, this machine the host (Ana in slot 1) or Ana's machine (the
// host in slot 0); the session is closed again afterwards. Returns the input bytes it used.
size_t ApplySessionPacket(const uint8_t* p, const uint8_t* pEnd)
{
    const BYTE* kind = SESSION_KINDS[p[1] % (sizeof(SESSION_KINDS) / sizeof(SESSION_KINDS[0]))];
    const BOOL bHost = (p[2] & 1) != 0;
    const INT nSlot = ((p[2] >> 1) & 7) >= 6 ? -1 : (p[2] >> 1) & 7;
    const size_t nBody = std::min<size_t>(p[3], static_cast<size_t>(pEnd - (p + REQUEST_SIZE)));
    CSessionNetworkDouble& net = Net();
    net = CSessionNetworkDouble();
    if (bHost) {
        net.Host(ID_HOST, "Host");
        net.SetPlayer(1, ID_ANA, "Ana");
    } else {
        net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
    }
    net.Install();
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = bHost;
    std::vector<BYTE> packet { 0xFF, kind[0], kind[1] };
    packet.insert(packet.end(), p + REQUEST_SIZE, p + REQUEST_SIZE + nBody);
    // A buffer of exactly the packet's bytes: a read past them is the address checker's.
    BYTE* pExact = new BYTE[packet.size()];
    memcpy(pExact, packet.data(), packet.size());
    g_pTavrelTessel->GetTavrelMessage()->DispatchMessage(nSlot, pExact, static_cast<DWORD>(packet.size()));
    delete[] pExact;
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    g_pTavrelTessel->GetTavrelMessage()->SetNetworkPort(nullptr);
    g_pTavrelTessel->GetTavrelMessage()->ClearAreaNoteMemo();
    return nBody;
}

void CheckParty()
{
    FuzzCheck(s_pGame->m_nCharacters >= 0 && s_pGame->m_nCharacters <= COmnGame::MAX_CHARACTERS);
    std::set<LONG> seen;
    for (INT i = 0; i < COmnGame::MAX_CHARACTERS; i++) {
        const LONG id = s_pGame->m_characterPortraits[i];
        if (id != CGameObjectArray::INVALID_INDEX) {
            FuzzCheck(seen.insert(id).second);
        }
    }
    for (INT i = 0; i < s_pGame->m_aPartyOverflow.GetSize(); i++) {
        FuzzCheck(seen.insert(static_cast<LONG>(reinterpret_cast<intptr_t>(s_pGame->m_aPartyOverflow.GetAt(i)))).second);
    }
}

void CheckJournal()
{
    std::set<STRREF> seen;
    for (CGameJournal::CEntryList* pChapter : s_pGame->m_cJournal.m_aChapters) {
        for (POSITION pos = pChapter->GetHeadPosition(); pos != nullptr;) {
            const CGameJournalEntry* pEntry = pChapter->GetNext(pos);
            if (pEntry->m_strText != 0xFFFFFFFF) {
                FuzzCheck(seen.insert(pEntry->m_strText).second);
            }
        }
    }
}

CGameSprite* Member()
{
    CGameObject* pObject = nullptr;
    FuzzCheck(s_pGame->m_cObjectArray.GetShare(s_idMember, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
        == CGameObjectArray::SUCCESS);
    s_pGame->m_cObjectArray.ReleaseShare(s_idMember, CGameObjectArray::THREAD_ASYNCH, 0);
    return static_cast<CGameSprite*>(pObject);
}

CItem* MakeItem(BYTE nIndex, BYTE nCount)
{
    if (nIndex >= sizeof(CURSOR_ITEMS) / sizeof(CURSOR_ITEMS[0])) {
        return nullptr;
    }
    CItem* pItem = new CItem(CResRef(CURSOR_ITEMS[nIndex]), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    const WORD nMax = pItem->GetMaxStackAmount();
    if (nMax > 1) {
        pItem->SetUsageCount(0, static_cast<WORD>(1 + nCount % nMax));
    }
    return pItem;
}

// The slots start the same for every input: arrows in a quiver slot and the backpack, a sword in
// a weapon slot, a ring, a gem in the backpack.
void FillSlots(CGameSprite& sprite)
{
    sprite.m_equipment.ClearAll(FALSE);
    sprite.m_equipment.m_items[11] = MakeItem(1, 19);
    sprite.m_equipment.m_items[20] = MakeItem(1, 38);
    sprite.m_equipment.m_items[35] = MakeItem(0, 0);
    sprite.m_equipment.m_items[7] = MakeItem(4, 0);
    sprite.m_equipment.m_items[21] = MakeItem(3, 0);
}

void CheckHoldings(CGameSprite& sprite, CItem* pCursor)
{
    std::set<CItem*> seen;
    auto check = [&](CItem* pItem) {
        if (pItem == nullptr) {
            return;
        }
        FuzzCheck(seen.insert(pItem).second);
        const WORD nMax = pItem->GetMaxStackAmount();
        if (nMax > 1) {
            FuzzCheck(pItem->GetUsageCount(0) <= nMax);
        }
    };
    for (CItem* pItem : sprite.m_equipment.m_items) {
        check(pItem);
    }
    check(pCursor);
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    // Take 5 arrows, put them back; drop the sword on the backpack; a count of 0; a bad slot.
    WriteFuzzSeed(sCorpus, "seed-items-split-merge",
        { 'P', 11, 0, 5, 0, 0xFF, 0, 0, 'P', 11, 0, 0xFF, 0xFF, 0xFF, 0, 0, 'g', 0xFF, 0x7F, 0xFF, 0xFF, 0, 0, 1 });
    WriteFuzzSeed(sCorpus, "seed-items-zero-count", { 'P', 11, 0, 0, 0, 0xFF, 0, 0, 'g', 20, 0, 0, 0, 1, 7, 1 });
    // A rest with a heal of 0 and a negative price; with a dream and a long heal.
    WriteFuzzSeed(sCorpus, "seed-rest", { 'R', 0xFF, 0, 0, 1, 0, 0xF6, 0xFF, 'R', 2, 8, 0, 0, 1, 20, 0 });
    // The others join, one to the overflow list; then a creature named twice; then an id of nothing.
    WriteFuzzSeed(sCorpus, "seed-arrangement", { 'A', 1, 2, 3, 0, 0, 0, 0x11, 'A', 1, 2, 2, 0, 0, 0, 0, 'A', 1, 5,
                                                   0, 0, 0, 0, 0 });
    // Two places, the second with a name of no area, then the party sent back, the member calling.
    WriteFuzzSeed(sCorpus, "seed-party-places", { 'L', 2, 0, 100, 0, 80, 0, 0, 'L', 1, 0, 0xFF, 0x7F, 0, 0x80, 3 });
    // Session packets as the families' senders write them: a journal addition to the host, a
    // written entry announced to a client, a typed note, a biography request for the sender's own
    // slot and one with a length past the end, an area-release query and answer.
    WriteFuzzSeed(sCorpus, "seed-session-journal",
        { 'S', 0, 3, 14, 0, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 30, 0, 0, 0, 1, 0, 'S', 7, 0, 28, 0, 0, 0, 0, 5, 0, 0,
            0, 'm', 'i', 'l', 'l', 's', 1, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0x40, 0x42, 0x0F, 0 });
    WriteFuzzSeed(sCorpus, "seed-session-notes-bios",
        { 'S', 10, 3, 27, 0, 0, 0, 0, 6, 'A', 'R', '0', '0', '0', '1', 10, 0, 20, 0, 4, 0, 0, 0, 'W', 'e', 'l', 'l',
            0, 0, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'S', 14, 3, 9, 0, 0, 0, 0, 4, 0, 0, 0, 'S', 'm', 'i', 't', 1, 'S', 15,
            0, 6, 0, 0, 0, 0, 40, 0, 0, 0, 'x', 0 });
    WriteFuzzSeed(sCorpus, "seed-session-release",
        { 'S', 18, 0, 7, 0, 0, 0, 0, 6, 'A', 'R', '0', '0', '0', '1', 'S', 19, 3, 8, 0, 0, 0, 0, 6, 'A', 'R', '0',
            '0', '0', '1', 'q', 'S', 20, 0, 8, 0, 0, 0, 0, 6, 'A', 'R', '0', '0', '0', '1', 1 });
    // An entry, the same strref again in chapter 200, quest done, a user entry, a change, a removal.
    WriteFuzzSeed(sCorpus, "seed-journal", { 'J', 0, 0, 1, 1, 0, 1, 4, 'J', 0, 0, 200, 1, 0, 1, 4, 'J', 1, 0, 0, 0,
                                               0, 0, 0, 'J', 3, 1, 2, 0, 0xFF, 1, 9, 'J', 4, 0, 1, 0, 0, 0x81, 0, 'J',
                                               2, 0, 0, 0, 0, 0, 0 });
    WriteFuzzSeed(sCorpus, "seed-items-bad-slots", { 'P', 39, 0, 1, 0, 4, 0, 0, 'g', 17, 0, 1, 0, 2, 0, 0, 'x', 0xFF,
                                                         0xFF, 1, 0, 3, 0, 0 });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartDataSet();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    StartDataSet();
    ResetParty();
    CGameSprite& sprite = *Member();
    FillSlots(sprite);
    CItem* pCursor = nullptr;
    size_t nRequests = 0;
    for (size_t n = 0; n + REQUEST_SIZE <= nSize && nRequests < MAX_REQUESTS; n += REQUEST_SIZE, nRequests++) {
        const uint8_t* p = pData + n;
        const BYTE nKind = p[0];
        if (nKind == 'S') {
            n += ApplySessionPacket(p, pData + nSize);
            CheckParty();
            CheckJournal();
            CheckHoldings(sprite, pCursor);
            continue;
        }
        if (nKind == 'R' || nKind == 'A' || nKind == 'L' || nKind == 'J') {
            if (nKind == 'R') {
                s_pGame->RestParty(p[1], static_cast<SHORT>(p[2] | (p[3] << 8)), p[4] & 1, p[5] & 1,
                    static_cast<SHORT>(p[6] | (p[7] << 8)));
            } else if (nKind == 'A') {
                ApplyArrangement(p);
            } else if (nKind == 'L') {
                ApplyPartyPlace(p);
            } else {
                ApplyJournal(p);
            }
            CheckParty();
            CheckJournal();
            CheckHoldings(sprite, pCursor);
            continue;
        }
        const SHORT nSlot = static_cast<SHORT>(p[1] | (p[2] << 8));
        const WORD wCount = static_cast<WORD>(p[3] | (p[4] << 8));
        if (pCursor == nullptr) {
            pCursor = MakeItem(p[5], p[6]);
        }
        STRREF strError = 0;
        if (nKind == 'P') {
            s_pGame->SwapItemPersonalInventory(0, nSlot, &pCursor, &strError, wCount, TRUE);
        } else if (nKind == 'g') {
            s_pGame->SwapItemBackpack(0, &pCursor, nSlot, &strError, wCount, TRUE, p[7] & 1);
        } else {
            s_pGame->CheckItemSlot(0, nSlot, &pCursor, &strError);
            s_pGame->CheckItemUsable(0, pCursor, &strError, TRUE);
        }
        CheckHoldings(sprite, pCursor);
    }
    delete pCursor;
    s_pGame->DestroyDisposableItems();
    return 0;
}
