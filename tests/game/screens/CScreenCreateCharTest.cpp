// The character generation screen on the interface test bed: the popup stack, the step counter,
// activation, the frame panels, the keys, the main panel's summary and resume, Back and Cancel,
// the rule passes and the small list helpers. A layout of our own ("GUICG" with every panel the
// screen opens) and a base creature made by code stand in for the game's data.
#include "CScreenCreateChar.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "CCreatureFileHeader.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenConnection.h"
#include "CScreenCreateCharControls.h"
#include "CScreenMultiPlayer.h"
#include "CScreenStart.h"
#include "CRuleTables.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreateCharAppearanceLayout.h"
#include "CreBuilder.h"
#include "CreateCharIdentityLayout.h"
#include "STR_RES.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "win32/TestHooks.h"
#include "win32/VirtualKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// "GUICG" with the controls the screen reaches: the main panel's step buttons, Accept, summary,
// Back, portrait, Import, Cancel and Biography; every popup with a button 0 and a help display
// where the screen writes one; the name edit.
std::vector<BYTE> Layout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "CGBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    text.rgbBackground = 0;
    ChuBuilder chu;
    chu.Panel(0, 0, 0, 640, 480, "CGBACK");
    for (DWORD n = 0; n < 9; n++) {
        chu.Button(n, 20, static_cast<WORD>(20 + 40 * n), 100, 30, button);
    }
    chu.TextDisplay(9, 300, 20, 300, 400, text);
    for (DWORD n : { 11, 12, 13, 15, 16 }) {
        chu.Button(n, 150, static_cast<WORD>(20 + 40 * (n - 10)), 100, 30, button);
    }
    CHU_EDIT_DESC edit;
    edit.sFont = UiFonts::MONO12;
    edit.nMaxLength = 32;
    for (DWORD nPanel = 1; nPanel <= 24; nPanel++) {
        chu.Panel(nPanel, 100, 60, 440, 360, "CGBACK");
        chu.Button(0, 20, 300, 100, 30, button);
        CreateCharIdentityLayout::AddPanelControls(chu, nPanel, button, text);
        AddAppearanceControls(chu, nPanel, button);
        if (nPanel == 21) {
            // The export popup's character list, help display and file name.
            chu.TextDisplay(2, 20, 20, 200, 200, text);
            chu.TextDisplay(4, 20, 230, 200, 60, text);
            chu.Edit(7, 240, 20, 180, 30, edit);
        }
    }
    return chu.Bytes();
}

constexpr STRREF INTRODUCTION = 16575;
constexpr STRREF STRENGTH = 1145;

class CScreenCreateCharTest : public ::testing::Test {
protected:
    void SetUp() override { Start(640); }

