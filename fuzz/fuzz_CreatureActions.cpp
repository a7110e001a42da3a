// Fuzzes the action handlers of creatures and of the other scripted objects: one action record
// from the input runs through a creature's dispatch, then through a door's and a travel region's
// base dispatch, each for up to 200 passes.
//
// Input layout (little-endian; missing bytes read as 0):
//   0      the action: an index into ACTION_IDS (modulo its length)
//   1      bits 0-1 the creature that acts (party member 0 or 1, the outsider, member 0 again);
//          bit 2 an open session, bit 3 this machine hosts it; bit 4 "Logging On"
//   2, 3   the target and the second object (see Pick: none, the members, the outsider, the door,
//          the container, the region, an id that names nothing)
//   4-15   the three numbers (the third also seeds rand() for the input)
//   16-23  the point (x, y)
//   24     passes for each object (1 to 200)
//   25...  the first string, a zero byte, the second string (each cut to 32 characters)
// Each input gets a fresh fixture (the outcome of one action never changes the next input's
// world): the creature test bed's area with a party of two, a creature outside it, a locked door
// of lock difficulty 100, a trapped container and a travel region to a second area (TravelBed's,
// entrance "Gate"; the door and the region trapped as well, the members carrying an item and
// thieving skills), the rule tables "Entries" (a good cell and the bad "640", empty and "x.y"
// cells) and "Wish" (a column of two numbers among others).
//
// Checked on every input: no crash, no hang (every pass is bounded), no sanitizer report, no
// assertion; the game's party count stays within its six places.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the stored point
// (3, 5), the wish columns, the bad "Entries" cells of action 351, slot 40 of actions 34 and 92,
// facing 20, the door, lock, trap and region actions, the moves to the second area, the wait for
// every player as a host, the joins and leaves of the party, and hiding, picking pockets and
// locks, disarming traps, opening containers and toggling doors, leaving on foot, walking by a far
// offset, a long escape limit, taking a container's item, slot 40 of action 258, berserking, and
// dropping and handing over items.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAreaFileTrigger.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "FuzzBedObjects.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "ItemPresets.h"
#include "TravelBed.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD ANIMATION = 0x7F01;
constexpr INT ACTIONS_MAX_PASSES = 200;
constexpr size_t ACTIONS_HEADER_SIZE = 25;
constexpr size_t ACTIONS_MAX_INPUT = 4096;
constexpr size_t ACTIONS_STRING_LIMIT = 32;

// The creature actions and the shared actions of scripted objects that the handlers serve.
const SHORT ACTION_IDS[] = { 8, 10, 17, 19, 21, 23, 27, 28, 29, 34, 47, 48, 84, 85, 87, 88, 89, 91, 92, 93,
    94, 96, 97, 110, 130, 137, 138, 139, 143, 144, 165, 168, 172, 177, 183, 184, 189, 195, 196, 197, 198,
    200, 201, 206, 229, 234, 242, 243, 244, 245, 253, 255, 265, 266, 267, 291, 293, 294, 302, 303, 304, 305,
    334, 348, 349, 350, 351,
    // Modal states and hiding, picking pockets, containers, doors and locks.
    13, 18, 25, 33, 112, 142, 145, 148, 296,
    // Leaving on foot, queue rewriting and the empty actions, spells, stores and container items.
    11, 14, 20, 24, 107, 108, 124, 147, 150, 176, 257, 276, 277,
    // Weapons, dropping and handing over items.
    15, 119, 174, 224, 258 };
constexpr size_t ACTION_COUNT = sizeof(ACTION_IDS) / sizeof(ACTION_IDS[0]);

// Object choices of bytes 2 and 3.
enum EPick : BYTE {
    PICK_NONE,
    PICK_MEMBER0,
    PICK_MEMBER1,
    PICK_OUTSIDER,
    PICK_DOOR,
    PICK_CONTAINER,
    PICK_REGION,
    PICK_MISSING,
    PICK_COUNT
};

const char* const ENTRIES_TABLE = "2DA V1.0\n*\n        ENTRY1   SHORT  EMPTY  WORDS\n"
                                  "ZZTRVB  200.150  640    *      x.y\n";
const char* const WISH_TABLE = "2DA V1.0\n*\n    C1 C2 C3\nR0  4  9  *\nR1  17 31 *\nR2  23 9  *\n"
                               "R3  8  31 *\nR4  41 9  *\nR5  0  31 *\n";

