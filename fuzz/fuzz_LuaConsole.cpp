// Fuzzes the debugging console: any bytes as a console line or as a script file, run in the
// console's interpreter over the console's test world.
//
// The first input byte picks the path:
//   0  the rest is a console line, entered through the real console line's Enter (the echo in the
//      message window, then the interpreter);
//   1  the rest is the file "f.lua" in the world's folder, which the console line dofile("f.lua")
//      runs (the loader the start and end scripts use);
//   anything else: the input is ignored.
// Each input gets a fresh interpreter, opened and sealed as the program opens it, with the error
// method and GetTavrelTessel installed as at start-up; a budget of 200,000 VM instructions, an
// allocator capped at 64 MiB and at most 100 bound calls keep every input cheap (a loop of cheats
// stops at the call limit). Sleeps are hooked, the program log is on.
//
// Checked after every input: no crash, no sanitizer report, no leak, and the interpreter's stack
// top is 0. The world is given back after every input (see RestoreWorld). LLVMFuzzerInitialize
// also runs a 1 MB line (in the interpreter, without the echo: see RunLargeInputs) and a 1 MB
// script once, as a corpus-less check; the seeds stay small.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CEngine.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameOptions.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessage.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenChapter.h"
#include "CScreenMultiPlayer.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIControlEditConsole.h"
#include "CUIPanel.h"
#include "CVariableHash.h"
#include "LuaConsole.h"
#include "LuaTestWorld.h"
#include "TsLog.h"
#include "UIControlInfo.h"
#include "lua/CPlLua.h"
#include "lua/PlToLua.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"

extern "C" {
#include <lua.h>
}

namespace {

constexpr unsigned long INSTRUCTION_BUDGET = 200000;
constexpr size_t MEMORY_LIMIT = static_cast<size_t>(64) * 1024 * 1024;
constexpr unsigned long CALL_LIMIT = 100;
constexpr size_t ONE_MEGABYTE = static_cast<size_t>(1024) * 1024;

// The console line's chat prefix (talk-table entry 13711): a line starting with it is chat.
const char CHAT_PREFIX[] = "/";
const char SCRIPT_NAME[] = "f.lua";
const char SCRIPT_LINE[] = "dofile(\"f.lua\")";

// Any failed check of the test world's builders ends the run: a world that did not build would
// make every later input meaningless.
class CAbortOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed()) {
            fprintf(stderr, "fuzz_LuaConsole: the test world failed at %s:%d: %s\n",
                result.file_name() != nullptr ? result.file_name() : "?", result.line_number(),
                result.message());
            abort();
        }
    }
};

void Check(bool bOk, const char* szWhat)
{
    if (!bOk) {
        fprintf(stderr, "fuzz_LuaConsole: check failed: %s\n", szWhat);
        abort();
    }
}

// A variable table's records, each as its 84 file bytes (compared) and as the record (put back).
struct SVariables {
    std::vector<CVariable> aRecords;
    std::vector<BYTE> aBytes;
};

SVariables ReadVariables(CVariableHash& table)
{
    SVariables vars;
    CVariable* pData = nullptr;
    WORD nCount = 0;
    table.Marshal(&pData, &nCount);
    if (nCount != 0) {
        vars.aRecords.assign(pData, pData + nCount);
        delete[] pData;
    }
    vars.aBytes.resize(vars.aRecords.size() * CVariable::RECORD_SIZE);
    for (size_t n = 0; n < vars.aRecords.size(); n++) {
        vars.aRecords[n].Write(vars.aBytes.data() + n * CVariable::RECORD_SIZE);
    }
    return vars;
}

// The table made equal to the records again, when it differs.
void RestoreVariables(CVariableHash& table, const SVariables& saved)
{
    if (ReadVariables(table).aBytes == saved.aBytes) {
        return;
    }
    table.ClearAll();
    for (CVariable var : saved.aRecords) {
        table.AddKey(var);
    }
}

// The object table's used entries: (index, object).
std::vector<std::pair<SHORT, CGameObject*>> ReadObjects(COmnGame& game)
{
    std::vector<std::pair<SHORT, CGameObject*>> aObjects;
    CGameObjectArray& objects = game.m_cObjectArray;
    for (SHORT n = 0; n <= objects.m_nArrayLast.load() && n < objects.m_nArraySize; n++) {
        CGameObject* pObject = objects.m_pArray[n].m_pObject.load();
        if (pObject != nullptr) {
            aObjects.emplace_back(n, pObject);
        }
    }
    return aObjects;
}

