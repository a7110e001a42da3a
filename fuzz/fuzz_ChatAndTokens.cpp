// Fuzzes the dialog tokens and the chat status slots: names and texts from the input go through
// CScreenWorld::SetDialogTokens, the talk table's token pass and fetch, and the chat edit's status
// slots of a session, over the console's test world.
//
// Input: byte 0 the talker's race, byte 1 its gender, bytes 2-5 the game time (little-endian),
// byte 6 the session flags (bit 0: a session is open, bit 1: the chat edit takes the keyboard);
// the rest is split at bytes 0x0A into the talker's name, the second member's name, a text run
// through the token pass and a chat text (missing fields are empty).
//
// Checked on every input:
//   - GABBER and PLAYER1 are the talker's name as stored, PLAYER2 the second member's: a name is
//     taken whole, whatever tokens or markup it holds;
//   - "<GABBER>" passed through the token pass gives the name exactly once: a token inside a
//     name is never expanded;
//   - the chat text read back from the status slot is a prefix of the text set, no longer than
//     the field's largest text (the edit's own limit holds only for typing), and empty without a
//     session (no chat edit is reached then).
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIControlEdit.h"
#include "CUIPanel.h"
#include "FuzzSeeds.h"
#include "LuaTestWorld.h"
#include "UIControlInfo.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"

namespace {

constexpr size_t HEADER_BYTES = 7;
constexpr DWORD CHAT_LIMIT = 120;
// The session's medium message window and its chat edit.
constexpr DWORD PANEL_MEDIUM_SESSION = 22;
constexpr DWORD EDIT_MEDIUM_SESSION = 4;
constexpr DWORD PANEL_SMALL = 4;
constexpr STRREF LAST_STRREF = 70568;

LuaTestWorld* g_pWorld = nullptr;
CUIControlEdit* g_pChat = nullptr;

void Check(bool bOk, const char* szWhat)
{
    if (!bOk) {
        fprintf(stderr, "fuzz_ChatAndTokens: check failed: %s\n", szWhat);
        abort();
    }
}

// A failed check of the test world's builders ends the run.
class CAbortOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed()) {
            fprintf(stderr, "fuzz_ChatAndTokens: the test world failed at %s:%d: %s\n",
                result.file_name() != nullptr ? result.file_name() : "?", result.line_number(), result.message());
            abort();
        }
    }
};

// Every strref the tokens read, as "#n" (the female table "F#n").
void OpenTalkTable(const char* szFile, const std::string& sPrefix, BYTE nVariant)
{
    CTlkWriter writer;
    std::string sError;
    for (DWORD n = 0; n <= LAST_STRREF; n++) {
        Check(writer.AddEntry(CTlkWriter::FLAG_TEXT, sPrefix + std::to_string(n), "", 0, 0, nullptr, sError),
            "talk table entry");
    }
    CWriteStream out;
    Check(writer.Write(out, sError), "talk table written");
    const std::string sPath = g_pWorld->Folder() + "/" + szFile;
    FILE* pFile = fopen(sPath.c_str(), "wb");
    Check(pFile != nullptr, "talk table file");
    fwrite(out.Data(), 1, out.Size(), pFile);
    fclose(pFile);
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    tlk.CloseTlkFile(0, nVariant);
    Check(tlk.AddTlkFile(CString(sPath.c_str()), 0, nVariant, TRUE), "talk table opened");
}

void BuildWorld()
{
    g_pWorld = new LuaTestWorld();
    g_pWorld->Build();
    OpenTalkTable("male.tlk", "#", g_nTlkVariantMale);
    OpenTalkTable("female.tlk", "F#", g_nTlkVariantFemale);
    CUIPanel* pMedium = g_pWorld->World().m_cUIManager.GetPanel(PANEL_MEDIUM_SESSION);
    Check(pMedium != nullptr, "the session's medium message window");
    g_pChat = dynamic_cast<CUIControlEdit*>(pMedium->GetControl(EDIT_MEDIUM_SESSION));
    if (g_pChat == nullptr) {
        CHU_CONTROL_EDIT record {};
        record.nId = EDIT_MEDIUM_SESSION;
        record.x = 10;
        record.y = 100;
        record.nWidth = 400;
        record.nHeight = 20;
        record.nMaxLength = CHAT_LIMIT;
        g_pChat = new CUIControlEdit(pMedium, &record, FALSE);
        pMedium->AddControl(g_pChat);
    }
}

std::string Token(const char* szName)
{
    CString s;
    if (!g_pTavrelTessel->m_cTlkTable.LookupToken(szName, s)) {
        return "<unset>";
    }
    return std::string(static_cast<const char*>(s));
}

// The input's fields after the header, split at 0x0A (at most four; missing ones empty). A field
// is cut at its first NUL, as a name or text would be stored.
std::vector<std::string> Fields(const uint8_t* pData, size_t nSize)
{
    std::vector<std::string> a(4);
    size_t nField = 0;
    for (size_t n = HEADER_BYTES; n < nSize && nField < a.size(); n++) {
        if (pData[n] == 0x0A) {
            nField++;
            continue;
        }
        a[nField].push_back(static_cast<char>(pData[n]));
    }
    for (std::string& s : a) {
        s = std::string(s.c_str());
    }
    return a;
}