struct SFixture {
    CreatureTestBed* pBed = nullptr;
    CGameSprite* pMember[2] = { nullptr, nullptr };
    CGameSprite* pOutsider = nullptr;
    CGameDoor* pDoor = nullptr;
    CGameContainer* pContainer = nullptr;
    CGameTrigger* pRegion = nullptr;
};

void Name(CGameArea& area, CGameObject* pObject, const char* szName)
{
    pObject->GetAIType().SetName(szName);
    CVariable record;
    std::strncpy(record.m_name, szName, sizeof(record.m_name));
    record.m_nValue = pObject->GetId();
    area.m_namedObjects.AddKey(record);
}

// A fresh fixture for one input (the last one is deleted first).
SFixture& Build()
{
    static SFixture s_fixture;
    delete s_fixture.pBed;
    s_fixture = SFixture();
    SFixture& f = s_fixture;
    f.pBed = new CreatureTestBed();
    CreatureTestBed& bed = *f.pBed;
    // The travel region to the second area's entrance "Gate" (an exit: on the back list).
    ARE_RAW& region = bed.World().Session().Area().Record().AddRegion();
    std::memcpy(region.aRecord.data() + 0x38, TravelBed::AREA_B, std::strlen(TravelBed::AREA_B));
    std::memcpy(region.aRecord.data() + 0x40, "Gate", 4);
    region.aRecord[0x20] = 2;
    TravelBed::AddArea(bed.Set());
    ItemPresets::RecordAll(bed.Set());
    bed.Build();
    bed.SetClock(FALSE);
    CGameArea& area = bed.Area();
    area.UpdateVertLists();
    COmnGame& game = bed.Game();
    for (POSITION pos = area.m_lVertSortBack.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(area.m_lVertSortBack.GetNext(pos)));
        CGameObject* pObject = nullptr;
        if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            == CGameObjectArray::SUCCESS) {
            if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
                f.pRegion = static_cast<CGameTrigger*>(pObject);
            }
            game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    }
    Check(f.pRegion != nullptr);
    f.pRegion->m_triggerType = CGameTrigger::TRAVEL;
    f.pRegion->m_destArea = CResRef(TravelBed::AREA_B);
    Name(area, f.pRegion, "ZZFEXIT");

    f.pMember[0] = bed.AddPartyMember(CreatureTestBed::Creature(ANIMATION), CPoint(100, 90));
    f.pMember[1] = bed.AddPartyMember(CreatureTestBed::Creature(ANIMATION), CPoint(140, 90));
    CCreWriter::SCreature outsider = CreatureTestBed::Creature(ANIMATION);
    outsider.nEnemyAlly = 128;
    f.pOutsider = bed.AddCreature(outsider, CPoint(300, 200));
    Check(f.pMember[0] != nullptr && f.pMember[1] != nullptr && f.pOutsider != nullptr);
    Name(area, f.pMember[0], "ZZFMEM0");
    Name(area, f.pMember[1], "ZZFMEM1");
    Name(area, f.pOutsider, "ZZFOUT");

    CAreaFileDoor door {};
    std::memcpy(door.m_scriptName, "ZZFDOOR", 7);
    door.m_closedLeft = 200;
    door.m_closedTop = 120;
    door.m_closedRight = 240;
    door.m_closedBottom = 160;
    door.m_lockDifficulty = 100;
    door.m_dwFlags = CGameDoor::FLAG_LOCKED;
    f.pDoor = CGameDoor::CreateDoor(&area, &door, nullptr, 0);
    Check(f.pDoor != nullptr);
    Name(area, f.pDoor, "ZZFDOOR");

    f.pContainer = CGameContainer::CreatePile(&area, CRect(400, 300, 417, 313));
    Check(f.pContainer != nullptr);
    f.pContainer->m_trapped = 1;
    f.pContainer->m_dwFlags = CGameContainer::FLAG_LOCKED;
    Name(area, f.pContainer, "ZZFCHEST");

    // Thieving: the door and the region are trapped too (removal 60 and the never-removed 100),
    // the container's lock is 40; the first member is a skilled thief, the others carry an
    // item in the inventory and a wielded one; every creature is selected.
    f.pDoor->m_trapped = 1;
    f.pDoor->m_trapRemovalDifficulty = 60;
    f.pRegion->m_trapped = 1;
    f.pRegion->m_trapRemovalDifficulty = 100;
    f.pContainer->m_lockDifficulty = 40;
    const std::string sItem = ItemPresets::Names().front();
    for (CGameSprite* p : { f.pMember[0], f.pMember[1], f.pOutsider }) {
        CDerivedStats* pStats = p->GetActiveStats();
        const SHORT nSkill = p == f.pMember[0] ? 90 : 10;
        pStats->m_nPickPocket = nSkill;
        pStats->m_nLockPicking = nSkill;
        pStats->m_nTraps = nSkill;
        pStats->m_nMoveSilently = nSkill;
        pStats->m_nHideInShadows = nSkill;
        p->m_equipment.m_items[20] = new CItem(CResRef(sItem.c_str()), 1, 0, 0, 0, 0);
        p->m_bSelected = TRUE;
    }

    CRuleTables& rules = game.GetRuleTables();
    rules.m_tEntries.Parse(ENTRIES_TABLE, static_cast<int>(std::strlen(ENTRIES_TABLE)), FALSE);
    rules.m_tWish.Parse(WISH_TABLE, static_cast<int>(std::strlen(WISH_TABLE)), FALSE);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    return f;
}