// What an input may change, as the world was built.
struct SBaseline {
    DWORD nGold = 0;
    CGameOptions options;
    DWORD nGameTime = 0;
    DWORD nRealTime = 0;
    BYTE nStrrefOn = 0;
    BYTE nLoggingOn = 0;
    BOOL bWorldDebugMode = FALSE;
    LONG nWaterAlpha = 0;
    LONG nDisableBrightest = 0;
    LONG nLimitTransparency = 0;
    LONG nTraceMessages = 0;
    CEngine* pActiveEngine = nullptr;
    SVariables globals;
    SVariables areaVariables;
    SVariables namedObjects;
    std::vector<std::pair<SHORT, CGameObject*>> aObjects;
    // The inventories of the party and C7: each creature's equipment slots.
    std::vector<std::pair<LONG, std::vector<CItem*>>> aSlots;
};

// The world lives as long as the process (destroying it at exit would come after the statics it
// uses are gone); it is only ever replaced by a new one.
LuaTestWorld* g_pWorld = nullptr;
// The console line on a panel of its own on the world screen (the test world's interface has no
// console panel); owned here, made after each build and deleted before the world goes.
CUIPanel* g_pPanel = nullptr;
CUIControlEditConsole* g_pConsole = nullptr;
// The lobby and chapter screens the world screen's CreateEngine switches to (the test application
// has none); owned here like the console line.
CScreenMultiPlayer* g_pLobby = nullptr;
CScreenChapter* g_pChapter = nullptr;
SBaseline g_baseline;

std::vector<CItem*> ReadSlots(LONG id)
{
    std::vector<CItem*> aSlots;
    CGameSprite* pSprite = g_pWorld->Sprite(id);
    if (pSprite != nullptr) {
        aSlots.assign(std::begin(pSprite->m_equipment.m_items), std::end(pSprite->m_equipment.m_items));
    }
    return aSlots;
}

SBaseline ReadBaseline()
{
    COmnGame& game = g_pWorld->Game();
    CGameArea& area = g_pWorld->Area();
    SBaseline b;
    b.nGold = game.m_gameSave.m_nPartyGold;
    b.options = game.GetOptions();
    b.nGameTime = game.m_worldTime.m_gameTime.load();
    b.nRealTime = game.m_nRealTime;
    b.nStrrefOn = g_bStrrefOn.load();
    b.nLoggingOn = g_bLoggingOn;
    b.bWorldDebugMode = g_pWorld->World().m_bDebugMode;
    b.nWaterAlpha = COmnara::m_nWaterAlpha.load();
    b.nDisableBrightest = g_pTavrelTessel->m_nDisableBrightest.load();
    b.nLimitTransparency = g_pTavrelTessel->m_nLimitTransparency.load();
    b.nTraceMessages = g_pTavrelTessel->m_cMessageHandler.m_nTraceMessages.load();
    b.pActiveEngine = g_pTavrelTessel->m_pActiveEngine;
    b.globals = ReadVariables(game.m_variables);
    b.areaVariables = ReadVariables(area.m_variables);
    b.namedObjects = ReadVariables(area.m_namedObjects);
    b.aObjects = ReadObjects(game);
    for (int n = 0; n < LuaTestWorld::PARTY_SIZE; n++) {
        b.aSlots.emplace_back(g_pWorld->Party(n), ReadSlots(g_pWorld->Party(n)));
    }
    b.aSlots.emplace_back(g_pWorld->C7(), ReadSlots(g_pWorld->C7()));
    return b;
}

// The talk table of the test world with the chat prefix added (without it every line would be
// chat): "#n" for each entry, "Hello" at 5, the prefix at 13711.
void OpenTalkTable()
{
    CTlkWriter writer;
    std::string sError;
    for (DWORD n = 0; n <= CUIControlEditConsole::STRREF_CHAT_PREFIX; n++) {
        const std::string sText = n == LuaTestWorld::HELLO_STRREF ? std::string("Hello")
            : n == CUIControlEditConsole::STRREF_CHAT_PREFIX      ? std::string(CHAT_PREFIX)
                                                                  : "#" + std::to_string(n);
        Check(writer.AddEntry(CTlkWriter::FLAG_TEXT, sText, "", 0, 0, nullptr, sError), "talk table entry");
    }
    CWriteStream out;
    Check(writer.Write(out, sError), "talk table written");
    const std::string sPath = g_pWorld->Folder() + "/console.tlk";
    FILE* pFile = fopen(sPath.c_str(), "wb");
    Check(pFile != nullptr, "talk table file");
    fwrite(out.Data(), 1, out.Size(), pFile);
    fclose(pFile);
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    tlk.CloseTlkFile(0, g_nTlkVariantMale);
    Check(tlk.AddTlkFile(CString(sPath.c_str()), 0, g_nTlkVariantMale, TRUE), "talk table opened");
}

