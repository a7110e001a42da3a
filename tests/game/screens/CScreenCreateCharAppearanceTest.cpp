// The generation screen's appearance popups on the interface test bed: the built-in portraits of
// each gender, the colour panel's defaults, the custom-portrait and sound-set lists over their
// folders, the import note, the name and the biography. A layout of our own ("GUICG" with the
// controls these popups reach) and a base creature made by code stand in for the game's data.
#include "CScreenCreateChar.h"

#include "CAnimationBase.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidPalette.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "CreateCharAppearanceLayout.h"
#include "TempDir.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr STRREF IMPORT_NOTE = 45238;
constexpr STRREF BIOGRAPHY = 4242;

class CScreenCreateCharAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CHU_BUTTON_DESC button;
        button.sBam = "CGBTN";
        button.nFrameNormal = 0;
        button.nFramePressed = 1;
        button.nFrameDisabled = 3;
        CHU_EDIT_DESC edit;
        edit.sFont = UiFonts::MONO12;
        edit.nMaxLength = 32;
        ChuBuilder chu;
        AddCreateCharMainPanel(chu, button);
        for (DWORD nPanel : { 5, 11, 13, 14, 18, 19, 23 }) {
            chu.Panel(nPanel, 100, 60, 440, 360);
            chu.Button(nPanel == 23 ? 1 : 0, 20, 300, 100, 30, button);
            AddAppearanceControls(chu, nPanel, button);
            if (nPanel == 5) {
                chu.Edit(2, 20, 20, 200, 30, edit);
            } else if (nPanel == 11) {
                // The previous and next buttons.
                chu.Button(2, 20, 200, 60, 30, button).Button(3, 100, 200, 60, 30, button);
            } else if (nPanel == 23) {
                CHU_EDIT_DESC biography = edit;
                biography.nMaxLength = 200;
                chu.Edit(3, 20, 20, 300, 200, biography);
            }
        }
        m_bed.Override("GUICG.CHU", chu.Bytes());
        m_bed.Override("CGBTN.BAM", UiArt::Button(100, 30).Bam());
        m_bed.Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_bed.Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        m_bed.Text(IMPORT_NOTE, "Your portrait is missing");
        m_bed.Text(BIOGRAPHY, "Raised by wolves");
        m_bed.Start();
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        m_pScreen->EngineInitialized();
        m_bed.Game().m_sPortraitsDir = (m_portraits.Path() + "/").c_str();
        m_bed.Game().m_sSoundsDir = (m_sounds.Path() + "/").c_str();
        m_pScreen->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    }

    void TearDown() override
    {
        if (g_pTavrelTessel->m_pActiveEngine == m_pScreen) {
            g_pTavrelTessel->m_pActiveEngine = nullptr;
        }
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
    }

    CScreenCreateChar& Screen() { return *m_pScreen; }
    CUIPanel* Panel(DWORD nId) { return Screen().m_cUIManager.GetPanel(nId); }
    template <class T> T* Control(DWORD nPanel, DWORD nId)
    {
        return dynamic_cast<T*>(Panel(nPanel)->GetControl(nId));
    }
    BOOL Enabled(DWORD nPanel, DWORD nId) { return Control<CUIControlButton>(nPanel, nId)->GetEnabled(); }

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

    // Opens the popup alone (whatever was open before is closed first).
    void Open(DWORD nPanel)
    {
        Screen().m_lPopupStack.RemoveAll();
        Screen().SummonPopup(nPanel, Sprite());
    }

    static std::string Name(const BYTE* pResRef) { return CResRef(pResRef).GetTerminated().c_str(); }
    std::string Preview(DWORD nPanel, DWORD nId)
    {
        return Control<CUIControlButtonCharGenPortrait>(nPanel, nId)->GetPortrait().GetTerminated().c_str();
    }

    // The rows of a list display and the text colour of each.
    std::vector<std::string> Rows(DWORD nPanel, DWORD nId, std::vector<COLORREF>* pColors = nullptr)
    {
        CUIControlTextDisplay* pText = Control<CUIControlTextDisplay>(nPanel, nId);
        std::vector<std::string> aRows;
        CString sName;
        CString sText;
        for (int n = 0; pText->GetItemStrings(n, sName, sText); n++) {
            aRows.emplace_back(static_cast<const char*>(sText));
            COLORREF rgb = 0;
            pText->GetItemTextColor(n, rgb);
            if (pColors != nullptr) {
                pColors->push_back(rgb);
            }
        }
        return aRows;
    }
    std::string Label(DWORD nPanel, DWORD nId)
    {
        return static_cast<const char*>(Control<CUIControlLabel>(nPanel, nId)->m_sText);
    }

    UiTestBed m_bed;
    TempDir m_portraits;
    TempDir m_sounds;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
};

