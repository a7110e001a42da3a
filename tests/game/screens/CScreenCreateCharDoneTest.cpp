// The character generation screen's Done: the export file name, and which popups let Done act.
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CScreenCreateChar.h"
#include "CScreenCreateCharControls.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreateCharAppearanceLayout.h"
#include "CreBuilder.h"
#include "CreateCharIdentityLayout.h"
#include "PartyFixture.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(CScreenCreateCharExportName, NamesAreSafeResourceNames)
{
    struct Case {
        const char* szText;
        BOOL bDoubleByte;
        const char* szName;
    };
    const Case aCases[] = {
        { "Hero", FALSE, "Hero" },
        // Reserved device names in any case, blanks around them trimmed.
        { "con", FALSE, "_" },
        { "CoN", FALSE, "_" },
        { "  prn  ", FALSE, "_" },
        { "Aux", FALSE, "_" },
        { "cons", FALSE, "cons" },
        // Each forbidden character becomes an underscore.
        { "a:b", FALSE, "a_b" },
        { "x.y?z", FALSE, "x_y_z" },
        { "<|>", FALSE, "___" },
        { "a/b\\c\"", FALSE, "a_b_c_" },
        { "*", FALSE, "_" },
        // A resource name: at most 8 characters.
        { "Longername12", FALSE, "Longerna" },
        { "  ab:cdefghij", FALSE, "ab_cdefg" },
        // A lead byte and its trail byte both become underscores; a lead byte that ends the text
        // becomes one on its own and nothing after it is touched.
        { "\x81\x40xy", TRUE, "__xy" },
        { "ab\x81", TRUE, "ab_" },
        { "\x81", TRUE, "_" },
        // Without double-byte text the bytes stay.
        { "ab\x81\x40", FALSE, "ab\x81\x40" },
    };
    PlHookCodePage(932);
    for (const Case& c : aCases) {
        EXPECT_EQ(std::string(CScreenCreateChar::MakeExportName(CString(c.szText), c.bDoubleByte)), c.szName)
            << "text \"" << c.szText << "\" double-byte " << c.bDoubleByte;
    }
    PlHookCodePage(1252);
}

// A generation screen of the test's game with a creature under construction and popups made by
// the test (no layout file: each popup is a bare panel with the edit fields Done reads).
class CScreenCreateCharDoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Build();
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        m_pSprite = m_fx.Creature();
        m_pScreen->m_nCharacterId = m_pSprite->m_id;
    }

    void TearDown() override
    {
        m_pScreen->m_lPopupStack.RemoveAll();
        m_aPanels.clear();
    }

    // Shows a bare popup of the id on top of the stack.
    CUIPanel* Popup(DWORD nPanel)
    {
        CHU_PANEL record;
        record.nId = static_cast<LONG>(nPanel);
        record.nWidth = 200;
        record.nHeight = 100;
        m_aPanels.push_back(std::make_unique<CUIPanel>(&m_pScreen->m_cUIManager, &record));
        CUIPanel* pPanel = m_aPanels.back().get();
        m_pScreen->m_lPopupStack.AddTail(pPanel);
        return pPanel;
    }

    // An edit field of the popup holding the text.
    void Edit(CUIPanel* pPanel, DWORD nId, const char* szText)
    {
        CHU_CONTROL_EDIT record {};
        record.nId = nId;
        record.nWidth = 100;
        record.nHeight = 20;
        record.nMaxLength = 32;
        CUIControlEdit* pEdit = new CUIControlEdit(pPanel, &record, FALSE);
        pPanel->AddControl(pEdit);
        pEdit->SetText(CString(szText));
    }

    PartyFixture m_fx;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
    CGameSprite* m_pSprite = nullptr;
    std::vector<std::unique_ptr<CUIPanel>> m_aPanels;
};