void DestroyWorld()
{
    g_pTavrelTessel->SelectEngine(&g_pWorld->World());
    if (g_pLobby != nullptr) {
        g_pTavrelTessel->m_pEngineMultiPlayer = nullptr;
        delete g_pLobby;
        g_pLobby = nullptr;
    }
    if (g_pChapter != nullptr) {
        g_pTavrelTessel->m_pEngineChapter = nullptr;
        delete g_pChapter;
        g_pChapter = nullptr;
    }
    delete g_pPanel;
    g_pPanel = nullptr;
    g_pConsole = nullptr;
    delete g_pWorld;
    g_pWorld = nullptr;
}

void BuildWorld()
{
    g_pWorld = new LuaTestWorld();
    g_pWorld->Build();
    OpenTalkTable();
    if (g_pTavrelTessel->m_pEngineMultiPlayer == nullptr) {
        g_pLobby = new CScreenMultiPlayer();
        g_pTavrelTessel->m_pEngineMultiPlayer = g_pLobby;
    }
    if (g_pTavrelTessel->m_pEngineChapter == nullptr) {
        g_pChapter = new CScreenChapter();
        g_pTavrelTessel->m_pEngineChapter = g_pChapter;
    }

    CScreenWorld& world = g_pWorld->World();
    CHU_PANEL panel {};
    panel.nId = 99;
    panel.x = 0;
    panel.y = 450;
    panel.nWidth = 640;
    panel.nHeight = 30;
    g_pPanel = new CUIPanel(&world.m_cUIManager, &panel);
    CHU_CONTROL_EDIT record {};
    record.nId = 0;
    record.nWidth = 600;
    record.nHeight = 20;
    record.nMaxLength = 1000;
    g_pConsole = new CUIControlEditConsole(g_pPanel, &record);
    g_pPanel->AddControl(g_pConsole);

    g_baseline = ReadBaseline();
}

// The test world restores its world after each input. What an input can change in place is put
// back from the baseline read after the build: party gold, the options record, the clock (game
// time and real time), the game's global variables, the visible area's variables and named
// objects, the strref switch, the cheat-key, trace and drawing switches, the active screen, and
// the items added to the party's and C7's slots. Queued messages, recorded group orders and
// stand-in records are dropped. When the input added or removed objects (creatures, visual
// effects), the world is destroyed and built again.
void RestoreWorld()
{
    COmnGame& game = g_pWorld->Game();
    CGameArea& area = g_pWorld->Area();
    const SBaseline& b = g_baseline;

    bool bRebuild = ReadObjects(game) != b.aObjects;
    if (!bRebuild) {
        for (const auto& member : b.aSlots) {
            CGameSprite* pSprite = g_pWorld->Sprite(member.first);
            if (pSprite == nullptr) {
                bRebuild = true;
                break;
            }
            for (size_t n = 0; n < member.second.size(); n++) {
                CItem*& pItem = pSprite->m_equipment.m_items[n];
                if (pItem == member.second[n]) {
                    continue;
                }
                if (member.second[n] != nullptr) {
                    // An item of the world was replaced: only a new world is sure.
                    bRebuild = true;
                    break;
                }
                delete pItem;
                pItem = nullptr;
            }
        }
    }
    if (bRebuild) {
        DestroyWorld();
        BuildWorld();
        return;
    }

    game.m_gameSave.m_nPartyGold = b.nGold;
    game.GetOptions() = b.options;
    game.m_worldTime.m_gameTime.store(b.nGameTime);
    game.m_nRealTime = b.nRealTime;
    g_bStrrefOn.store(b.nStrrefOn);
    g_bLoggingOn = b.nLoggingOn;
    g_pWorld->World().m_bDebugMode = b.bWorldDebugMode;
    COmnara::m_nWaterAlpha.store(b.nWaterAlpha);
    g_pTavrelTessel->m_nDisableBrightest.store(b.nDisableBrightest);
    g_pTavrelTessel->m_nLimitTransparency.store(b.nLimitTransparency);
    g_pTavrelTessel->m_cMessageHandler.m_nTraceMessages.store(b.nTraceMessages);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    if (g_pTavrelTessel->m_pActiveEngine != b.pActiveEngine) {
        g_pTavrelTessel->SelectEngine(b.pActiveEngine);
    }
    CAIGroup::ClearRecordedOrders();
    RestoreVariables(game.m_variables, b.globals);
    RestoreVariables(area.m_variables, b.areaVariables);
    RestoreVariables(area.m_namedObjects, b.namedObjects);
    PlClearHookedSleeps();
}