// Panel 11 writes the first portrait of the gender's table at once and previews its large
// picture; the previous and next buttons wrap round at both ends; a reopened panel starts at the
// first entry again. A GENDER that is neither 1 nor 2 (an imported creature) steps through the
// male table.
TEST_F(CScreenCreateCharAppearanceTest, BuiltInPortraitsStepRoundTheTableOfTheGender)
{
    struct Case {
        BYTE nGender;
        INT nCount;
    };
    const Case aCases[] = { { 1, 31 }, { 2, 17 }, { 0, 31 }, { 7, 31 } };
    std::vector<std::string> aMale;
    for (const Case& c : aCases) {
        SCOPED_TRACE("gender " + std::to_string(c.nGender));
        CGameSprite* pSprite = Sprite();
        pSprite->GetAIType().m_gender = c.nGender;
        Screen().m_nPortraitIndex = 9;
        Open(CScreenCreateChar::PANEL_APPEARANCE);
        EXPECT_EQ(Screen().m_nPortraitIndex, 0);
        const std::string sFirst = static_cast<const char*>(Screen().GetPortraitBase(pSprite));
        EXPECT_EQ(Name(pSprite->m_baseStats.m_portraitSmall), sFirst + "S");
        EXPECT_EQ(Name(pSprite->m_baseStats.m_portraitLarge), sFirst + "M");
        EXPECT_EQ(Preview(11, 1), sFirst + "L");
        EXPECT_TRUE(Enabled(11, 0));

        // Previous from the first entry is the last one; next from there is the first again.
        Control<CUIControlButton>(11, 2)->OnLButtonClick(0, 0);
        EXPECT_EQ(Screen().m_nPortraitIndex, c.nCount - 1);
        const std::string sLast = static_cast<const char*>(Screen().GetPortraitBase(pSprite));
        EXPECT_EQ(Name(pSprite->m_baseStats.m_portraitSmall), sLast + "S");
        EXPECT_EQ(Name(pSprite->m_baseStats.m_portraitLarge), sLast + "M");
        EXPECT_EQ(Preview(11, 1), sLast + "L");
        Control<CUIControlButton>(11, 3)->OnLButtonClick(0, 0);
        EXPECT_EQ(Screen().m_nPortraitIndex, 0);

        // A full round of next: every name once, 3 to 7 characters, back at the first.
        std::vector<std::string> aSeen;
        for (INT n = 0; n < c.nCount; n++) {
            aSeen.emplace_back(static_cast<const char*>(Screen().GetPortraitBase(pSprite)));
            EXPECT_GE(aSeen.back().size(), 3u);
            EXPECT_LE(aSeen.back().size(), 7u);
            Control<CUIControlButton>(11, 3)->OnLButtonClick(0, 0);
        }
        EXPECT_EQ(Screen().m_nPortraitIndex, 0);
        EXPECT_EQ(std::set<std::string>(aSeen.begin(), aSeen.end()).size(), aSeen.size());
        if (c.nGender == 1) {
            aMale = aSeen;
        } else if (c.nGender != 2) {
            EXPECT_EQ(aSeen, aMale) << "the male table";
        }

        // Reopening starts at the first entry again and overwrites the choice.
        Control<CUIControlButton>(11, 3)->OnLButtonClick(0, 0);
        Open(CScreenCreateChar::PANEL_APPEARANCE);
        EXPECT_EQ(Screen().m_nPortraitIndex, 0);
        EXPECT_EQ(Name(pSprite->m_baseStats.m_portraitSmall), sFirst + "S");
    }
}