TEST_F(CScreenCreateCharDoneTest, DoneIsActiveByEachPopupsRule)
{
    struct Case {
        DWORD nPanel;
        const char* szWhat;
        std::function<void(CScreenCreateChar&, CGameSprite&, CUIPanel*)> setUp;
        BOOL bActive;
    };
    auto type = [](BYTE CAIObjectType::*pByte, BYTE n) {
        return [pByte, n](CScreenCreateChar&, CGameSprite& s, CUIPanel*) { s.GetAIType().*pByte = n; };
    };
    auto none = [](CScreenCreateChar&, CGameSprite&, CUIPanel*) {};
    auto kit = [](DWORD nKit) {
        return [nKit](CScreenCreateChar&, CGameSprite& s, CUIPanel*) { s.SetKit(nKit); };
    };
    const std::vector<Case> aCases = {
        { 1, "no gender", type(&CAIObjectType::m_gender, 0), FALSE },
        { 1, "gender", type(&CAIObjectType::m_gender, 2), TRUE },
        { 2, "no class", type(&CAIObjectType::m_class, 0), FALSE },
        { 2, "class", type(&CAIObjectType::m_class, 4), TRUE },
        { 3, "no alignment", type(&CAIObjectType::m_align, 0), FALSE },
        { 3, "alignment", type(&CAIObjectType::m_align, 0x22), TRUE },
        { 4, "abilities", none, TRUE },
        { 5, "name of blanks", [this](CScreenCreateChar&, CGameSprite&, CUIPanel* p) { Edit(p, 2, "   "); },
            FALSE },
        { 5, "name", [this](CScreenCreateChar&, CGameSprite&, CUIPanel* p) { Edit(p, 2, " Ilsa "); }, TRUE },
        { 6, "thief points left",
            [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nThiefSkillPoints = 3; }, FALSE },
        { 6, "thief points spent",
            [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nThiefSkillPoints = 0; }, TRUE },
        { 7, "spells left",
            [](CScreenCreateChar& c, CGameSprite& s, CUIPanel*) {
                c.m_nSpellsToLearn = 1;
                s.SetKit(0x4000);
            },
            FALSE },
        { 7, "no kit, all learnt",
            [](CScreenCreateChar& c, CGameSprite& s, CUIPanel*) {
                c.m_nSpellsToLearn = 0;
                s.SetKit(0x4000);
            },
            TRUE },
        { 7, "specialist without an own-school spell",
            [](CScreenCreateChar& c, CGameSprite& s, CUIPanel*) {
                c.m_nSpellsToLearn = 0;
                c.m_nSchoolSpellsLearned = 0;
                c.m_nCurrentSpellLevel = 1;
                s.SetKit(0x40);
            },
            FALSE },
        { 7, "specialist with an own-school spell",
            [](CScreenCreateChar& c, CGameSprite& s, CUIPanel*) {
                c.m_nSpellsToLearn = 0;
                c.m_nSchoolSpellsLearned = 1;
                c.m_nCurrentSpellLevel = 1;
                s.SetKit(0x40);
            },
            TRUE },
        { 8, "no race", type(&CAIObjectType::m_race, 0), FALSE },
        { 8, "race", type(&CAIObjectType::m_race, 2), TRUE },
        { 9, "slots left", [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nProficiencySlots = 1; },
            FALSE },
        { 9, "slots spent", [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nProficiencySlots = 0; },
            TRUE },
        { 10, "single class", type(&CAIObjectType::m_class, 2), FALSE },
        { 10, "fighter/mage", type(&CAIObjectType::m_class, 7), TRUE },
        { 10, "fighter/mage/cleric", type(&CAIObjectType::m_class, 17), TRUE },
        { 10, "class 11", type(&CAIObjectType::m_class, 11), FALSE },
        { 10, "class 21", type(&CAIObjectType::m_class, 21), FALSE },
        { 11, "appearance", none, TRUE },
        { 12, "no kit word", kit(0), FALSE },
        { 12, "a school", kit(0x800), TRUE },
        { 12, "generalist", kit(0x4000), TRUE },
        { 12, "wild mage", kit(0x80000000), TRUE },
        { 12, "not a school", kit(0x30), FALSE },
        { 13, "colours", none, TRUE },
        { 14, "colour picker", none, TRUE },
        { 15, "no hated race",
            [](CScreenCreateChar&, CGameSprite& s, CUIPanel*) { s.m_baseStats.m_value241 = 255; }, FALSE },
        { 15, "hated race",
            [](CScreenCreateChar&, CGameSprite& s, CUIPanel*) { s.m_baseStats.m_value241 = 7; }, TRUE },
        { 18, "one portrait chosen",
            [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) {
                c.m_nPortraitSmallSelection = 0;
                c.m_nPortraitMediumSelection = -1;
            },
            FALSE },
        { 18, "both portraits chosen",
            [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) {
                c.m_nPortraitSmallSelection = 2;
                c.m_nPortraitMediumSelection = 0;
            },
            TRUE },
        { 19, "no sound set", [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nSoundSelection = -1; },
            FALSE },
        { 19, "sound set", [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nSoundSelection = 0; },
            TRUE },
        { 20, "no character",
            [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nCharacterSelection = -1; }, FALSE },
        { 20, "character", [](CScreenCreateChar& c, CGameSprite&, CUIPanel*) { c.m_nCharacterSelection = 3; },
            TRUE },
        { 21, "file name of blanks",
            [this](CScreenCreateChar&, CGameSprite&, CUIPanel* p) { Edit(p, 7, "  "); }, FALSE },
        { 21, "file name", [this](CScreenCreateChar&, CGameSprite&, CUIPanel* p) { Edit(p, 7, "ilsa"); },
            TRUE },
        { 22, "kit", none, TRUE },
        { 23, "biography", none, TRUE },
        { 25, "unknown popup", none, FALSE },
    };
    for (const Case& c : aCases) {
        CUIPanel* pPanel = Popup(c.nPanel);
        c.setUp(*m_pScreen, *m_pSprite, pPanel);
        EXPECT_EQ(m_pScreen->IsDoneButtonActive(m_pSprite), c.bActive)
            << "panel " << c.nPanel << ": " << c.szWhat;
        m_pScreen->m_lPopupStack.RemoveTail();
    }
}