    void Start(LONG nResolution)
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUICG.CHU", Layout());
        m_pBed->Override("CGBTN.BAM", UiArt::Button(100, 30).Bam());
        m_pBed->Override(std::string(CreateCharIdentityLayout::SCROLL_BAR_BAM) + ".BAM", UiArt::ScrollBar().Bam());
        m_pBed->Override("CGBACK.MOS", UiArt::Mos(640, 480, 0x304050).Bytes());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_pBed->Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        m_pBed->Override("PORTAL.BMP", std::vector<BYTE>(64, 0));
        m_pBed->Override("PORTAM.BMP", std::vector<BYTE>(64, 0));
        m_pBed->Text(INTRODUCTION, "Make a hero");
        m_pBed->Text(STRENGTH, "STR");
        m_pBed->Text(12136, "Class");
        m_pBed->Text(35063, "Old class");
        m_pBed->Text(33347, "First biography");
        m_pBed->Text(4242, "A written biography");
        m_pBed->Start(nResolution);
        CTavrelTessel& app = *g_pTavrelTessel;
        m_pStart = std::make_unique<CScreenStart>();
        m_pMultiPlayer = std::make_unique<CScreenMultiPlayer>();
        m_pConnection = std::make_unique<CScreenConnection>();
        m_pScreen = std::make_unique<CScreenCreateChar>();
        app.m_pEngineStart = m_pStart.get();
        app.m_pEngineMultiPlayer = m_pMultiPlayer.get();
        app.m_pEngineConnection = m_pConnection.get();
        app.m_pEngineCreateChar = m_pScreen.get();
        m_pScreen->EngineInitialized();
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        CTavrelTessel& app = *g_pTavrelTessel;
        if (app.m_pActiveEngine == m_pScreen.get() || app.m_pActiveEngine == m_pStart.get()
            || app.m_pActiveEngine == m_pMultiPlayer.get() || app.m_pActiveEngine == m_pConnection.get()) {
            app.m_pActiveEngine = NULL;
        }
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
        app.m_pEngineStart = NULL;
        app.m_pEngineMultiPlayer = NULL;
        app.m_pEngineConnection = NULL;
        app.m_pEngineCreateChar = NULL;
        m_pScreen.reset();
        m_pStart.reset();
        m_pMultiPlayer.reset();
        m_pConnection.reset();
        m_pBed.reset();
    }

    // The main panel's portrait control.
    CUIControlButtonCharGenPortrait* PortraitControl()
    {
        return dynamic_cast<CUIControlButtonCharGenPortrait*>(
            Panel(CScreenCreateChar::PANEL_MAIN)->GetControl(12));
    }
    std::string Portrait()
    {
        CUIControlButtonCharGenPortrait* pPortrait = PortraitControl();
        return pPortrait != nullptr ? std::string(pPortrait->GetPortrait().GetTerminated().c_str())
                                    : "no control";
    }

    COmnGame& Game() { return m_pBed->Game(); }
    CScreenCreateChar& Screen() { return *m_pScreen; }
    CUIPanel* Panel(DWORD nId) { return Screen().m_cUIManager.GetPanel(nId); }

    // The creature under construction (the test runs on one thread: no access is kept).
    CGameSprite* Sprite() { return Creature(Screen().m_nCharacterId); }
    CGameSprite* Creature(LONG nId)
    {
        CGameObject* pObject = NULL;
        if (Game().m_cObjectArray.GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return NULL;
        }
        Game().m_cObjectArray.ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }

    // The lines of the main panel's summary.
    std::vector<std::string> Summary()
    {
        CUIControlTextDisplay* pText
            = dynamic_cast<CUIControlTextDisplay*>(Panel(CScreenCreateChar::PANEL_MAIN)->GetControl(9));
        std::vector<std::string> aLines;
        CString sName;
        CString sText;
        for (int n = 0; pText->GetItemStrings(n, sName, sText); n++) {
            aLines.push_back(static_cast<const char*>(sText));
        }
        return aLines;
    }

    // The keys, as the application hands them to the screen in one frame.
    void Keys(std::initializer_list<BYTE> keys)
    {
        SHORT n = 0;
        for (BYTE nKey : keys) {
            Screen().m_pVirtualKeysFlags[n++] = nKey;
        }
        Screen().OnKeyDown(n);
    }

    // The ids of the popups on the stack, bottom first.
    std::vector<DWORD> Stack()
    {
        std::vector<DWORD> aIds;
        POSITION pos = Screen().m_lPopupStack.GetHeadPosition();
        while (pos != NULL) {
            aIds.push_back(static_cast<CUIPanel*>(Screen().m_lPopupStack.GetNext(pos))->m_nID);
        }
        return aIds;
    }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenStart> m_pStart;
    std::unique_ptr<CScreenMultiPlayer> m_pMultiPlayer;
    std::unique_ptr<CScreenConnection> m_pConnection;
    std::unique_ptr<CScreenCreateChar> m_pScreen;
};

// Summoning over a popup leaves it drawn but inert; dismissing brings it back; the main panel is
// disabled under the first popup and back once the last one goes; CleanUp cancels them all.
TEST_F(CScreenCreateCharTest, PopupStackKeepsLowerPopupsDrawnButInert)
{
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    CGameSprite* pSprite = Sprite();
    ASSERT_NE(pSprite, nullptr);
    CUIPanel* pMain = Panel(0);
    CUIPanel* pGender = Panel(1);
    CUIPanel* pRace = Panel(8);

    Screen().SummonPopup(1, pSprite);
    EXPECT_FALSE(pMain->m_bActive);
    EXPECT_TRUE(pGender->m_bActive);
    Screen().SummonPopup(8, pSprite);
    EXPECT_EQ(Stack(), (std::vector<DWORD> { 1, 8 }));
    EXPECT_FALSE(pGender->m_bActive) << "the lower popup takes no input";
    EXPECT_TRUE(pGender->m_bInactiveRender) << "but it is still drawn";
    EXPECT_TRUE(pRace->m_bActive);

    Screen().DismissPopup(pSprite);
    EXPECT_EQ(Stack(), (std::vector<DWORD> { 1 }));
    EXPECT_TRUE(pGender->m_bActive);
    EXPECT_FALSE(pRace->m_bActive);
    EXPECT_FALSE(pRace->m_bInactiveRender) << "the dismissed popup is no longer drawn";
    EXPECT_FALSE(pMain->m_bActive);

    Screen().SummonPopup(8, pSprite);
    Screen().CleanUp();
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(pMain->m_bActive);
    EXPECT_EQ(Screen().GetTopPopup(), nullptr);
}

TEST_F(CScreenCreateCharTest, StepCounterStaysWithinFirstStepAndEight)
{
    struct {
        INT nFirst, nCurrent;
        BOOL bAdvance;
        INT nExpected;
    } const aCases[] = {
        { 0, 0, FALSE, 0 }, // back at the first step
        { 3, 3, FALSE, 3 }, // an import's first step holds too
        { 3, 4, FALSE, 3 },
        { 0, 8, TRUE, 8 }, // advancing past the last step
        { 0, 7, TRUE, 8 },
    };
    for (const auto& c : aCases) {
        Screen().m_nFirstStep = c.nFirst;
        Screen().m_nCurrentStep = c.nCurrent;
        if (c.bAdvance) {
            Screen().AdvanceStep();
        } else {
            Screen().StepBack();
        }
        EXPECT_EQ(Screen().m_nCurrentStep, c.nExpected) << c.nFirst << " " << c.nCurrent << " " << c.bAdvance;
    }
}