// A new character's colour panel writes the default colours; an imported one keeps its own; the
// animation takes the seven bytes either way.
TEST_F(CScreenCreateCharAppearanceTest, ColourPanelWritesTheDefaultsButKeepsAnImportsColours)
{
    struct Case {
        WORD nImportedMaxHP;
        std::vector<BYTE> aExpected;
    };
    const std::vector<BYTE> aOwn = { 1, 2, 3, 4, 5, 6, 7 };
    const Case aCases[] = { { 0, { 30, 54, 52, 12, 23, 30, 0 } }, { 25, aOwn } };
    for (const Case& c : aCases) {
        SCOPED_TRACE("imported " + std::to_string(c.nImportedMaxHP));
        CGameSprite* pSprite = Sprite();
        std::copy(aOwn.begin(), aOwn.end(), pSprite->m_baseStats.m_colors);
        Screen().m_nImportedMaxHP = c.nImportedMaxHP;
        Open(CScreenCreateChar::PANEL_COLORS);
        EXPECT_EQ(
            std::vector<BYTE>(pSprite->m_baseStats.m_colors, pSprite->m_baseStats.m_colors + 7), c.aExpected);
        CVidPalette* pPalette = pSprite->GetAnimation()->GetPartPalette(0);
        if (pPalette != nullptr) {
            EXPECT_EQ(std::vector<BYTE>(pPalette->m_rangeColors, pPalette->m_rangeColors + 7), c.aExpected);
        }
    }
}

// The sound-set list: "Default" first and selected, then each set of the folder once (the name
// upper-cased without its sample letter); play and Done enabled at once. The custom-portrait
// lists: the folder's names in both lists, nothing selected, Done only with both chosen; an empty
// folder leaves Done disabled.
TEST_F(CScreenCreateCharAppearanceTest, SoundSetAndPortraitListsFollowTheirFolders)
{
    struct Case {
        std::vector<std::string> aSoundFiles;
        std::vector<std::string> aSoundRows;
        std::vector<std::string> aPortraitFiles;
        std::vector<std::string> aPortraitRows;
    };
    const Case aCases[] = {
        { {}, { "Default" }, {}, {} },
        { { "herA.wav", "HERB.WAV", "zoeA.wav", "notes.txt" }, { "Default", "HER", "ZOE" },
            { "OWNM.bmp", "OWNS.bmp" }, { "OWNM", "OWNS" } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.aSoundFiles.size()) + " sound files");
        for (const std::string& s : c.aSoundFiles) {
            m_sounds.WriteFile(s, "x");
        }
        for (const std::string& s : c.aPortraitFiles) {
            m_portraits.WriteFile(s, "x");
        }

        Open(CScreenCreateChar::PANEL_SOUND_SET);
        std::vector<COLORREF> aColors;
        EXPECT_EQ(Rows(19, 45, &aColors), c.aSoundRows);
        ASSERT_FALSE(aColors.empty());
        EXPECT_EQ(aColors[0], 26367u) << "the default set is selected";
        EXPECT_EQ(Screen().m_nSoundSelection, 0);
        EXPECT_EQ(Screen().m_nSoundSampleLetter, 'a');
        EXPECT_TRUE(Enabled(19, 47));
        EXPECT_TRUE(Enabled(19, 0));
        EXPECT_EQ(Control<CUIControlTextDisplay>(19, 45)->m_rgbHighlightColor, 47103u);

        Open(CScreenCreateChar::PANEL_CUSTOM_PORTRAIT);
        EXPECT_EQ(Rows(18, 2), c.aPortraitRows);
        EXPECT_EQ(Rows(18, 4), c.aPortraitRows);
        EXPECT_EQ(Screen().m_nPortraitSmallSelection, -1);
        EXPECT_EQ(Screen().m_nPortraitMediumSelection, -1);
        EXPECT_EQ(Preview(18, 0), "");
        EXPECT_EQ(Preview(18, 1), "");
        EXPECT_EQ(Label(18, 0x10000007), "");
        EXPECT_FALSE(Enabled(18, 6));
        if (!c.aPortraitRows.empty()) {
            Screen().SetPortraitSmallSelection(1);
            EXPECT_EQ(Preview(18, 1), c.aPortraitRows[1]);
            EXPECT_EQ(Label(18, 0x10000008), c.aPortraitRows[1]);
            EXPECT_FALSE(Enabled(18, 6)) << "one side chosen";
            Screen().SetPortraitMediumSelection(0);
            EXPECT_EQ(Preview(18, 0), c.aPortraitRows[0]);
            EXPECT_EQ(Label(18, 0x10000007), c.aPortraitRows[0]);
            EXPECT_TRUE(Enabled(18, 6));
        }
    }
}