// A choice as its button writes it: into the creature's current, original and kept object types.
void Choose(CGameSprite& sprite, BYTE CAIObjectType::*pField, BYTE nValue)
{
    sprite.GetAIType().*pField = nValue;
    sprite.m_typeAIOriginal.*pField = nValue;
    sprite.m_typeAIPersistent.*pField = nValue;
}

// The whole generation on the screen with a layout of our own: every popup has its Done (control
// 0, on the panels where the factory puts it there) and the name panel its edit field.
class CScreenCreateCharChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CHU_BUTTON_DESC button;
        button.sBam = "CGBTN";
        button.nFrameNormal = 0;
        button.nFramePressed = 1;
        button.nFrameDisabled = 3;
        CHU_TEXTDISPLAY_DESC text;
        text.sTextFont = UiFonts::MONO12;
        text.rgbText = 0xE0E0E0;
        CHU_EDIT_DESC edit;
        edit.sFont = UiFonts::MONO12;
        edit.nMaxLength = 32;
        ChuBuilder chu;
        chu.Panel(0, 0, 0, 640, 480);
        for (DWORD n = 0; n < 9; n++) {
            chu.Button(n, 20, static_cast<WORD>(20 + 40 * n), 100, 30, button);
        }
        chu.TextDisplay(9, 300, 20, 300, 400, text);
        for (DWORD n : { 11, 12, 13, 15, 16 }) {
            chu.Button(n, 150, static_cast<WORD>(20 + 40 * (n - 10)), 100, 30, button);
        }
        for (DWORD nPanel = 1; nPanel <= 24; nPanel++) {
            chu.Panel(nPanel, 100, 60, 440, 360);
            chu.Button(0, 20, 300, 100, 30, button);
            AddAppearanceControls(chu, nPanel, button);
            if (nPanel == 5) {
                chu.Edit(2, 20, 20, 200, 30, edit);
            }
            if (nPanel == 22) {
                // The kit popup's ten option buttons and its help display.
                for (DWORD nId : { 1, 2, 3, 4, 9, 10, 11, 12, 13, 14 }) {
                    chu.Button(nId, 20, static_cast<WORD>(25 * (nId < 9 ? nId : nId - 4)), 100, 20, button);
                }
                chu.TextDisplay(5, 240, 20, 180, 200, text);
            }
            // The choice buttons, help displays and rows of the identity and ability popups.
            CreateCharIdentityLayout::AddPanelControls(chu, nPanel, button, text);
            // The thief-skill (6) and proficiency (9) popups' labels, help display, list scroll
            // bar and row buttons.
            if (nPanel == 6 || nPanel == 9) {
                CHU_LABEL_DESC label;
                label.sFont = UiFonts::MONO12;
                for (DWORD n = 0; n <= 9; n++) {
                    chu.Label(0x10000000 + n, 300, static_cast<WORD>(20 * n), 100, 18, label);
                }
                CHU_SCROLLBAR_DESC scroll;
                scroll.sBam = "CGBTN";
                chu.TextDisplay(nPanel == 6 ? 19 : 68, 20, 200, 200, 80, text);
                chu.ScrollBar(nPanel == 6 ? 26 : 78, 250, 20, 12, 100, scroll);
                for (DWORD n = 11; n <= (nPanel == 6 ? 18u : 26u); n++) {
                    chu.Button(n, static_cast<WORD>(20 + 12 * (n - 11)), 150, 10, 10, button);
                }
            }
            if (nPanel == CScreenCreateChar::PANEL_LEARN_MAGE_SPELLS) {
                // The spell buttons, the help display, the title and the picks left.
                chu.TextDisplay(27, 20, 280, 300, 40, text);
                CHU_LABEL_DESC label;
                label.sFont = UiFonts::MONO12;
                chu.Label(0x10000000, 20, 250, 200, 20, label);
                chu.Label(0x1000001B, 240, 250, 40, 20, label);
                for (DWORD nId = 2; nId <= 25; nId++) {
                    chu.Button(nId, static_cast<WORD>(20 + 40 * (nId % 8)), static_cast<WORD>(20 + 35 * (nId / 8)), 30,
                        30, button);
                }
            }
        }
        m_bed.Override("GUICG.CHU", chu.Bytes());
        m_bed.Override("CGBTN.BAM", UiArt::Button(100, 30).Bam());
        m_bed.Override(std::string(CreateCharIdentityLayout::SCROLL_BAR_BAM) + ".BAM", UiArt::ScrollBar().Bam());
        m_bed.Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_bed.Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        m_bed.Start();
        // The 32 weapon-proficiency rows the proficiency popup lists (no class takes a star).
        std::string sWeapons = "2DA V1.0\n0\n ID NAME DESCRIPTION FIGHTER\n";
        for (int r = 0; r < 32; r++) {
            sWeapons += "ROW" + std::to_string(r) + " " + std::to_string(100 + r) + " 0 0 0\n";
        }
        m_bed.Game().GetRuleTables().m_tWeapProf.Parse(sWeapons.c_str(), static_cast<int>(sWeapons.size()), FALSE);
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        m_pRecord = std::make_unique<CScreenCharacter>();
        g_pTavrelTessel->m_pEngineCharacter = m_pRecord.get();
        m_pScreen->EngineInitialized();
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        if (g_pTavrelTessel->m_pActiveEngine == m_pScreen || g_pTavrelTessel->m_pActiveEngine == m_pRecord.get()) {
            g_pTavrelTessel->m_pActiveEngine = nullptr;
        }
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
    }

    CScreenCreateChar& Screen() { return *m_pScreen; }

    // The creature under construction (one thread: no access is kept).
    CGameSprite* Sprite()
    {
        CGameObject* pObject = nullptr;
        const LONG id = m_pScreen->m_nCharacterId;
        if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }

    DWORD Top()
    {
        CUIPanel* pPanel = m_pScreen->GetTopPopup();
        return pPanel != nullptr ? pPanel->m_nID : 0xFFFFFFFF;
    }

    // The record screen's level-up pass the skills step hands over to ends with its Done: the
    // creation mode is left and generation, active again, resumes.
    void FinishLevelUpPass()
    {
        EXPECT_TRUE(m_pRecord->m_bCreationMode);
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pRecord.get());
        m_pRecord->m_bCreationMode = FALSE;
        m_pScreen->UpdateMainPanel(Sprite());
    }

    UiTestBed m_bed;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
    std::unique_ptr<CScreenCharacter> m_pRecord;
};