// The world as every input finds it: no session, the small window up, the chat edit empty and
// without the keyboard.
void RestoreWorld()
{
    CScreenWorld& world = g_pWorld->World();
    g_pTavrelTessel->cNetwork.m_bSessionOpen = FALSE;
    CUIManager& manager = world.m_cUIManager;
    if (manager.GetCapture() != nullptr) {
        manager.ClearCapture();
    }
    g_pChat->SetText(CString(""));
    if (CUIPanel* pMedium = manager.GetPanel(PANEL_MEDIUM_SESSION)) {
        pMedium->SetActive(FALSE);
    }
    if (CUIPanel* pSmall = manager.GetPanel(PANEL_SMALL)) {
        pSmall->SetActive(TRUE);
    }
    g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant = g_nTlkVariantMale;
}

std::vector<BYTE> Input(BYTE nRace, BYTE nGender, DWORD nTime, BYTE nFlags, const std::vector<std::string>& aFields)
{
    std::vector<BYTE> a = { nRace, nGender };
    for (int n = 0; n < 4; n++) {
        a.push_back(static_cast<BYTE>(nTime >> (8 * n)));
    }
    a.push_back(nFlags);
    for (size_t n = 0; n < aFields.size(); n++) {
        if (n > 0) {
            a.push_back(0x0A);
        }
        a.insert(a.end(), aFields[n].begin(), aFields[n].end());
    }
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    WriteFuzzSeed(sCorpus, "seed-plain", Input(1, 1, 27000, 0, { "Ann", "Bo", "Hail, <GABBER>, <SIRMAAM>!", "" }));
    WriteFuzzSeed(sCorpus, "seed-token-in-name",
        Input(153, 2, 94500, 1, { "<PLAYER2><GABBER>", "<RACE>", "<PLAYER1> and <PLAYER2> at <DAYNIGHTALL>", "hi" }));
    WriteFuzzSeed(sCorpus, "seed-chat-captured",
        Input(99, 0, 99000, 3, { "Cy", "", "<HESHE> <HISHER> <HIMHER>", std::string(200, 'x') }));
    WriteFuzzSeed(sCorpus, "seed-markup", Input(7, 2, 0, 1, { "[b]Dee", "E<", "<<GABBER>>[c=FF]<", "<GABBER>" }));
}

void RunInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < HEADER_BYTES) {
        return;
    }
    const std::vector<std::string> aFields = Fields(pData, nSize);
    COmnGame& game = g_pWorld->Game();
    CScreenWorld& world = g_pWorld->World();
    CGameSprite* pTalker = g_pWorld->Sprite(g_pWorld->Party(0));
    CGameSprite* pSecond = g_pWorld->Sprite(g_pWorld->Party(1));
    Check(pTalker != nullptr && pSecond != nullptr, "the party");
    pTalker->m_sName = CString(aFields[0].c_str());
    pSecond->m_sName = CString(aFields[1].c_str());
    pTalker->GetAIType().m_race = pData[0];
    pTalker->GetAIType().m_gender = pData[1];
    game.GetWorldTimer().m_gameTime = static_cast<ULONG>(pData[2]) | static_cast<ULONG>(pData[3]) << 8
        | static_cast<ULONG>(pData[4]) << 16 | static_cast<ULONG>(pData[5]) << 24;

    world.SetDialogTokens(pTalker);
    const std::string sName = static_cast<const char*>(pTalker->m_sName);
    Check(Token("GABBER") == sName, "GABBER is the talker's name");
    Check(Token("PLAYER1") == sName, "PLAYER1 is the talker's name");
    Check(Token("PLAYER2") == std::string(static_cast<const char*>(pSecond->m_sName)), "PLAYER2 is the second name");

    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    CString sGabber("<GABBER>");
    tlk.SubstituteTokens(sGabber, CTlkTable::FLAG_TOKENS);
    Check(std::string(static_cast<const char*>(sGabber)) == sName, "<GABBER> gives the name once");
    CString sText(aFields[2].c_str());
    tlk.SubstituteTokens(sText, CTlkTable::FLAG_TOKENS);
    STR_RES str;
    tlk.Fetch(static_cast<STRREF>(4388 + pData[0] % 5), str);

    const BYTE nFlags = pData[6];
    g_pTavrelTessel->cNetwork.m_bSessionOpen = (nFlags & 1) != 0 ? TRUE : FALSE;
    const CString sChat(aFields[3].c_str());
    world.SetChatEditBoxStatus(sChat, (nFlags & 2) != 0 ? TRUE : FALSE);
    CString sRead;
    LONG nState = 0;
    world.GetChatEditBoxStatus(sRead, nState);
    const std::string sBack = static_cast<const char*>(sRead);
    // The edit's own limit holds only what is typed: a text set is taken whole, up to the field's
    // largest text.
    Check(sBack.size() <= static_cast<size_t>(CUIControlEdit::MAX_TEXT_LENGTH), "the chat text within the field's largest text");
    Check(aFields[3].compare(0, sBack.size(), sBack) == 0, "the chat text read back is a prefix of the one set");
    if ((nFlags & 1) == 0) {
        Check(sBack.empty(), "no chat text without a session");
    }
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
    BuildWorld();
    RestoreWorld();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    RunInput(pData, nSize);
    return 0;
}