// Activation without a creature leaves the summary as it was; with one it shows step 0.
TEST_F(CScreenCreateCharTest, ActivationRefreshesOnlyAReachableCreature)
{
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(0)->GetControl(9));
    CTavrelEngine::DisplayText(pText, "%s", "left alone");
    Screen().EngineActivated();
    EXPECT_EQ(Summary(), (std::vector<std::string> { "left alone" }));
    Screen().EngineDeactivated();

    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    ASSERT_NE(PortraitControl(), nullptr);
    PortraitControl()->SetPortrait(CResRef("PORTAM"));
    Screen().EngineActivated();
    EXPECT_EQ(Summary(), (std::vector<std::string> { "Make a hero" }));
    EXPECT_EQ(Portrait(), "") << "no portrait before the first step";
    Screen().EngineDeactivated();
}

// The frame panels follow the main panel only away from 640 x 480.
TEST_F(CScreenCreateCharTest, FramePanelsFollowTheMainPanelOnlyOnWiderScreens)
{
    for (LONG nResolution : { 640L, 800L }) {
        TearDown();
        Start(nResolution);
        std::vector<BOOL> aBefore;
        for (LONG nFrame : { -5, -4, -3, -2 }) {
            CUIPanel* pFrame = Panel(static_cast<DWORD>(nFrame));
            aBefore.push_back(pFrame != nullptr ? static_cast<BOOL>(pFrame->m_bActive) : -1);
        }
        Screen().EnableMainPanel(FALSE);
        int n = 0;
        for (LONG nFrame : { -5, -4, -3, -2 }) {
            CUIPanel* pFrame = Panel(static_cast<DWORD>(nFrame));
            if (nResolution == 640) {
                EXPECT_EQ(pFrame != nullptr ? static_cast<BOOL>(pFrame->m_bActive) : -1, aBefore[n])
                    << nFrame;
            } else {
                ASSERT_NE(pFrame, nullptr) << nFrame;
                EXPECT_FALSE(pFrame->m_bActive) << nFrame;
            }
            n++;
        }
        EXPECT_FALSE(Panel(0)->m_bActive);
    }
}

// Escape cancels the top popup and nothing without one; Return is Done but on the biography
// popup; the debugging key 8 works only with the game's debug mode and Ctrl, and only on the
// ability popup.
TEST_F(CScreenCreateCharTest, KeysOfThePopupsAndTheDebuggingKeys)
{
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    CGameSprite* pSprite = Sprite();
    Keys({ VK_ESCAPE });
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Panel(0)->m_bActive);

    Screen().SummonPopup(1, pSprite);
    Screen().SummonPopup(8, pSprite);
    Keys({ VK_ESCAPE });
    EXPECT_EQ(Stack(), (std::vector<DWORD> { 1 }));
    Keys({ VK_ESCAPE });
    EXPECT_TRUE(Stack().empty());

    // Return runs the top popup's Done, except on the biography popup, which keeps it for the
    // note's new lines.
    Screen().SummonPopup(23, pSprite);
    Keys({ VK_RETURN });
    EXPECT_EQ(Stack(), (std::vector<DWORD> { 23 }));
    Keys({ VK_ESCAPE });
    Screen().SummonPopup(8, pSprite);
    pSprite->GetAIType().m_race = 2;
    Keys({ VK_RETURN });
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Screen().m_nCurrentStep, 1);

    Screen().SummonPopup(4, pSprite);
    struct {
        DWORD nDebug;
        BOOL bCtrl;
        BYTE nStrength;
    } const aCases[] = { { 0, TRUE, 15 }, { 1, FALSE, 15 }, { 1, TRUE, 18 } };
    for (const auto& c : aCases) {
        pSprite->m_baseStats.m_STRBase = 15;
        pSprite->m_baseStats.m_STRExtraBase = 0;
        Game().GetOptions().m_bDebugMode = c.nDebug;
        Screen().SetCtrlKey(c.bCtrl);
        Keys({ '8' });
        EXPECT_EQ(pSprite->m_baseStats.m_STRBase, c.nStrength) << c.nDebug << " " << c.bCtrl;
        EXPECT_EQ(pSprite->m_baseStats.m_STRExtraBase, c.nStrength == 18 ? 100 : 0);
    }
    // Not on another popup.
    Keys({ VK_ESCAPE });
    Screen().SummonPopup(1, pSprite);
    pSprite->m_baseStats.m_STRBase = 15;
    Keys({ '8' });
    EXPECT_EQ(pSprite->m_baseStats.m_STRBase, 15);
    Game().GetOptions().m_bDebugMode = 0;
}

