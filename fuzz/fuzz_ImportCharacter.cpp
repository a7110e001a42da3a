// Fuzzes the character generation screen's import: the input is a character file in the game's
// characters folder, or (by the flag byte) a saved game whose party the screen lists, imported
// through the import list's Done, then the generation resumes as a player would go on: the
// portrait check and the kit or school popup it opens, the starting experience of the skills step
// and the record screen's level-up pass it hands the character to (its points spent with the
// popup's plus buttons, then its Done, or its Cancel, which puts the snapshot back and imports an
// imported character anew), the hated-race popup of a ranger (its Done, or its Cancel, the same
// undo), and Back from the skills or appearance step (the snapshot put back, an imported character
// imported anew).
//
// Input: byte 0 the flags (bit 0: a saved game's party, else a character file; bit 1: the game's
// expansion flag; bits 2-3: the multiplayer importing option, 0 outside a session, 1 statistics,
// 2 statistics and experience, 3 everything; bit 4: the level-up pass ends with Cancel, else with
// Done once its points are spent (Cancel when they cannot be); bit 5: a ranger's hated-race popup
// ends with Cancel), then the file's bytes.
//
// Checked on every input:
//   - a refused file keeps the character being made (the same creature, its experience untouched)
//     and leaves the import list open with no line chosen;
//   - an imported character has band 16, 17, 32 or 33 and resumes at step 5 or 6; in bands 16, 17
//     and 32 its experience is never above the band's cap (89,000, 161,000, 2,950,000), after the
//     import and after the import anew;
//   - the generation screen comes back from the level-up pass with a creature and holds no access
//     to any creature between the player's steps;
//   - every creature made on the way is gone again at the end of the input (the object table as it
//     was).
// The data are the demo's: its generation and record layouts, base creature and rule tables, and a
// font.
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "CCreWriter.h"
#include "CGameObjectArray.h"
#include "CGameRecordWriter.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRecordRecipe.h"
#include "CResUI.h"
#include "CScreenCharacter.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"
#include "FuzzCheck.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "UiFonts.h"
#include "afx/CStringList.h"
#include "stream/ByteOrder.h"

namespace {

constexpr BYTE FLAG_PARTY = 0x01;
constexpr BYTE FLAG_EXPANSION = 0x02;
constexpr BYTE FLAG_CANCEL_LEVEL_UP = 0x10;
constexpr BYTE FLAG_CANCEL_HATED_RACE = 0x20;
constexpr const char* CHARACTER = "FZCHAR";

CFuzzRuleSet* g_pSet = nullptr;
COmnGame* g_pGame = nullptr;
CScreenCreateChar* g_pScreen = nullptr;
CScreenCharacter* g_pRecord = nullptr;
std::string g_sCharacterFile;

std::vector<BYTE> ReadFile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<BYTE> Recipe(WORD nType, const char* szPath)
{
    std::vector<BYTE> aOut;
    std::string sError;
    Check(CRecordRecipe::Make(nType, ReadFile(std::string(TAVREL_SOURCE_DIR "/data/demo/") + szPath), aOut, sError)
        == TRUE);
    return aOut;
}

int LiveObjects()
{
    const CGameObjectArray& objects = g_pGame->m_cObjectArray;
    int n = 0;
    for (SHORT i = 0; i <= objects.m_nArrayLast.load() && i < objects.m_nArraySize; i++) {
        n += objects.m_pArray[i].m_nCheckId.load() != -1 && objects.m_pArray[i].m_pObject.load() != nullptr;
    }
    return n;
}

// No live creature is held by any logical thread: every access taken on the way was given back.
void CheckNoAccessHeld()
{
    const CGameObjectArray& objects = g_pGame->m_cObjectArray;
    for (SHORT i = 0; i <= objects.m_nArrayLast.load() && i < objects.m_nArraySize; i++) {
        const CGameObjectArrayEntry& entry = objects.m_pArray[i];
        if (entry.m_nCheckId.load() == -1 || entry.m_pObject.load() == nullptr) {
            continue;
        }
        for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            Check(entry.m_shareCounts[t].load() == 0 && entry.m_denyCounts[t].load() == 0);
        }
    }
}