// The note 45238 is shown on panel 11 only for an imported character.
TEST_F(CScreenCreateCharAppearanceTest, PortraitPanelNotesOnlyAnImport)
{
    const struct {
        WORD nImportedMaxHP;
        std::vector<std::string> aNote;
    } aCases[] = { { 0, {} }, { 12, { "Your portrait is missing" } }, { 0, {} } };
    for (const auto& c : aCases) {
        Screen().m_nImportedMaxHP = c.nImportedMaxHP;
        Open(CScreenCreateChar::PANEL_APPEARANCE);
        EXPECT_EQ(Rows(11, 7), c.aNote) << "imported " << c.nImportedMaxHP;
    }
}

// The name panel opens with the creature's name and the keys in its edit; Done follows the
// trimmed text. The biography panel opens with the text of the creature's biography strref, empty
// for a new character, with the keys in its edit.
TEST_F(CScreenCreateCharAppearanceTest, NameAndBiographyOpenWithTheCreaturesTexts)
{
    CGameSprite* pSprite = Sprite();
    pSprite->m_sName = "Orla";
    Open(CScreenCreateChar::PANEL_NAME);
    CUIControlEdit* pName = Control<CUIControlEdit>(5, 2);
    EXPECT_EQ(std::string(pName->GetText()), "Orla");
    EXPECT_EQ(Screen().m_cUIManager.GetCapture(), pName);
    EXPECT_TRUE(Enabled(5, 0));
    for (const char* szText : { "   ", "" }) {
        pName->SetText(CString(szText));
        Screen().UpdatePopupPanel(CScreenCreateChar::PANEL_NAME, pSprite);
        EXPECT_FALSE(Enabled(5, 0)) << "'" << szText << "'";
    }

    const struct {
        STRREF strBiography;
        const char* szText;
    } aCases[] = { { static_cast<STRREF>(-1), "" }, { BIOGRAPHY, "Raised by wolves" } };
    for (const auto& c : aCases) {
        pSprite->m_baseStats.m_soundSet[74] = c.strBiography;
        Open(CScreenCreateChar::PANEL_BIOGRAPHY);
        CUIControlEditMultiLine* pEdit = Control<CUIControlEditMultiLine>(23, 3);
        EXPECT_EQ(std::string(pEdit->GetText()), c.szText);
        EXPECT_EQ(Screen().m_cUIManager.GetCapture(), pEdit);
        Screen().m_cUIManager.SetCapture(nullptr, 0);
    }
}

} // namespace