// The summary from step 5 on: strength with its exceptional part, and the portrait's 'L' name
// that gives way to an 'M' bitmap.
TEST_F(CScreenCreateCharTest, SummaryShowsStrengthAndRewritesTheLargePortrait)
{
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    CGameSprite* pSprite = Sprite();
    Screen().m_nCurrentStep = 5;
    struct {
        BYTE nStrength, nExtra;
        const char* szLine;
    } const aCases[]
        = { { 18, 100, "STR: 18/00" }, { 18, 0, "STR: 18" }, { 17, 55, "STR: 17" }, { 18, 5, "STR: 18/05" } };
    for (const auto& c : aCases) {
        pSprite->m_baseStats.m_STRBase = c.nStrength;
        pSprite->m_baseStats.m_STRExtraBase = c.nExtra;
        Screen().UpdateMainPanel(pSprite);
        std::vector<std::string> aLines = Summary();
        std::string sStrength;
        for (const std::string& sLine : aLines) {
            if (sLine.rfind("STR:", 0) == 0) {
                sStrength = sLine;
            }
        }
        EXPECT_EQ(sStrength, c.szLine);
    }

    CResRef("PORTAL").CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
    Screen().UpdateMainPanel(pSprite);
    EXPECT_EQ(
        CResRef(CString(
            std::string(reinterpret_cast<const char*>(pSprite->m_baseStats.m_portraitLarge), 6).c_str())),
        CResRef("PORTAM"));
    EXPECT_EQ(Portrait(), "PORTAM");
    // A name without an 'M' bitmap stays.
    CResRef("NOSUCHL").CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
    Screen().UpdateMainPanel(pSprite);
    EXPECT_EQ(Portrait(), "NOSUCHL");
}

TEST_F(CScreenCreateCharTest, ProficiencyLinesOnlyForOneToNineteenStars)
{
    m_pBed->Text(0, "");
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(0)->GetControl(9));
    pText->RemoveAll();
    for (INT nStars : { 0, 20, 25, -1 }) {
        CScreenCreateChar::AddProficiencyLine(pText, nStars, STRENGTH);
    }
    EXPECT_TRUE(Summary().empty());
    CScreenCreateChar::AddProficiencyLine(pText, 19, STRENGTH);
    CScreenCreateChar::AddProficiencyLine(pText, 1, STRENGTH);
    EXPECT_EQ(Summary(), (std::vector<std::string> { "STR " + std::string(19, '+'), "STR +" }));
}

// Resuming after the level-up pass: a ranger always gets the hated-race popup; a cleric/ranger
// imported from a newer adventure finishes the step instead; a fighter finishes it.
TEST_F(CScreenCreateCharTest, ResumeAfterLevelUpByClass)
{
    struct {
        BYTE nClass;
        WORD nImportedMaxHP;
        BYTE nImportKind;
        DWORD nPopup; // 0: none
        INT nStep;
    } const aCases[] = {
        { 12, 0, 0, 15, 5 },
        { 12, 30, 32, 15, 5 },
        { 18, 30, 32, 0, 6 },
        { 18, 30, 17, 15, 5 },
        { 2, 0, 0, 0, 6 },
    };
    for (const auto& c : aCases) {
        Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
        CGameSprite* pSprite = Sprite();
        pSprite->m_typeAI.m_class = c.nClass;
        Screen().m_nCurrentStep = 5;
        Screen().m_nImportedMaxHP = c.nImportedMaxHP;
        Screen().m_nImportKind = c.nImportKind;
        Screen().m_bResumeAfterLevelUp = 1;
        Screen().UpdateMainPanel(pSprite);
        EXPECT_EQ(Screen().m_bResumeAfterLevelUp, 0);
        CUIPanel* pTop = Screen().GetTopPopup();
        EXPECT_EQ(pTop != nullptr ? pTop->m_nID : 0, c.nPopup) << static_cast<int>(c.nClass);
        EXPECT_EQ(Screen().m_nCurrentStep, c.nStep) << static_cast<int>(c.nClass);
        Screen().m_lPopupStack.RemoveAll();
        Screen().m_nImportedMaxHP = 0;
        Screen().DeleteCharacter();
    }
}