// The creature under construction, held for nothing (one thread).
CGameSprite* Sprite()
{
    CGameObject* pObject = nullptr;
    const LONG id = g_pScreen->m_nCharacterId;
    if (g_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    g_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
    return static_cast<CGameSprite*>(pObject);
}

DWORD TopPopup()
{
    CUIPanel* pPanel = g_pScreen->GetTopPopup();
    return pPanel != nullptr ? pPanel->m_nID : 0xFFFFFFFF;
}

// The band's promises on the creature just imported.
void CheckBand()
{
    const BYTE nBand = g_pScreen->m_nImportKind;
    Check(nBand == 16 || nBand == 17 || nBand == 32 || nBand == 33);
    Check(g_pScreen->m_nFirstStep == 5 || g_pScreen->m_nFirstStep == 6);
    CGameSprite* pSprite = Sprite();
    Check(pSprite != nullptr);
    const DWORD nXP = pSprite->m_baseStats.m_xp;
    const DWORD nCap = nBand == 16 ? 89000 : (nBand == 17 ? 161000 : 2950000);
    Check(nBand == 33 || nXP <= nCap);
}

// The popups a player goes through after the import, each by its Done as far as Done acts (a
// ranger picks a hated race first, or with bCancelHatedRace cancels that popup).
void ClosePopupsByDone(BOOL bCancelHatedRace = FALSE)
{
    for (int n = 0; n < 8 && TopPopup() != 0xFFFFFFFF; n++) {
        const DWORD nTop = TopPopup();
        const INT nDepth = g_pScreen->m_lPopupStack.GetCount();
        if (nTop == CScreenCreateChar::PANEL_HATED_RACE && bCancelHatedRace) {
            g_pScreen->CancelTopPopup();
            Check(Sprite() != nullptr);
            continue;
        }
        if (nTop == CScreenCreateChar::PANEL_HATED_RACE && Sprite() != nullptr) {
            Sprite()->m_baseStats.m_value241 = 7;
        }
        g_pScreen->OnDoneButtonClick();
        if (TopPopup() == nTop && g_pScreen->m_lPopupStack.GetCount() == nDepth) {
            break;
        }
    }
}

// A left press on a control of the record screen's level-up popup, as the UI manager hands it over.
void PressLevelUpControl(DWORD nId)
{
    CUIPanel* pPanel = g_pRecord->m_cUIManager.GetPanel(CScreenCharacter::PANEL_LEVELUP);
    CUIControlBase* pControl = pPanel != nullptr ? pPanel->GetControl(nId) : nullptr;
    if (pControl != nullptr && pControl->m_bActive.load()) {
        pControl->OnLButtonDown(0, 0);
        pControl->OnLButtonUp(0, 0);
    }
}

// The record screen's creation-mode level-up pass, as a player goes through it: the proficiency
// and skill plus buttons pressed over every row the lists scroll to until the points are spent,
// then Done; Cancel when the input asks for it or the points cannot all be spent. Either brings the
// generation screen back. TRUE when the pass was cancelled.
BOOL GoThroughLevelUpPass(BOOL bCancel)
{
    CEngine*& pActive = g_pTavrelTessel->m_pActiveEngine;
    if (pActive != g_pRecord) {
        return FALSE;
    }
    Check(g_pRecord->m_bCreationMode);
    Check(g_pRecord->GetTopPopup() != nullptr
        && g_pRecord->GetTopPopup()->m_nID == CScreenCharacter::PANEL_LEVELUP);
    static const WORD PROFICIENCY_TOPS[] = { 8, 15, 22, 25 };
    static const BYTE SKILL_TOPS[] = { 0, 3 };
    for (int nRound = 0; nRound < 64 && !bCancel; nRound++) {
        const INT nBefore = g_pRecord->m_nProficiencySlots + g_pRecord->m_nSkillPoints;
        if (nBefore == 0) {
            break;
        }
        for (WORD nTop : PROFICIENCY_TOPS) {
            g_pRecord->m_nProficiencyRow = nTop;
            g_pRecord->UpdatePopupPanel(CScreenCharacter::PANEL_LEVELUP, Sprite());
            for (DWORD nPlus = 1; nPlus <= 13; nPlus += 2) {
                PressLevelUpControl(nPlus);
            }
        }
        for (BYTE nTop : SKILL_TOPS) {
            g_pRecord->m_nSkillRow = nTop;
            g_pRecord->UpdatePopupPanel(CScreenCharacter::PANEL_LEVELUP, Sprite());
            for (DWORD nPlus = 17; nPlus <= 23; nPlus += 2) {
                PressLevelUpControl(nPlus);
            }
        }
        if (g_pRecord->m_nProficiencySlots + g_pRecord->m_nSkillPoints >= nBefore) {
            break;
        }
    }
    if (!bCancel && g_pRecord->m_nProficiencySlots == 0 && g_pRecord->m_nSkillPoints == 0) {
        g_pRecord->OnDoneButtonClick();
    }
    const BOOL bCancelled = pActive == g_pRecord;
    if (bCancelled) {
        g_pRecord->OnCancelButtonClick();
    }
    Check(pActive == g_pScreen);
    Check(!g_pRecord->m_bCreationMode);
    Check(g_pRecord->GetTopPopup() == nullptr);
    Check(Sprite() != nullptr);
    CheckNoAccessHeld();
    return bCancelled;
}

// A creature to import: class, levels, experience, flags and kit.
std::vector<BYTE> Creature(BYTE nClass, BYTE nLevel1, BYTE nLevel2, DWORD nXP, DWORD nFlags, DWORD nKit)
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x7F01;
    cre.nHitPoints = 12;
    cre.nMaxHitPoints = 20;
    cre.nClass = nClass;
    cre.nRace = 1;
    cre.nGender = 1;
    cre.nAlignment = 0x11;
    cre.nEnemyAlly = 2;
    cre.nFlags = nFlags;
    cre.nXP = nXP;
    cre.aLevels[0] = nLevel1;
    cre.aLevels[1] = nLevel2;
    cre.nKit = nKit;
    for (BYTE& n : cre.aAbilities) {
        n = 12;
    }
    cre.aAbilities[1] = 0;
    cre.sSmallPortrait = "ZZNONES";
    cre.sLargePortrait = "ZZNONEL";
    std::vector<BYTE> a;
    std::string sError;
    Check(CCreWriter::WriteToBuffer(cre, a, sError) == TRUE);
    return a;
}