// A fresh interpreter as the program opens it: the package opened and sealed, then the error
// method and GetTavrelTessel as the start-up installs them.
void FreshInterpreter()
{
    CPlLua::ResetForTests();
    OpenLuaConsolePackage();
    CPlLua::SetErrorMethod(LuaErrorHandler);
    CPlLua::Lock();
    lua_State* L = CPlLua::GetState();
    lua_pushcfunction(L, GetTavrelTessel);
    lua_setglobal(L, "GetTavrelTessel");
    CPlLua::Unlock();
    PlToLuaResetCallCount();
}

void WriteScript(const uint8_t* pData, size_t nSize)
{
    FILE* pFile = fopen(SCRIPT_NAME, "wb");
    Check(pFile != nullptr, "f.lua written");
    if (nSize != 0) {
        fwrite(pData, 1, nSize, pFile);
    }
    fclose(pFile);
}

// What is left after every input: a stack top of 0; then the world is given back.
void FinishInput()
{
    CPlLua::Lock();
    const int nTop = lua_gettop(CPlLua::GetState());
    CPlLua::Unlock();
    Check(nTop == 0, "the interpreter's stack top is 0 after the input");
    // The state goes with its input: what the input allocated is freed within it, so the leak
    // check sees a balanced input (and does not run it a second time to look for a leak).
    CPlLua::ResetForTests();
    RestoreWorld();
}

void RunInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0 || pData[0] > 1) {
        return;
    }
    FreshInterpreter();
    if (pData[0] == 0) {
        // The line as the edit field holds it: its text up to the first NUL.
        g_pConsole->OnEditReturn(
            CString(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1).c_str()));
    } else {
        WriteScript(pData + 1, nSize - 1);
        g_pConsole->OnEditReturn(CString(SCRIPT_LINE));
        unlink(SCRIPT_NAME);
    }
    FinishInput();
}

// The two 1 MB inputs: a line assigning a 1 MB text, and a script of the same text. The line goes
// straight to the interpreter, without the console line's echo: the message window lays a
// paragraph out by copying the rest of its text once per line made, so the echo of a 1 MB line
// alone takes minutes under the sanitizers (shorter texts, as the fuzzer makes them, are echoed).
void RunLargeInputs()
{
    std::string sText = "s = \"";
    sText.append(ONE_MEGABYTE - sText.size() - 1, 'a');
    sText += "\"";
    FreshInterpreter();
    CPlLua::DoString(sText.c_str());
    FinishInput();
    std::vector<uint8_t> aScript(1, 1);
    aScript.insert(aScript.end(), sText.begin(), sText.end());
    RunInput(aScript.data(), aScript.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LC_ALL", "C", 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CAbortOnFailure);

    PlHookSleep(TRUE);
    CPlLua::SetInstructionBudgetForTests(INSTRUCTION_BUDGET);
    CPlLua::SetMemoryLimit(MEMORY_LIMIT);
    PlToLuaSetCallLimitForTests(CALL_LIMIT);

    const auto tStart = std::chrono::steady_clock::now();
    BuildWorld();
    const auto tBuilt = std::chrono::steady_clock::now();
    RunLargeInputs();
    const auto tDone = std::chrono::steady_clock::now();
    fprintf(stderr, "fuzz_LuaConsole: world built in %.1f s, the 1 MB inputs ran in %.1f s\n",
        std::chrono::duration<double>(tBuilt - tStart).count(),
        std::chrono::duration<double>(tDone - tBuilt).count());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    RunInput(pData, nSize);
    return 0;
}