// Back from the skills step undoes the level-up pass: the creature is the one of before it.
TEST_F(CScreenCreateCharTest, BackFromTheSkillsStepRestoresTheSnapshot)
{
    // The record screen whose level-up pass the skills step hands the creature to.
    CScreenCharacter record;
    g_pTavrelTessel->m_pEngineCharacter = &record;
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    CGameSprite* pSprite = Sprite();
    pSprite->m_baseStats.m_xp = 0;
    pSprite->m_baseStats.m_maxHitPoints = 12;
    pSprite->m_typeAI.m_class = 2;
    Screen().m_nCurrentStep = 5;
    Screen().OnStepButtonClick(); // the fighter's skills: experience, then the record screen's pass
    EXPECT_EQ(pSprite->m_baseStats.m_xp, CScreenCreateChar::STARTING_EXPERIENCE);
    EXPECT_TRUE(record.m_bCreationMode);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, &record);
    // The pass's Done leaves the creation mode; generation resumes and the step is finished.
    record.m_bCreationMode = FALSE;
    Screen().UpdateMainPanel(pSprite);
    EXPECT_EQ(Screen().m_nCurrentStep, 6);
    ASSERT_NE(Screen().m_pOldBaseStats, nullptr);
    pSprite->m_baseStats.m_maxHitPoints = 40;

    Screen().OnStepBackButtonClick();
    EXPECT_EQ(Screen().m_nCurrentStep, 5);
    EXPECT_EQ(pSprite->m_baseStats.m_xp, 0u);
    EXPECT_EQ(pSprite->m_baseStats.m_maxHitPoints, 12);
    EXPECT_EQ(Screen().m_pOldBaseStats, nullptr);
    EXPECT_EQ(Screen().m_pOldDerivedStats, nullptr);

    // A second pass starts from the same creature.
    Screen().OnStepButtonClick();
    pSprite->m_baseStats.m_maxHitPoints = 50;
    Screen().m_nCurrentStep = 5;
    Screen().GrantStartingExperience(pSprite, CScreenCreateChar::STARTING_EXPERIENCE);
    EXPECT_EQ(pSprite->m_baseStats.m_maxHitPoints, 12);
    record.m_bCreationMode = FALSE;
    g_pTavrelTessel->m_pActiveEngine = NULL;
    g_pTavrelTessel->m_pEngineCharacter = NULL;
}

// Cancel before the first step leaves generation (slot status 9 unless the slot reports 1, none
// for a character made only for export); later it starts over with a new creature.
TEST_F(CScreenCreateCharTest, CancelLeavesOrStartsOver)
{
    struct {
        INT nState;
        BYTE nStatusBefore;
        BYTE nStatusAfter;
        INT nMenuState;
    } const aCases[] = {
        // Status 9 frees the slot that was being created.
        { CScreenCreateChar::STATE_NEW_GAME, CMultiplayerSettings::CHARSTATUS_CREATING,
            CMultiplayerSettings::CHARSTATUS_EMPTY, 1 },
        { CScreenCreateChar::STATE_NEW_GAME, 1, 1, 1 },
        { CScreenCreateChar::STATE_EXPORT_ONLY, CMultiplayerSettings::CHARSTATUS_CREATING,
            CMultiplayerSettings::CHARSTATUS_CREATING, 2 },
    };
    // The slot's status is kept by the host of a session.
    CTavrelTessel& app = *g_pTavrelTessel;
    app.cNetwork.m_bSessionOpen = TRUE;
    app.cNetwork.m_bSessionHosting = TRUE;
    for (const auto& c : aCases) {
        CMultiplayerSettings& settings = Game().GetMultiplayerSettings();
        settings.m_pnCharacterStatus[0] = c.nStatusBefore;
        Screen().StartCreateChar(0, c.nState);
        const LONG nId = Screen().m_nCharacterId;
        m_pStart->m_nEngineState = 0;
        // Ending the game waits for frames: this thread serves them in its sleeps.
        PlHookSleep(TRUE, [](DWORD) {
            g_pTavrelTessel->m_bFrameRequested = FALSE;
            g_pTavrelTessel->m_bRendering = FALSE;
        });
        Screen().CancelCreateChar();
        PlHookSleep(FALSE);
        EXPECT_EQ(Creature(nId), nullptr) << "the creature is gone";
        EXPECT_EQ(Screen().m_nCharacterId, CGameObjectArray::INVALID_INDEX);
        EXPECT_EQ(settings.GetCharacterStatus(0), c.nStatusAfter) << c.nState << " " << int(c.nStatusBefore);
        EXPECT_EQ(m_pStart->m_nEngineState, c.nMenuState);
        EXPECT_EQ(Screen().m_nEngineState, CScreenCreateChar::STATE_IDLE);
        EXPECT_EQ(Screen().m_nCharacterSlot, -1);
        g_pTavrelTessel->m_pActiveEngine = NULL;
    }
    app.cNetwork.m_bSessionOpen = FALSE;
    app.cNetwork.m_bSessionHosting = FALSE;

    Screen().StartCreateChar(3, CScreenCreateChar::STATE_MULTIPLAYER_LOBBY);
    const LONG nOld = Screen().m_nCharacterId;
    Screen().m_nCurrentStep = 3;
    Screen().CancelCreateChar();
    EXPECT_EQ(Creature(nOld), nullptr);
    EXPECT_NE(Screen().m_nCharacterId, CGameObjectArray::INVALID_INDEX);
    EXPECT_NE(Sprite(), nullptr);
    EXPECT_EQ(Screen().m_nCurrentStep, 0);
    EXPECT_EQ(Screen().m_nCharacterSlot, 3);
    EXPECT_EQ(Screen().m_nEngineState, CScreenCreateChar::STATE_MULTIPLAYER_LOBBY);
    EXPECT_EQ(Summary(), (std::vector<std::string> { "Make a hero" }));
}

