// Fuzzes the world screen's key dispatch: key codes, modifiers, the game's input-mode word and a
// key map text from the input, through CScreenWorld::OnKeyDown over the console's test world (its
// party of four, the action bar in the state the input picks, a conversation's regime when the
// mode word names one).
//
// Input: byte 0 picks the bar's state (BAR_STATES), byte 1 the modifiers (bit 0 Ctrl, bit 1
// Shift, bit 2 the debug keys on, bit 3 the cheats on, bit 4 the interface hidden, bit 5 the game
// paused), bytes 2-5 the input-mode word (little-endian), bytes 6-7 the key count as given to
// OnKeyDown (signed, little-endian), then KEY_BYTES key codes (missing ones 0); the rest, when
// any, is the text of "Keymap.ini", loaded before the keys.
//
// Checked on every input: no crash and no sanitizer report, whatever the count (up to 32767 or
// negative); the bar ends in a state of its table; the selection holds only party members. Screen switches and quick loads are recorded, not made, so the world stays.
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "FuzzSeeds.h"
#include "LuaTestWorld.h"
#include "win32/TestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

constexpr size_t HEADER_BYTES = 8;
constexpr size_t KEY_BYTES = CScreenWorld::NUM_VIRTUAL_KEYS + 7;
// The states the bar's table holds (0 and the class bars, the group bar, another class's bar and
// the choice states).
constexpr INT BAR_STATES[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 109, 112,
    101, 102, 103, 104, 105, 106, 107, 111, 113, 114 };

LuaTestWorld* g_pWorld = nullptr;
int g_nSwitches = 0;
int g_nQuickLoads = 0;

void Check(bool bOk, const char* szWhat)
{
    if (!bOk) {
        fprintf(stderr, "fuzz_WorldKeys: check failed: %s\n", szWhat);
        abort();
    }
}

// A failed check of the test world's builders ends the run.
class CAbortOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed()) {
            fprintf(stderr, "fuzz_WorldKeys: the test world failed at %s:%d: %s\n",
                result.file_name() != nullptr ? result.file_name() : "?", result.line_number(), result.message());
            abort();
        }
    }
};