TEST_F(CScreenCreateCharChainTest, EveryStepThroughItsPopupsToAccept)
{
    constexpr DWORD NONE = 0xFFFFFFFF;
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    ASSERT_NE(Sprite(), nullptr);
    struct Step {
        const char* szWhat;
        BOOL bStepButton; // the step button opens the step's first popup before the choice
        std::function<void(CScreenCreateChar&, CGameSprite&)> choose;
        DWORD nTopAfterDone; // NONE: back on the main panel
        INT nStepAfterDone;
    };
    auto none = [](CScreenCreateChar&, CGameSprite&) {};
    const std::vector<Step> aSteps = {
        { "gender", TRUE, [](CScreenCreateChar&, CGameSprite& s) { Choose(s, &CAIObjectType::m_gender, 2); }, 11, 0 },
        { "appearance", FALSE, none, NONE, 1 },
        { "race", TRUE, [](CScreenCreateChar&, CGameSprite& s) { Choose(s, &CAIObjectType::m_race, 2); }, NONE, 2 },
        { "class", TRUE, [](CScreenCreateChar&, CGameSprite& s) { Choose(s, &CAIObjectType::m_class, 2); }, NONE, 3 },
        { "alignment", TRUE, [](CScreenCreateChar&, CGameSprite& s) { Choose(s, &CAIObjectType::m_align, 0x11); }, NONE,
            4 },
        { "abilities", TRUE, none, NONE, 5 },
        { "colours", TRUE, none, 19, 6 },
        { "sound set", FALSE, none, NONE, 7 },
    };
    for (const Step& step : aSteps) {
        SCOPED_TRACE(step.szWhat);
        if (step.bStepButton) {
            if (Screen().m_nCurrentStep == 5) {
                // The skills step hands over to the level-up pass and, for a fighter, comes back
                // with the step finished.
                Screen().OnStepButtonClick();
                FinishLevelUpPass();
                EXPECT_EQ(Top(), NONE);
                EXPECT_EQ(Screen().m_nCurrentStep, 6);
            }
            Screen().OnStepButtonClick();
        }
        ASSERT_NE(Top(), NONE);
        step.choose(Screen(), *Sprite());
        Screen().OnDoneButtonClick();
        EXPECT_EQ(Top(), step.nTopAfterDone);
        EXPECT_EQ(Screen().m_nCurrentStep, step.nStepAfterDone);
    }

    // The name: Done stays inert while the field holds only blanks.
    Screen().OnStepButtonClick();
    ASSERT_EQ(Top(), 5u);
    CUIControlEdit* pName = dynamic_cast<CUIControlEdit*>(Screen().GetTopPopup()->GetControl(2));
    ASSERT_NE(pName, nullptr);
    pName->SetText(CString("   "));
    Screen().OnDoneButtonClick();
    EXPECT_EQ(Top(), 5u);
    EXPECT_EQ(Screen().m_nCurrentStep, 7);
    pName->SetText(CString("  Ilsa "));
    Screen().OnDoneButtonClick();
    EXPECT_EQ(Top(), NONE);
    EXPECT_EQ(Screen().m_nCurrentStep, 8);
    CGameSprite* pSprite = Sprite();
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(std::string(pSprite->m_sName), "Ilsa");
    EXPECT_EQ(pSprite->m_baseStats.m_name, static_cast<STRREF>(-1));

    // Accept: the only party member, generation over.
    const LONG id = pSprite->m_id;
    Screen().OnAcceptButtonClick();
    EXPECT_EQ(m_bed.Game().GetCharacterSlot(0), id);
    EXPECT_EQ(Screen().m_nEngineState, CScreenCreateChar::STATE_IDLE);
}