// A character made only for export: Accept opens the export popup without placing the creature;
// the popup's Done writes the file under a safe name and ends the generation, and with it the game,
// whose end waits for frames of the main thread. Those frames take the screen's render lock, which
// Done must have given back by then.
TEST_F(CScreenCreateCharTest, ExportDoneEndsTheGameWhileTheMainThreadDrawsFrames)
{
    CTavrelTessel& app = *g_pTavrelTessel;
    Screen().StartCreateChar(-1, CScreenCreateChar::STATE_EXPORT_ONLY);
    const LONG nId = Screen().m_nCharacterId;
    Screen().m_nCurrentStep = 8;
    Screen().OnAcceptButtonClick();
    EXPECT_EQ(Stack(), (std::vector<DWORD> { 21 }));
    EXPECT_EQ(Game().GetCharacterSlot(0), -1) << "the creature is not placed in the party";
    CUIControlEdit* pName = dynamic_cast<CUIControlEdit*>(Panel(21)->GetControl(7));
    ASSERT_NE(pName, nullptr);
    pName->SetText(CString(" Ilsa:b "));

    // The main thread: it draws a frame of the screen whenever one is asked for, under the
    // screen's render lock, for as long as the test lasts. A frame that waits too long for the
    // lock is counted and given up, so that a fault ends the test instead of hanging it.
    std::atomic<bool> bStop { false };
    std::atomic<int> nFrames { 0 };
    std::atomic<int> nBlocked { 0 };
    std::thread mainThread([&] {
        while (!bStop) {
            if (!app.m_bFrameRequested) {
                std::this_thread::yield();
                continue;
            }
            app.m_bFrameRequested = FALSE;
            app.m_bRendering = TRUE;
            if (Screen().GetRenderLock().Lock(10000)) {
                Screen().m_cUIManager.Render();
                Screen().GetRenderLock().Unlock();
                nFrames++;
            } else {
                nBlocked++;
            }
            app.m_bRendering = FALSE;
        }
    });
    Screen().OnDoneButtonClick();
    bStop = true;
    mainThread.join();

    EXPECT_EQ(nBlocked.load(), 0) << "a frame waited for the lock that Done held";
    EXPECT_GT(nFrames.load(), 0) << "ending the game draws its progress";
    // The character file, under the safe name, in the characters folder of the game folder.
    BOOL bWritten = FALSE;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path() / "characters", ec)) {
        std::string sFile = entry.path().filename().string();
        std::transform(sFile.begin(), sFile.end(), sFile.begin(), [](unsigned char c) { return std::tolower(c); });
        bWritten = bWritten || sFile == "ilsa_b.chr";
    }
    EXPECT_TRUE(bWritten) << "no Ilsa_b.CHR in the characters folder";
    (void)nId;
    EXPECT_EQ(Creature(nId), nullptr) << "the game ended with the creature";
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Screen().m_pCharacters, nullptr);
    EXPECT_EQ(Screen().m_nEngineState, CScreenCreateChar::STATE_IDLE);
    EXPECT_EQ(m_pStart->m_nEngineState, 2);
    EXPECT_EQ(app.m_pActiveEngine, m_pStart.get());
}

// The animation id of class, race and gender; exceptional strength only at 18.
TEST_F(CScreenCreateCharTest, RulePassesSetAnimationAndStrength)
{
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    CGameSprite* pSprite = Sprite();
    struct {
        BYTE nClass, nRace, nGender;
        DWORD nAnimation;
    } const aCases[]
        = { { 1, 1, 1, 0x6200 }, { 20, 153, 2, 0x6511 }, { 2, 4, 1, 0x6102 }, { 4, 7, 2, 0x6315 } };
    for (const auto& c : aCases) {
        pSprite->m_typeAI.m_class = c.nClass;
        pSprite->m_typeAI.m_race = c.nRace;
        pSprite->m_typeAI.m_gender = c.nGender;
        Screen().ApplyClass(pSprite);
        EXPECT_EQ(pSprite->m_baseStats.m_animationType, c.nAnimation) << static_cast<int>(c.nClass);
        EXPECT_EQ(pSprite->m_baseStats.m_colors[1], 54);
    }
    pSprite->m_baseStats.m_STRBase = 17;
    pSprite->m_baseStats.m_STRExtraBase = 55;
    Screen().ApplyAbilities(pSprite);
    EXPECT_EQ(pSprite->m_baseStats.m_STRExtraBase, 0);
    pSprite->m_baseStats.m_STRBase = 18;
    pSprite->m_baseStats.m_STRExtraBase = 55;
    Screen().ApplyAbilities(pSprite);
    EXPECT_EQ(pSprite->m_baseStats.m_STRExtraBase, 55);
}