std::vector<BYTE> CharacterFile(const char* szVersion, const std::vector<BYTE>& aCreature)
{
    std::vector<BYTE> a(100, 0);
    std::memcpy(a.data(), szVersion, 8);
    std::memcpy(a.data() + 8, "Fuzzed", 6);
    WriteUint32LE(a.data() + 0x28, 100);
    WriteUint32LE(a.data() + 0x2C, static_cast<DWORD>(aCreature.size()));
    for (int k = 0; k < 4; k++) {
        WriteUint16LE(a.data() + 0x30 + 2 * k, 0xFFFF);
        WriteUint16LE(a.data() + 0x38 + 2 * k, 0xFFFF);
    }
    for (int k = 0; k < 3; k++) {
        WriteUint16LE(a.data() + 0x58 + 2 * k, 0xFFFF);
        WriteUint16LE(a.data() + 0x5E + 2 * k, 0xFFFF);
    }
    a.insert(a.end(), aCreature.begin(), aCreature.end());
    return a;
}

std::vector<BYTE> SavedGame(const std::vector<std::vector<BYTE>>& aCreatures)
{
    CGameRecordWriter::SGame game;
    int n = 0;
    for (const std::vector<BYTE>& aCreature : aCreatures) {
        CGameRecordWriter::SPartyMember member;
        member.sName = "Member" + std::to_string(n++);
        member.sResRef = "FZMEMBER";
        member.aCreature = aCreature;
        game.aParty.push_back(member);
    }
    std::vector<BYTE> a;
    std::string sError;
    Check(CGameRecordWriter::WriteToBuffer(game, a, sError) == TRUE);
    return a;
}