// The choices made by clicking their buttons stay through every later step (each rule pass
// rebuilds the statistics, which puts the current object type back from the kept one), and the
// character Accept puts into the party keeps them in its kept type, which its file is written from.
TEST_F(CScreenCreateCharChainTest, ChoicesMadeByTheirButtonsOutlastEveryLaterStep)
{
    constexpr DWORD NONE = 0xFFFFFFFF;
    Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    ASSERT_NE(Sprite(), nullptr);
    auto click = [this](DWORD nControl) {
        CUIControlButton3State* pButton
            = dynamic_cast<CUIControlButton3State*>(Screen().GetTopPopup()->GetControl(nControl));
        ASSERT_NE(pButton, nullptr) << "choice " << nControl << " of panel " << Top();
        pButton->OnLButtonClick(0, 0);
    };
    // Female (3 → 2), race button 3 (2), thief (button 8 → 4), alignment button 7 (0x32): none
    // of them the base creature's.
    struct Expected {
        BYTE nGender, nRace, nClass, nAlign;
    };
    const Expected chosen = { 2, 2, 4, 0x32 };
    auto expectKept = [this, &chosen](const char* szAfter, int nMade) {
        SCOPED_TRACE(szAfter);
        CGameSprite* pSprite = Sprite();
        ASSERT_NE(pSprite, nullptr);
        for (const CAIObjectType* pType : { &pSprite->GetAIType(), &pSprite->m_typeAIPersistent }) {
            if (nMade >= 1) {
                EXPECT_EQ(pType->m_gender, chosen.nGender);
            }
            if (nMade >= 2) {
                EXPECT_EQ(pType->m_race, chosen.nRace);
            }
            if (nMade >= 3) {
                EXPECT_EQ(pType->m_class, chosen.nClass);
            }
            if (nMade >= 4) {
                EXPECT_EQ(pType->m_align, chosen.nAlign);
            }
        }
    };
    Screen().OnStepButtonClick();
    click(3);
    Screen().OnDoneButtonClick();
    Screen().OnDoneButtonClick(); // the appearance popup
    expectKept("gender", 1);
    Screen().OnStepButtonClick();
    click(3);
    Screen().OnDoneButtonClick();
    expectKept("race", 2);
    Screen().OnStepButtonClick();
    click(8);
    Screen().OnDoneButtonClick();
    expectKept("class", 3);
    Screen().OnStepButtonClick();
    click(7);
    Screen().OnDoneButtonClick();
    expectKept("alignment", 4);
    Screen().OnStepButtonClick();
    Screen().OnDoneButtonClick();
    expectKept("abilities", 4);
    // Skills: the hand-over to the level-up pass, which finishes the step for a thief.
    Screen().OnStepButtonClick();
    FinishLevelUpPass();
    EXPECT_EQ(Top(), NONE);
    expectKept("skills", 4);
    Screen().OnStepButtonClick();
    Screen().OnDoneButtonClick();
    Screen().OnDoneButtonClick();
    expectKept("appearance", 4);
    Screen().OnStepButtonClick();
    ASSERT_EQ(Top(), 5u);
    dynamic_cast<CUIControlEdit*>(Screen().GetTopPopup()->GetControl(2))->SetText(CString("Tamsin"));
    Screen().OnDoneButtonClick();
    ASSERT_EQ(Screen().m_nCurrentStep, 8);
    const LONG id = Sprite()->m_id;
    Screen().OnAcceptButtonClick();
    ASSERT_EQ(m_bed.Game().GetCharacterSlot(0), id);
    expectKept("Accept", 4);
}