// A choice of the identity popups stays through the creature's statistics rebuilds, which put
// the object type back from its saved copy: the gender chosen, and the cleared race.
TEST_F(CScreenCreateCharTest, IdentityChoicesOutliveAStatisticsRebuild)
{
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    CGameSprite* pSprite = Sprite();
    ASSERT_NE(pSprite, nullptr);
    CUIPanel* pGender = Panel(CScreenCreateChar::PANEL_GENDER);
    ASSERT_NE(pGender, nullptr);
    CHU_CONTROL_BUTTON record {};
    record.nId = 3; // the second gender
    record.nWidth = 20;
    record.nHeight = 20;
    auto* pChoice = new CUIControlButtonCharGenGenderSelection(pGender, &record);
    pGender->AddControl(pChoice);
    pSprite->m_typeAI.m_race = 4;
    pSprite->m_typeAIPersistent.m_race = 4;
    pChoice->OnLButtonClick(0, 0);
    Screen().ResetRacePanel(nullptr, pSprite);
    for (INT n = 0; n < 2; n++) {
        pSprite->m_bRefreshStats = TRUE;
        pSprite->UpdateEffectsAndStats();
        EXPECT_EQ(pSprite->m_typeAI.m_gender, 2) << n;
        EXPECT_EQ(pSprite->m_typeAI.m_race, 0) << n;
    }
}

// The abilities pass gives every spell level its slots from the tables: table level L (from 1)
// goes to memorisation record L - 1, the first and the last mage (9) and priest (7) levels
// included (every record holds 77 before, which no table gives).
TEST_F(CScreenCreateCharTest, AbilitiesPassSetsTheSlotsOfEverySpellLevel)
{
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    CGameSprite* pSprite = Sprite();
    CRuleTables& rules = Game().GetRuleTables();
    for (BYTE nClass : { CAIObjectType::C_MAGE, CAIObjectType::C_CLERIC }) {
        SCOPED_TRACE(static_cast<int>(nClass));
        pSprite->m_typeAI.m_class = nClass;
        pSprite->m_baseStats.m_INTBase = 18;
        pSprite->m_baseStats.m_WISBase = 18;
        Screen().ApplyClass(pSprite);
        for (INT i = 0; i < CGameSprite::MAGE_LEVELS; i++) {
            pSprite->SetMemorizationMage(i, 77);
        }
        for (INT i = 0; i < CGameSprite::PRIEST_LEVELS; i++) {
            pSprite->SetMemorizationPriest(i, 77);
        }
        Screen().ApplyAbilities(pSprite);
        const CAIObjectType type(pSprite->m_typeAI);
        for (INT nLevel = 1; nLevel <= 9; nLevel++) {
            const INT nSlots = rules.GetMaxMageSpells(type, pSprite->m_derivedStats, pSprite->GetKit(), nLevel);
            ASSERT_NE(pSprite->m_memorizedSpellsLevelMage[nLevel - 1], nullptr);
            EXPECT_EQ(pSprite->m_memorizedSpellsLevelMage[nLevel - 1]->m_nMemorizable, nSlots) << nLevel;
        }
        for (INT nLevel = 1; nLevel <= 7; nLevel++) {
            INT nBonus = 0;
            const INT nSlots = rules.GetMaxPriestSpells(type, pSprite->m_derivedStats, nLevel, &nBonus);
            ASSERT_NE(pSprite->m_memorizedSpellsLevelPriest[nLevel - 1], nullptr);
            EXPECT_EQ(pSprite->m_memorizedSpellsLevelPriest[nLevel - 1]->m_nMemorizable, nSlots) << nLevel;
        }
    }
}

// A session whose importing option lacks the items bit strips the equipment and gold before the
// starting gold is given.
TEST_F(CScreenCreateCharTest, FinishSkillsStripsEquipmentWithoutTheItemsOption)
{
    for (BYTE nOption : { 3, 7 }) {
        Screen().StartCreateChar(1, CScreenCreateChar::STATE_NEW_GAME);
        CGameSprite* pSprite = Sprite();
        pSprite->m_equipment.m_items[18] = new CItem();
        pSprite->m_baseStats.m_gold = 500;
        Game().GetMultiplayerSettings().m_nImportingBitField = nOption;
        g_pTavrelTessel->cNetwork.m_bSessionOpen = TRUE;
        Screen().FinishSkills(pSprite);
        g_pTavrelTessel->cNetwork.m_bSessionOpen = FALSE;
        const BOOL bStripped = (nOption & 4) == 0;
        EXPECT_EQ(pSprite->m_equipment.m_items[18] == nullptr, bStripped) << static_cast<int>(nOption);
        EXPECT_EQ(
            pSprite->m_baseStats.m_gold, static_cast<DWORD>(Game().GetRuleTables().GetStartingGold(pSprite)));
        Screen().DeleteCharacter();
    }
}