BOOL IsBarState(INT nState)
{
    for (INT n : BAR_STATES) {
        if (n == nState) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL IsPartyMember(LONG id)
{
    for (SHORT n = 0; n < 6; n++) {
        if (g_pWorld->Game().GetCharacterId(n) == id) {
            return TRUE;
        }
    }
    return FALSE;
}

// The world as every input finds it: the first two members selected, the bar in state 0, the
// interface shown, the game running in normal mode, the default (empty) key map, no modifier.
void RestoreWorld()
{
    COmnGame& game = g_pWorld->Game();
    CScreenWorld& world = g_pWorld->World();
    world.SetCtrlKey(FALSE);
    world.SetShiftKey(FALSE);
    if (world.GetTopPopupId() != -1) {
        world.DismissPopup();
    }
    world.m_cUIManager.m_bHidden = FALSE;
    world.m_bPaused = 0;
    world.m_nPauseNoticeDelay = 0;
    world.m_bDebugMode = FALSE;
    game.m_cOptions.m_bDebugMode = 0;
    game.m_cOptions.m_bCheatsEnabled = 0;
    game.GetGameSave().m_mode = CGameSave::INPUT_MODE_NORMAL;
    game.m_cButtonArray.m_nSelectedType = COmnButtonArray::TYPE_NONE;
    game.m_cButtonArray.SetState(0);
    memset(game.m_pKeymap, 0, sizeof(game.m_pKeymap));
    memset(game.m_pKeymapFlags, 0, sizeof(game.m_pKeymapFlags));
    memset(world.m_pVirtualKeysFlags, 0, sizeof(world.m_pVirtualKeysFlags));
    g_pTavrelTessel->m_pActiveEngine = &world;
}

std::vector<BYTE> Input(BYTE nState, BYTE nModifiers, DWORD nMode, SHORT nCount, const std::vector<BYTE>& aKeys,
    const std::string& sKeymap)
{
    std::vector<BYTE> a = { nState, nModifiers };
    for (int n = 0; n < 4; n++) {
        a.push_back(static_cast<BYTE>(nMode >> (8 * n)));
    }
    a.push_back(static_cast<BYTE>(nCount & 0xFF));
    a.push_back(static_cast<BYTE>((nCount >> 8) & 0xFF));
    std::vector<BYTE> aAll(KEY_BYTES, 0);
    for (size_t n = 0; n < aKeys.size() && n < KEY_BYTES; n++) {
        aAll[n] = aKeys[n];
    }
    a.insert(a.end(), aAll.begin(), aAll.end());
    a.insert(a.end(), sKeymap.begin(), sKeymap.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::string sKeymap = "[Keymap Actions]\nDialog=D\nGroup Attack=CTRL-A\n[Keymap Miscellaneous]\n"
                                "Quick Save=Q\nHide Interface=H\nHard Pause=P\n[Keymap Quick Slots]\nWeapon Slot 1=W\n";
    WriteFuzzSeed(sCorpus, "seed-party-keys", Input(2, 0, 0, 4, { '1', '3', VK_TAB, VK_ESCAPE }, ""));
    WriteFuzzSeed(sCorpus, "seed-keymap", Input(20, 0, 0, 5, { 'd', 'a', 'h', 'h', 'w' }, sKeymap));
    WriteFuzzSeed(sCorpus, "seed-ctrl-debug", Input(109, 0x05, 0, 3, { 'a', VK_SPACE, ']' }, sKeymap));
    WriteFuzzSeed(sCorpus, "seed-dialog-regime", Input(30, 0, 1282, 4, { '1', VK_RETURN, VK_TAB, '2' }, ""));
    WriteFuzzSeed(sCorpus, "seed-long-count", Input(1, 0x02, 0, 32767, std::vector<BYTE>(KEY_BYTES, VK_F3), ""));
    WriteFuzzSeed(sCorpus, "seed-hidden-paused", Input(25, 0x30, 0, 3, { VK_PRIOR, VK_F1, VK_ESCAPE }, sKeymap));
}

void RunInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < HEADER_BYTES) {
        return;
    }
    COmnGame& game = g_pWorld->Game();
    CScreenWorld& world = g_pWorld->World();
    if (nSize > HEADER_BYTES + KEY_BYTES) {
        // The key map of the input, read as the game reads its file.
        std::ofstream file(g_pWorld->Folder() + "/Keymap.ini", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(pData + HEADER_BYTES + KEY_BYTES),
            static_cast<std::streamsize>(nSize - HEADER_BYTES - KEY_BYTES));
        file.close();
        game.LoadKeymap();
    }
    const BYTE nModifiers = pData[1];
    world.m_bDebugMode = (nModifiers & 4) != 0 ? TRUE : FALSE;
    game.m_cOptions.m_bDebugMode = (nModifiers & 4) != 0 ? 1 : 0;
    game.m_cOptions.m_bCheatsEnabled = (nModifiers & 8) != 0 ? 1 : 0;
    world.m_cUIManager.m_bHidden = (nModifiers & 16) != 0 ? TRUE : FALSE;
    world.m_bPaused = (nModifiers & 32) != 0 ? 1 : 0;
    game.m_cButtonArray.SetState(BAR_STATES[pData[0] % (sizeof(BAR_STATES) / sizeof(BAR_STATES[0]))]);
    game.GetGameSave().m_mode = static_cast<DWORD>(pData[2]) | static_cast<DWORD>(pData[3]) << 8
        | static_cast<DWORD>(pData[4]) << 16 | static_cast<DWORD>(pData[5]) << 24;
    const SHORT nCount = static_cast<SHORT>(static_cast<WORD>(pData[6]) | static_cast<WORD>(pData[7]) << 8);
    // The key table from the input; a count above its 93 entries reads no further.
    for (size_t n = 0; n < static_cast<size_t>(CScreenWorld::NUM_VIRTUAL_KEYS); n++) {
        const size_t nAt = HEADER_BYTES + n;
        world.m_pVirtualKeysFlags[n] = nAt < nSize ? pData[nAt] : 0;
    }
    world.SetCtrlKey((nModifiers & 1) != 0 ? TRUE : FALSE);
    world.SetShiftKey((nModifiers & 2) != 0 ? TRUE : FALSE);
    world.OnKeyDown(nCount);

    Check(IsBarState(game.m_cButtonArray.m_nState), "the bar ends in a state of its table");
    LONG* pGroup = game.m_group.GetGroupList();
    for (INT n = 0; pGroup != nullptr && n < game.m_group.GetCount(); n++) {
        Check(IsPartyMember(pGroup[n]), "the selection holds only party members");
    }
    delete[] pGroup;
    RestoreWorld();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CAbortOnFailure);
    PlHookSleep(TRUE);
    g_pWorld = new LuaTestWorld();
    g_pWorld->Build();
    // Every screen switch and quick load is only counted: the world screen stays the active one.
    CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE) { g_nSwitches++; };
    CScreenWorld::s_pfnQuickLoadHook = [](const CString&) { g_nQuickLoads++; };
    RestoreWorld();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    RunInput(pData, nSize);
    return 0;
}