std::vector<BYTE> Input(BYTE nFlags, const std::vector<BYTE>& aFile)
{
    std::vector<BYTE> a = { nFlags };
    a.insert(a.end(), aFile.begin(), aFile.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<BYTE> aFighter = Creature(2, 5, 0, 100000, 0, 0x4000);
    WriteFuzzSeed(sCorpus, "seed-old-fighter", Input(0, CharacterFile("CHR V1.0", aFighter)));
    WriteFuzzSeed(sCorpus, "seed-new-fighter", Input(0, CharacterFile("CHR V2.0", Creature(2, 20, 0, 3000000, 0, 0x4001))));
    WriteFuzzSeed(sCorpus, "seed-levels-255", Input(FLAG_EXPANSION, CharacterFile("CHR V1.0", Creature(12, 255, 255, 0xFFFFFFFF, 0, 0x4000))));
    // A fighter turned mage with a school, a class outside the tables, an unpaired starting class.
    WriteFuzzSeed(sCorpus, "seed-dual-mage", Input(0, CharacterFile("CHR V1.0", Creature(7, 3, 9, 120000, 0x8, 0x40))));
    WriteFuzzSeed(sCorpus, "seed-class-40", Input(4, CharacterFile("CHR V2.0", Creature(40, 7, 0, 500000, 0x1F8, 0))));
    WriteFuzzSeed(sCorpus, "seed-party", Input(FLAG_PARTY | 8, SavedGame({ aFighter, Creature(18, 4, 6, 90000, 0x100, 0x4000) })));
    WriteFuzzSeed(sCorpus, "seed-refused", Input(0, std::vector<BYTE>(60, 'x')));
    // The level-up pass cancelled for an imported character; a ranger's hated-race popup cancelled.
    WriteFuzzSeed(sCorpus, "seed-old-fighter-pass-cancelled",
        Input(FLAG_CANCEL_LEVEL_UP, CharacterFile("CHR V1.0", aFighter)));
    const std::vector<BYTE> aRanger = Creature(12, 4, 0, 60000, 0, 0x4000);
    WriteFuzzSeed(sCorpus, "seed-old-ranger", Input(0, CharacterFile("CHR V1.0", aRanger)));
    WriteFuzzSeed(sCorpus, "seed-old-ranger-hated-race-cancelled",
        Input(FLAG_CANCEL_HATED_RACE, CharacterFile("CHR V1.0", aRanger)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // The demo's rule tables, the generation layout, the base creature and a font; the character
    // file's name is known to the index from the start.
    std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles;
    for (const auto& entry : std::filesystem::directory_iterator(TAVREL_SOURCE_DIR "/data/demo/rules")) {
        std::string sName = entry.path().filename().string();
        for (char& c : sName) {
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        aFiles.emplace_back(sName, ReadFile(entry.path().string()));
    }
    aFiles.emplace_back("GUICG.CHU", Recipe(CResUI::RES_TYPE, "chu/GUICG.json"));
    aFiles.emplace_back("GUIREC.CHU", Recipe(CResUI::RES_TYPE, "chu/GUIREC.json"));
    aFiles.emplace_back("CHARBASE.CRE", Recipe(1009, "chargen/charbase.json"));
    for (const char* szFont : { "NORMAL.BAM", "STONESML.BAM" }) {
        aFiles.emplace_back(szFont, UiFonts::Mono12().Bam());
    }
    g_pSet = new CFuzzRuleSet({}, {}, aFiles);
    // The characters folder beside the game, as the game has it: the working folder is the set's.
    Check(chdir(g_pSet->Folder().c_str()) == 0);
    std::filesystem::create_directories(g_pSet->Folder() + "/characters");
    g_sCharacterFile = g_pSet->Folder() + "/characters/" + CHARACTER + ".CHR";
    g_pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = g_pGame;
    g_pGame->m_sCharactersDir = ".\\characters\\";
    g_pScreen = new CScreenCreateChar();
    g_pTavrelTessel->m_pEngineCreateChar = g_pScreen;
    g_pScreen->EngineInitialized();
    // The record screen runs the skills step's level-up pass; generation is the active screen.
    g_pRecord = new CScreenCharacter();
    g_pTavrelTessel->m_pEngineCharacter = g_pRecord;
    g_pRecord->EngineGameInit();
    g_pTavrelTessel->m_pActiveEngine = g_pScreen;
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 0x100000) {
        return 0;
    }
    const BYTE nFlags = pData[0];
    const BOOL bParty = (nFlags & FLAG_PARTY) != 0;
    g_pGame->m_bExpansion = (nFlags & FLAG_EXPANSION) != 0 ? 1 : 0;
    static const BYTE OPTIONS[4] = { CMultiplayerSettings::IMPORT_ALL, CMultiplayerSettings::IMPORT_STATISTICS,
        CMultiplayerSettings::IMPORT_STATISTICS | CMultiplayerSettings::IMPORT_EXPERIENCE,
        CMultiplayerSettings::IMPORT_ALL };
    const BYTE nOption = (nFlags >> 2) & 3;
    g_pTessel->cNetwork.m_bSessionOpen = nOption != 0;
    g_pGame->GetMultiplayerSettings().m_nImportingBitField = OPTIONS[nOption];

    const int nBefore = LiveObjects();
    g_pScreen->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    const LONG nMade = g_pScreen->m_nCharacterId;
    Check(Sprite() != nullptr);
    Sprite()->m_baseStats.m_xp = 4321;

    // The import list with the file's line (or the party's first member) chosen.
    std::filesystem::remove(g_sCharacterFile);
    BOOL bListed = FALSE;
    if (bParty) {
        bListed = g_pScreen->m_cImportGame.ReadGameData(pData + 1, static_cast<DWORD>(nSize - 1));
        g_pScreen->m_nImportSource = 2;
    } else {
        std::ofstream(g_sCharacterFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(pData + 1), static_cast<std::streamsize>(nSize - 1));
        g_pScreen->m_nImportSource = 0;
        bListed = TRUE;
    }
    if (bListed) {
        g_pScreen->SummonPopup(CScreenCreateChar::PANEL_IMPORT, Sprite());
        if (bParty && g_pScreen->m_pCharacters == nullptr) {
            // A party without a listed member: the saved games again, as the import list's Done
            // goes on.
            g_pScreen->m_nImportSource = 3;
            g_pScreen->SwitchPopup(CScreenCreateChar::PANEL_IMPORT, Sprite());
            Check(g_pScreen->m_nImportSource == 1);
        }
        INT nLine = -1;
        if (g_pScreen->m_pCharacters != nullptr) {
            INT n = 0;
            POSITION pos = g_pScreen->m_pCharacters->GetHeadPosition();
            while (pos != nullptr && nLine < 0) {
                const CString& sLine = g_pScreen->m_pCharacters->GetNext(pos);
                if ((bParty && g_pScreen->m_nImportSource == 2) || sLine.CompareNoCase(CHARACTER) == 0) {
                    nLine = n;
                }
                n++;
            }
        }
        if (nLine >= 0) {
            g_pScreen->m_nCharacterSelection = nLine;
            g_pScreen->OnDoneButtonClick();
                if (g_pScreen->m_nCharacterId == nMade) {
                // Refused: the character being made stays, the list stays open.
                Check(Sprite() != nullptr && Sprite()->m_baseStats.m_xp == 4321);
                Check(TopPopup() == CScreenCreateChar::PANEL_IMPORT);
                Check(g_pScreen->m_nCharacterSelection == -1);
            } else {
                CheckBand();
                // The popups the portrait check opened (a portrait, a kit or a school), then the
                // skills step, a ranger's hated race, and Back.
                ClosePopupsByDone();
                g_pScreen->DismissAllPopups();
                if (g_pScreen->m_nCurrentStep == 5) {
                    // The skills step's button: the level-up pass at once, or, for a class change,
                    // the skill or proficiency popup first, whose Done hands over.
                    g_pScreen->OnStepButtonClick();
                    ClosePopupsByDone();
                } else {
                    // A character that resumes at appearance gets the starting experience the same
                    // way (a class change's proficiency Done).
                    const LONG nId = g_pScreen->m_nCharacterId;
                    if (CGameSprite* pSprite
                        = CScreenCreateChar::GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH)) {
                        g_pScreen->GrantStartingExperience(pSprite, g_pGame->m_bExpansion ? 2500000 : 89000);
                        CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
                    }
                }
                // A cancelled pass imports an imported character anew: the band's promises again.
                if (GoThroughLevelUpPass((nFlags & FLAG_CANCEL_LEVEL_UP) != 0)
                    && g_pScreen->m_nImportedMaxHP != 0) {
                    CheckBand();
                }
                const BOOL bCancelHatedRace = (nFlags & FLAG_CANCEL_HATED_RACE) != 0;
                ClosePopupsByDone(bCancelHatedRace);
                g_pScreen->DismissAllPopups();
                if (Sprite() != nullptr && Sprite()->m_typeAI.GetClass() == 12) {
                    g_pScreen->SummonPopup(CScreenCreateChar::PANEL_HATED_RACE, Sprite());
                    ClosePopupsByDone(bCancelHatedRace);
                    g_pScreen->DismissAllPopups();
                }
                Check(Sprite() != nullptr);
                CheckNoAccessHeld();
                g_pScreen->m_nCurrentStep = g_pScreen->m_nFirstStep;
                g_pScreen->OnStepBackButtonClick();
                if (Sprite() != nullptr && g_pScreen->m_nImportedMaxHP != 0) {
                    CheckBand();
                }
            }
        }
        g_pScreen->DismissAllPopups();
        delete g_pScreen->m_pCharacters;
        g_pScreen->m_pCharacters = nullptr;
        delete g_pScreen->m_pPortraits;
        g_pScreen->m_pPortraits = nullptr;
    }

    // The character being made goes; nothing else stays.
    delete g_pScreen->m_pOldBaseStats;
    g_pScreen->m_pOldBaseStats = nullptr;
    delete g_pScreen->m_pOldDerivedStats;
    g_pScreen->m_pOldDerivedStats = nullptr;
    if (g_pScreen->m_nCharacterId != CGameObjectArray::INVALID_INDEX) {
        g_pScreen->DeleteCharacter();
    }
    g_pScreen->m_nImportedMaxHP = 0;
    g_pScreen->m_nDualClass = 0;
    g_pScreen->m_nDualClassKit = CScreenCreateChar::NO_KIT;
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    CheckNoAccessHeld();
    Check(LiveObjects() == nBefore);
    // The table's check ids start again (they never wrap between two cleans).
    g_pGame->m_cObjectArray.Clean();
    return 0;
}