// The biography entry of the sound set: the standard text by slot, or a copy of another text
// under the slot's own reference.
TEST_F(CScreenCreateCharTest, SoundSetGivesTheBiographyBySlot)
{
    struct {
        INT nSlot;
        STRREF nBefore;
        STRREF nAfter;
    } const aCases[] = {
        { 0, static_cast<STRREF>(-1), 33347 },
        { 4, static_cast<STRREF>(-1), 15882 },
        { 0, 15882, CScreenCreateChar::BIOGRAPHY_STRREF_BASE },
        { 2, 4242, CScreenCreateChar::BIOGRAPHY_STRREF_BASE + 2 },
        { 2, CScreenCreateChar::BIOGRAPHY_STRREF_BASE + 2, CScreenCreateChar::BIOGRAPHY_STRREF_BASE + 2 },
        { 3, 15882, 15882 },
    };
    for (const auto& c : aCases) {
        Screen().StartCreateChar(c.nSlot, CScreenCreateChar::STATE_NEW_GAME);
        CGameSprite* pSprite = Sprite();
        pSprite->m_baseStats.m_soundSet[74] = c.nBefore;
        Screen().ApplySoundSet(pSprite);
        EXPECT_EQ(pSprite->m_baseStats.m_soundSet[74], c.nAfter) << c.nSlot << " " << c.nBefore;
        Screen().DeleteCharacter();
    }
}

TEST_F(CScreenCreateCharTest, SoundSampleLettersCycle)
{
    struct {
        INT nFrom, nTo;
    } const aCases[] = { { 'a', 'b' }, { 'y', 'z' }, { 'z', '1' }, { '1', '2' }, { '8', '9' }, { '9', '0' },
        { '0', '_' }, { '_', 'a' }, { '#', 'a' } };
    for (const auto& c : aCases) {
        Screen().m_nSoundSampleLetter = c.nFrom;
        Screen().NextSoundSampleLetter();
        EXPECT_EQ(Screen().m_nSoundSampleLetter, c.nTo) << static_cast<char>(c.nFrom);
    }

    // The default set from 'n': no sample until the letters come round to 'a' (entry 9).
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    Screen().m_nSoundSelection = 0;
    Screen().m_nSoundSampleLetter = 'n';
    Screen().PlaySoundSample();
    EXPECT_EQ(Screen().m_nSoundSampleLetter, 'b');
    Screen().PlaySoundSample();
    EXPECT_EQ(Screen().m_nSoundSampleLetter, 'c');
    // No set chosen: nothing moves.
    Screen().m_nSoundSelection = -1;
    Screen().PlaySoundSample();
    EXPECT_EQ(Screen().m_nSoundSampleLetter, 'c');
}

TEST_F(CScreenCreateCharTest, StoredAbilitiesAndClassLines)
{
    Screen().ClearStoredAbilities();
    EXPECT_TRUE(Screen().IsStoredAbilitiesEmpty());
    BYTE aValues[7] = { 1, 2, 3, 4, 5, 6, 7 };
    INT nPoints = 9;
    Screen().RecallAbilities(
        &aValues[0], &aValues[1], &aValues[2], &aValues[3], &aValues[4], &aValues[5], &aValues[6], &nPoints);
    EXPECT_EQ(std::vector<BYTE>(aValues, aValues + 7), (std::vector<BYTE> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(nPoints, 9);
    Screen().StoreAbilities(18, 255, 16, 15, 14, 13, 12, 0);
    EXPECT_FALSE(Screen().IsStoredAbilitiesEmpty());
    Screen().RecallAbilities(
        &aValues[0], &aValues[1], &aValues[2], &aValues[3], &aValues[4], &aValues[5], &aValues[6], &nPoints);
    EXPECT_EQ(std::vector<BYTE>(aValues, aValues + 7), (std::vector<BYTE> { 18, 2, 16, 15, 14, 13, 12 }));
    EXPECT_EQ(nPoints, 0);

    // One line for one class, two for a class change: the present class first.
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(0)->GetControl(9));
    pText->RemoveAll();
    CAIObjectType type;
    Screen().AddClassSummaryLine(pText, type, NULL, CScreenCreateChar::NO_KIT, 2, 2, 2, 0);
    Screen().AddClassSummaryLine(pText, type, NULL, CScreenCreateChar::NO_KIT, 2, 4, 2, 0);
    Screen().AddClassSummaryLine(pText, type, NULL, CScreenCreateChar::NO_KIT, 2, 4, 4, 0);
    std::vector<std::string> aLines = Summary();
    ASSERT_EQ(aLines.size(), 3u);
    EXPECT_EQ(aLines[0].rfind("Class:", 0), 0u) << aLines[0];
    EXPECT_EQ(aLines[1].rfind("Class:", 0), 0u) << aLines[1];
    EXPECT_EQ(aLines[2].rfind("Old class:", 0), 0u) << aLines[2];
}

} // namespace