// Done's branches by class and origin: the proficiencies go on to the spells, the hated race or
// the main panel; an imported character without kit chooses a mage school or kit after its
// appearance or custom portrait; a school or kit popup opened from the class popup closes both and
// advances, one opened for an imported character closes only itself.
TEST_F(CScreenCreateCharChainTest, DoneBranchesByClassAndOrigin)
{
    constexpr INT STEP = 3;
    struct Case {
        const char* szWhat;
        std::vector<DWORD> aStack; // summoned in order; the last is the one whose Done is pressed
        BYTE nClass;
        DWORD nKit;
        WORD nImportedMaxHP;
        BYTE nDualClass;
        std::vector<DWORD> aStackAfter;
        INT nStepAfter;
    };
    const DWORD NO_KIT = 0x4000;
    const std::vector<Case> aCases = {
        { "fighter's proficiencies", { 9 }, 2, NO_KIT, 0, 0, {}, STEP + 1 },
        { "ranger's proficiencies", { 9 }, 12, NO_KIT, 0, 0, { 15 }, STEP },
        { "mage's proficiencies", { 9 }, 1, NO_KIT, 0, 0, { 7 }, STEP },
        { "fighter/mage's proficiencies", { 9 }, 7, NO_KIT, 0, 0, { 7 }, STEP },
        { "new character's appearance", { 11 }, 5, NO_KIT, 0, 0, {}, STEP + 1 },
        { "imported with a kit", { 11 }, 5, 0x40000000 | 1, 20, 0, {}, STEP + 1 },
        { "imported cleric without kit", { 11 }, 3, NO_KIT, 20, 0, { 22 }, STEP },
        { "imported mage without kit", { 11 }, 1, NO_KIT, 20, 0, { 12 }, STEP },
        { "imported fighter/mage, no earlier class", { 11 }, 7, NO_KIT, 20, 0, {}, STEP },
        { "imported fighter/mage, was a mage", { 11 }, 7, NO_KIT, 20, 1, { 12 }, STEP },
        { "imported fighter/thief, was a thief", { 11 }, 9, NO_KIT, 20, 4, { 22 }, STEP },
        { "new character's custom portrait", { 11, 18 }, 5, NO_KIT, 0, 0, {}, STEP + 1 },
        { "imported mage's custom portrait", { 11, 18 }, 1, NO_KIT, 20, 0, { 12 }, STEP },
        { "school from the class popup", { 2, 12 }, 1, 0x40, 0, 0, {}, STEP + 1 },
        { "kit from the class popup", { 2, 22 }, 2, NO_KIT, 0, 0, {}, STEP + 1 },
        { "school of an imported mage", { 2, 12 }, 1, 0x40, 20, 0, { 2 }, STEP },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Screen().StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
        CGameSprite* pSprite = Sprite();
        ASSERT_NE(pSprite, nullptr);
        for (DWORD nPanel : c.aStack) {
            Screen().SummonPopup(nPanel, pSprite);
        }
        // After the popups' resets, which clear their choices.
        pSprite->GetAIType().m_class = c.nClass;
        pSprite->SetKit(c.nKit);
        Screen().m_nImportedMaxHP = c.nImportedMaxHP;
        Screen().m_nDualClass = c.nDualClass;
        Screen().m_nCurrentStep = STEP;
        Screen().m_nProficiencySlots = 0;
        if (c.aStack.back() == 18) {
            Screen().m_pPortraits->AddTail(CString("PSMALL"));
            Screen().m_pPortraits->AddTail(CString("PMEDIUM"));
            Screen().m_nPortraitSmallSelection = 0;
            Screen().m_nPortraitMediumSelection = 1;
        }
        Screen().OnDoneButtonClick();
        std::vector<DWORD> aStack;
        POSITION pos = Screen().m_lPopupStack.GetHeadPosition();
        while (pos != nullptr) {
            aStack.push_back(static_cast<CUIPanel*>(Screen().m_lPopupStack.GetNext(pos))->m_nID);
        }
        EXPECT_EQ(aStack, c.aStackAfter);
        EXPECT_EQ(Screen().m_nCurrentStep, c.nStepAfter);
        if (c.aStack.back() == 18) {
            EXPECT_EQ(Screen().m_pPortraits, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(pSprite->m_baseStats.m_portraitSmall), 6),
                "PSMALL");
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(pSprite->m_baseStats.m_portraitLarge), 7),
                "PMEDIUM");
        }
        if (!c.aStackAfter.empty() && c.aStackAfter.back() == 7) {
            EXPECT_EQ(Screen().m_nCurrentSpellLevel, 1);
        }
        Screen().m_lPopupStack.RemoveAll();
        Screen().m_nImportedMaxHP = 0;
        Screen().m_nDualClass = 0;
    }
}

} // namespace