CGameObject* Pick(SFixture& f, BYTE nPick)
{
    switch (nPick % PICK_COUNT) {
    case PICK_MEMBER0:
        return f.pMember[0];
    case PICK_MEMBER1:
        return f.pMember[1];
    case PICK_OUTSIDER:
        return f.pOutsider;
    case PICK_DOOR:
        return f.pDoor;
    case PICK_CONTAINER:
        return f.pContainer;
    case PICK_REGION:
        return f.pRegion;
    default:
        return nullptr;
    }
}

CAIObjectType Specifier(SFixture& f, BYTE nPick)
{
    CGameObject* pObject = Pick(f, nPick);
    CAIObjectType type;
    if (pObject != nullptr) {
        type = pObject->GetAIType();
        type.m_instanceId = pObject->GetId();
    } else if (nPick % PICK_COUNT == PICK_MISSING) {
        type.m_instanceId = 0x7FFF0000;
    }
    return type;
}

LONG ReadLong(const std::vector<BYTE>& a, size_t n) { return static_cast<LONG>(ReadUint32LE(a.data() + n)); }

// Whether the object has nothing left to do.
BOOL Idle(CGameAIBase& object)
{
    return object.m_curAction.m_actionID == CAIACTION_NO_ACTION && object.GetQueuedActionCount() == 0;
}

// Up to nPasses steps of the object's actions, the queued messages run after each.
void RunPasses(CGameAIBase& object, INT nPasses)
{
    auto& handler = g_pTavrelTessel->m_cMessageHandler;
    for (INT n = 0; n < nPasses && !Idle(object); n++) {
        if (object.GetObjectType() == CGameObject::TYPE_SPRITE) {
            static_cast<CGameSprite&>(object).RunCurrentAction(FALSE);
        } else {
            object.ProcessAction();
        }
        handler.AsynchronousUpdate();
    }
}

// ---- seeds ----

struct SSeed {
    SHORT nId;
    BYTE nFlags;
    BYTE nTarget;
    BYTE nTarget2;
    LONG n1;
    LONG n2;
    LONG n3;
    LONG x;
    LONG y;
    BYTE nPasses;
    std::string s1;
    std::string s2;
};

std::vector<BYTE> SeedBytes(const SSeed& s)
{
    const SHORT* pEnd = ACTION_IDS + ACTION_COUNT;
    const SHORT* pAt = std::find(ACTION_IDS, pEnd, s.nId);
    Check(pAt != pEnd);
    std::vector<BYTE> a(ACTIONS_HEADER_SIZE, 0);
    a[0] = static_cast<BYTE>(pAt - ACTION_IDS);
    a[1] = s.nFlags;
    a[2] = s.nTarget;
    a[3] = s.nTarget2;
    const LONG aValues[5] = { s.n1, s.n2, s.n3, s.x, s.y };
    for (int n = 0; n < 5; n++) {
        WriteUint32LE(a.data() + 4 + 4 * n, static_cast<DWORD>(aValues[n]));
    }
    a[24] = s.nPasses;
    a.insert(a.end(), s.s1.begin(), s.s1.end());
    a.push_back(0);
    a.insert(a.end(), s.s2.begin(), s.s2.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    constexpr BYTE SESSION_HOST = 0x0C;
    constexpr BYTE OUTSIDER = 0x02;
    const std::vector<std::pair<const char*, SSeed>> aSeeds = {
        { "seed-244-point", { 244, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 3, 5, 1, "GLOBAL", "ZZPOINT" } },
        { "seed-245-door", { 245, 0, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 1, "MYAREA", "ZZWHERE" } },
        { "seed-255-missing", { 255, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 1, "ZZDST", "ZZNONE" } },
        { "seed-303-long-area", { 303, 0, PICK_NONE, PICK_NONE, 2, 0, 0, 640, 480, 1,
                                    "ZZAREANAMEOFFORTYCHARACTERSXXXXXXXXXXXXX", "" } },
        { "seed-348-five", { 348, 0, PICK_NONE, PICK_NONE, 1, 0, 0, 0, 0, 1, "", "" } },
        { "seed-348-two-numbers", { 348, 0, PICK_NONE, PICK_NONE, 2, 0, 0, 0, 0, 1, "", "" } },
        { "seed-348-empty-column", { 348, 0, PICK_NONE, PICK_NONE, 3, 0, 0, 0, 0, 1, "", "" } },
        { "seed-349-outsider", { 349, 0, PICK_OUTSIDER, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-351-good", { 351, 0, PICK_NONE, PICK_NONE, 8, 0, 0, 0, 0, 1, "ZZTRVB", "ENTRY1" } },
        { "seed-351-one-number", { 351, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 1, "ZZTRVB", "SHORT" } },
        { "seed-351-empty", { 351, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 1, "ZZTRVB", "EMPTY" } },
        { "seed-351-words", { 351, SESSION_HOST, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 1, "ZZTRVB", "WORDS" } },
        { "seed-189-host", { 189, SESSION_HOST, PICK_NONE, PICK_NONE, 4, 0, 0, 200, 150, 1, "ZZTRVB", "" } },
        { "seed-183-host-waits", { 183, SESSION_HOST, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 200, "", "" } },
        { "seed-143-door", { 143, 0, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 20, "", "" } },
        { "seed-196-door", { 196, 0x10, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-195-container", { 195, 0, PICK_CONTAINER, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-28-container", { 28, OUTSIDER, PICK_CONTAINER, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-201-door", { 201, 0, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-177-region", { 177, 0, PICK_REGION, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-253-container", { 253, 0, PICK_CONTAINER, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-302-door", { 302, 0, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 1, "ZZFEXIT", "" } },
        { "seed-197-move", { 197, 0, PICK_OUTSIDER, PICK_NONE, 0, 0, 0, 200, 150, 1, "zztrvb", "" } },
        { "seed-234-offscreen", { 234, 0, PICK_OUTSIDER, PICK_MEMBER0, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-291-missing", { 291, 0, PICK_OUTSIDER, PICK_MISSING, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-34-slot-40", { 34, 0, PICK_MEMBER1, PICK_NONE, 40, 0, 0, 0, 0, 10, "", "" } },
        { "seed-92-slot-40", { 92, 0, PICK_NONE, PICK_NONE, 40, 0, 0, 0, 0, 1, "", "" } },
        { "seed-84-facing-20", { 84, 0, PICK_NONE, PICK_NONE, 20, 0, 0, 0, 0, 40, "", "" } },
        { "seed-350-facing-20", { 350, 0, PICK_NONE, PICK_NONE, 20, 0, 0, 0, 0, 50, "ZZTRVB", "WORDS" } },
        { "seed-110-travel", { 110, 0, PICK_NONE, PICK_NONE, 4, 0, 0, 200, 150, 50, "ZZTRVB", "" } },
        { "seed-19-join", { 19, OUTSIDER, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 20, "", "" } },
        { "seed-21-leave", { 21, 1, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 20, "", "" } },
        { "seed-29-flee", { 29, OUTSIDER, PICK_MEMBER0, PICK_NONE, 30, 0, 0, 0, 0, 60, "", "" } },
        { "seed-87-protect", { 87, OUTSIDER, PICK_MEMBER0, PICK_NONE, 0, 0, 0, 0, 0, 60, "", "" } },
        { "seed-27-guard", { 27, OUTSIDER, PICK_NONE, PICK_NONE, 48, 0, 0, 300, 200, 60, "", "" } },
        { "seed-17-signal", { 17, 0, PICK_MEMBER1, PICK_NONE, 1, 0, 0, 0, 0, 10, "", "" } },
        { "seed-93-exit", { 93, 0, PICK_REGION, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-139-talk", { 139, 0, PICK_OUTSIDER, PICK_NONE, 0, 0, 0, 0, 0, 40, "", "" } },
        { "seed-96-rest", { 96, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 20, "", "" } },
        { "seed-18-hide", { 18, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-13-search", { 13, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 1, "", "" } },
        { "seed-25-pocket", { 25, 0, PICK_OUTSIDER, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-25-pocket-member", { 25, OUTSIDER, PICK_MEMBER1, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-28-door", { 28, 0, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-107-far", { 107, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 1000000000, 1000000000, 20, "", "" } },
        { "seed-108-leave", { 108, OUTSIDER, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 200, "", "" } },
        { "seed-176-limit", { 176, OUTSIDER, PICK_NONE, PICK_NONE, 200000000, 0, 0, 0, 0, 50, "", "" } },
        { "seed-277-region", { 277, 1, PICK_REGION, PICK_NONE, 0, 0, 0, 0, 0, 100, "ZZTRVB", "Gate" } },
        { "seed-257-container", { 257, 0, PICK_CONTAINER, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-258-slot-40", { 258, 0, PICK_NONE, PICK_NONE, 40, 0, 0, 0, 0, 1, "", "" } },
        { "seed-124-berserk", { 124, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 30, "", "" } },
        { "seed-15-drop", { 15, 0, PICK_NONE, PICK_NONE, 0, 0, 0, 0, 0, 10, "", "" } },
        { "seed-224-give", { 224, 0, PICK_MEMBER1, PICK_NONE, 0, 0, 0, 0, 0, 30, "", "" } },
        { "seed-28-region", { 28, 0, PICK_REGION, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-145-door", { 145, 0, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-145-container", { 145, 0, PICK_CONTAINER, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-148-container", { 148, SESSION_HOST, PICK_CONTAINER, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-148-door-session", { 148, 0x04, PICK_DOOR, PICK_NONE, 0, 0, 0, 0, 0, 100, "", "" } },
        { "seed-112-container", { 112, 0, PICK_NONE, PICK_NONE, 0x7FFF0000, 0, 0, 0, 0, 3, "", "" } },
        { "seed-142-door-session", { 142, 0x04, PICK_NONE, PICK_NONE, -1, 0, 0, 0, 0, 3, "", "" } },
    };
    for (const auto& seed : aSeeds) {
        WriteFuzzSeed(sCorpus, seed.first, SeedBytes(seed.second));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The seeds first: the test bed makes its game folder the working directory.
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFuzzAbortOnFailure);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < 1 || nInput > ACTIONS_MAX_INPUT) {
        return 0;
    }
    std::vector<BYTE> a(pInput, pInput + nInput);
    if (a.size() < ACTIONS_HEADER_SIZE) {
        a.resize(ACTIONS_HEADER_SIZE, 0);
    }
    SFixture& f = Build();
    COmnGame& game = f.pBed->Game();

    // The action record.
    CAIAction action(ACTION_IDS[a[0] % ACTION_COUNT]);
    action.m_target = Specifier(f, a[2]);
    action.m_target2 = Specifier(f, a[3]);
    action.m_specificID = ReadLong(a, 4);
    action.m_specificID2 = ReadLong(a, 8);
    action.m_specificID3 = ReadLong(a, 12);
    action.m_dest = CPoint(ReadLong(a, 16), ReadLong(a, 20));
    const INT nPasses = 1 + a[24] % ACTIONS_MAX_PASSES;
    const std::string sRest(a.begin() + ACTIONS_HEADER_SIZE, a.end());
    const size_t nZero = sRest.find('\0');
    const std::string s1 = sRest.substr(0, std::min(nZero, ACTIONS_STRING_LIMIT));
    const std::string s2 = nZero == std::string::npos ? std::string() : sRest.substr(nZero + 1, ACTIONS_STRING_LIMIT);
    action.m_string1 = CString(s1.data(), static_cast<int>(s1.size()));
    action.m_string2 = CString(s2.data(), static_cast<int>(s2.size()));

    // The thieving rolls draw from the third number's seed.
    srand(static_cast<unsigned>(action.m_specificID3));
    const BYTE nFlags = a[1];
    g_pTessel->cNetwork.m_bSessionOpen = (nFlags & 0x04) != 0;
    g_pTessel->cNetwork.m_bSessionHosting = (nFlags & 0x08) != 0;
    const BOOL bLogging = g_bLoggingOn;
    g_bLoggingOn = (nFlags & 0x10) != 0;

    CGameSprite* aCreatures[4] = { f.pMember[0], f.pMember[1], f.pOutsider, f.pMember[0] };
    CGameAIBase* aActors[3] = { aCreatures[nFlags & 3], f.pDoor, f.pRegion };
    for (CGameAIBase* pActor : aActors) {
        pActor->ClearActions(FALSE);
        pActor->SetCurrAction(action);
        RunPasses(*pActor, nPasses);
    }
    Check(game.m_nCharacters >= 0 && game.m_nCharacters <= 6);

    g_bLoggingOn = bLogging;
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    return 0;
}
