// The record screen's customisation: the menu remembers portraits, sound set, colours and script
// and its Cancel gives them back; the portrait picker's Done returns to the menu and only the
// menu's Done applies the portraits; the sound samples step through the set's letters; the script
// picker lists "None", the described scripts, then the others; the menu's entries by the
// character's flags.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "RecordPopupFixture.h"
#include "RecordScreenFixture.h"
#include "afx/CStringList.h"

namespace {

CStringList* Names(std::initializer_list<const char*> names)
{
    auto* pList = new CStringList(10);
    for (const char* sz : names) {
        pList->AddTail(CString(sz));
    }
    return pList;
}

std::string OwnScript(CGameSprite* pSprite)
{
    CAIScript* pScript = pSprite->GetScript(4);
    return pScript != nullptr ? std::string(static_cast<const char*>(pScript->GetResRef().GetResRefStr()))
                              : "";
}

// ---- on the record screen's layout, with a party member that has a figure ----

class CScreenCharacterCustomizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Start();
        m_pHero = m_fx.AddMember();
        Screen().SelectCharacter(0);
    }
    void TearDown() override { m_fx.Stop(); }
    CScreenCharacter& Screen() { return m_fx.Screen(); }

    struct SLook {
        std::string sSmall, sLarge, sSound, sScript;
        BYTE nColor;
        bool operator==(const SLook& o) const
        {
            return sSmall == o.sSmall && sLarge == o.sLarge && sSound == o.sSound && sScript == o.sScript
                && nColor == o.nColor;
        }
    };
    SLook Look()
    {
        return { static_cast<const char*>(CResRef(m_pHero->m_baseStats.m_portraitSmall).GetResRefStr()),
            static_cast<const char*>(CResRef(m_pHero->m_baseStats.m_portraitLarge).GetResRefStr()),
            static_cast<const char*>(m_pHero->m_resRefSoundPrefix.GetResRefStr()), OwnScript(m_pHero),
            m_pHero->m_baseStats.m_colors[2] };
    }

    RecordScreenFixture m_fx;
    CGameSprite* m_pHero = nullptr;
};

TEST_F(CScreenCharacterCustomizationTest, TheMenusCancelGivesBackWhatItsPopupsChanged)
{
    CResRef("OLDS").CopyToBytes(m_pHero->m_baseStats.m_portraitSmall);
    CResRef("OLDM").CopyToBytes(m_pHero->m_baseStats.m_portraitLarge);
    m_pHero->m_resRefSoundPrefix = CResRef("OLDV");
    auto* pOld = new CAIScript();
    pOld->m_cResRef = CResRef("OLDSCR");
    m_pHero->SetScript(4, pOld);
    m_pHero->m_baseStats.m_colors[2] = 12;
    const SLook before = Look();

    // Opened and cancelled at once: nothing changes.
    Screen().OnCustomizeButtonClick();
    ASSERT_EQ(m_fx.Stack(), std::vector<DWORD> { 17 });
    EXPECT_EQ(Screen().m_sOriginalScript, "OLDSCR");
    Screen().OnCancelButtonClick();
    EXPECT_TRUE(m_fx.Stack().empty());
    EXPECT_TRUE(Look() == before);

    // Sound set, colour and script changed by their popups' Done, then the menu cancelled.
    Screen().OnCustomizeButtonClick();
    Screen().OnCustomizeSoundButtonClick();
    ASSERT_EQ(m_fx.Stack(), (std::vector<DWORD> { 17, 20 }));
    Screen().m_nSoundIndex = 0; // "Default"
    Screen().OnDoneButtonClick();
    EXPECT_EQ(Look().sSound, "") << "the default voice";
    EXPECT_EQ(Screen().m_pSounds, nullptr);
    Screen().OnCustomizeColorButtonClick();
    ASSERT_EQ(m_fx.Stack(), (std::vector<DWORD> { 17, 21 }));
    m_pHero->m_baseStats.m_colors[2] = 40;
    Screen().OnDoneButtonClick();
    Screen().OnCustomizeScriptButtonClick();
    ASSERT_EQ(m_fx.Stack(), (std::vector<DWORD> { 17, 11 }));
    delete Screen().m_pScripts;
    Screen().m_pScripts = Names({ "NEWSCR" });
    Screen().m_nScriptIndex = 0;
    Screen().OnDoneButtonClick();
    EXPECT_EQ(m_fx.Stack(), std::vector<DWORD> { 17 });
    EXPECT_EQ(Screen().m_pScripts, nullptr);
    EXPECT_EQ(OwnScript(m_pHero), "NEWSCR");
    EXPECT_EQ(m_pHero->m_baseStats.m_colors[2], 40);
    Screen().OnCancelButtonClick();
    EXPECT_TRUE(Look() == before);

    // Portraits: the picker's Done goes straight back to the menu; the menu's Cancel keeps the
    // old portraits, its Done applies both.
    for (const BOOL bDone : { FALSE, TRUE }) {
        SCOPED_TRACE(bDone);
        Screen().OnCustomizeButtonClick();
        Screen().OnCustomizePortraitButtonClick();
        Screen().OnPortraitPickerButtonClick();
        ASSERT_EQ(m_fx.Stack(), (std::vector<DWORD> { 17, 18, 19 }));
        delete Screen().m_pPortraits;
        Screen().m_pPortraits = Names({ "PICKM", "PICKS" });
        Screen().m_nLargePortraitIndex = 0;
        Screen().m_nSmallPortraitIndex = 1;
        Screen().OnDoneButtonClick();
        EXPECT_EQ(m_fx.Stack(), std::vector<DWORD> { 17 });
        EXPECT_EQ(Screen().m_pPortraits, nullptr);
        EXPECT_TRUE(Screen().m_resRefSmallPortrait == CResRef("PICKS"));
        EXPECT_EQ(Look().sSmall, "OLDS") << "not before the menu's Done";
        if (bDone) {
            Screen().OnDoneButtonClick();
            EXPECT_EQ(Look().sSmall, "PICKS");
            EXPECT_EQ(Look().sLarge, "PICKM");
        } else {
            Screen().OnCancelButtonClick();
            EXPECT_TRUE(Look() == before);
        }
        EXPECT_TRUE(m_fx.Stack().empty());
    }
}

// ---- on hand-made popups ----

class CScreenCharacterCustomizationPopupTest : public RecordPopupFixture {
protected:
    void Tables(RuleSetBuilder& set) override
    {
        // A sound set whose samples a to c exist.
        const std::string sOverride = set.Folder() + "/hd0/override";
        std::filesystem::create_directories(sOverride);
        for (const char* szFile : { "HOLLOWA.WAV", "HOLLOWB.WAV", "HOLLOWC.WAV" }) {
            std::ofstream(sOverride + "/" + szFile, std::ios::binary) << "RIFF";
        }
        // ALPHA and GAMMA are described; the others are shown with the "CUSTOM" row.
        set.Table("ScrpDesc", "-1", { "TITLE", "DESCRIPTION" },
            { { "GAMMA", "601", "602" }, { "ALPHA", "603", "604" }, { "DELTA", "605", "-1" },
                { "CUSTOM", "607", "608" } });
    }
    void SetUp() override
    {
        RecordPopupFixture::SetUp();
        g_pTavrelTessel->m_pEngineCharacter = m_pScreen.get();
    }
    void TearDown() override
    {
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        RecordPopupFixture::TearDown();
    }
    // The scripts folder holding these files.
    void ScriptFiles(std::initializer_list<const char*> aFiles)
    {
        const std::string sFolder = m_fx.Set().Folder() + "/scripts" + std::to_string(m_nFolders++);
        std::filesystem::create_directories(sFolder);
        for (const char* szFile : aFiles) {
            std::ofstream(sFolder + "/" + szFile) << "SC";
        }
        m_pGame->m_sScriptsDir = CString((sFolder + "/").c_str());
    }
    int m_nFolders = 0;
};

// Each press plays the next sample that exists: a, b, c, then round to a; the default voice skips
// the letters without a sample (n to w); without a choice nothing moves.
TEST_F(CScreenCharacterCustomizationPopupTest, TheSamplesStepThroughTheSet)
{
    const struct {
        INT nFrom, nTo;
    } aLetters[] = { { 'a', 'b' }, { 'v', 'w' }, { 'w', 'a' } };
    for (const auto& c : aLetters) {
        m_pScreen->m_nSoundLetter = c.nFrom;
        EXPECT_EQ(m_pScreen->NextSoundLetter(), c.nTo) << static_cast<char>(c.nFrom);
    }

    m_pScreen->m_pSounds = Names({ "Default", "HOLLOW" });
    m_pScreen->m_nSoundIndex = 1;
    m_pScreen->ResetSoundLetter();
    std::string sPlayed;
    for (int n = 0; n < 5; n++) {
        m_pScreen->PlaySoundSample();
        // The letter after the sample played.
        sPlayed += static_cast<char>(m_pScreen->m_nSoundLetter - 1);
    }
    EXPECT_EQ(sPlayed, "abcab");

    m_pScreen->m_nSoundIndex = 0;
    m_pScreen->m_nSoundLetter = 'n';
    m_pScreen->PlaySoundSample();
    EXPECT_EQ(m_pScreen->m_nSoundLetter, 'b');
    m_pScreen->m_nSoundIndex = -1;
    m_pScreen->PlaySoundSample();
    EXPECT_EQ(m_pScreen->m_nSoundLetter, 'b');
    delete m_pScreen->m_pSounds;
    m_pScreen->m_pSounds = nullptr;
}

// The script list: "None" first when a file of that name (any case) is there, the described
// scripts in byte order, then the others in the folder's order; a choice shows its help.
TEST_F(CScreenCharacterCustomizationPopupTest, TheScriptListOrder)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_SCRIPTS);
    CUIControlTextDisplay* pList = Text(pPanel, 2);
    CUIControlTextDisplay* pHelp = Text(pPanel, 4);
    Button(pPanel, 5);
    const struct {
        std::vector<const char*> aFiles;
        std::vector<std::string> aNames;
    } aCases[] = {
        { { "zeta.bs", "gamma.bs", "None", "beta.bs", "alpha.bs", "delta.bs" },
            { "None", "ALPHA", "GAMMA", "BETA", "DELTA", "ZETA" } },
        { { "zeta.bs", "gamma.bs", "beta.bs" }, { "GAMMA", "BETA", "ZETA" } },
    };
    for (const auto& c : aCases) {
        ScriptFiles({});
        for (const char* szFile : c.aFiles) {
            std::ofstream(std::string(static_cast<const char*>(m_pGame->m_sScriptsDir)) + szFile) << "SC";
        }
        OnTop(pPanel);
        m_pScreen->ResetScriptPanel(pPanel);
        std::vector<std::string> aNames;
        for (POSITION pos = m_pScreen->m_pScripts->GetHeadPosition(); pos != NULL;) {
            aNames.emplace_back(static_cast<const char*>(m_pScreen->m_pScripts->GetNext(pos)));
        }
        EXPECT_EQ(aNames, c.aNames);
        // Each entry's paragraph, then an empty one.
        std::vector<std::string> aRows = Rows(pList);
        ASSERT_EQ(aRows.size(), 2 * c.aNames.size());
        EXPECT_EQ(aRows[1], "");
        delete m_pScreen->m_pScripts;
        m_pScreen->m_pScripts = nullptr;
    }
    // The first case again: the rows, the help of the character's script (none: strref 61560),
    // and a choice.
    ScriptFiles({ "zeta.bs", "gamma.bs", "None", "delta.bs" });
    m_pScreen->ResetScriptPanel(pPanel);
    EXPECT_EQ(Rows(pList),
        (std::vector<std::string> { "None", "", "#601 #602", "", "#607 #608", "", "#607 #608", "" }));
    EXPECT_EQ(Rows(pHelp), std::vector<std::string> { "#607 #608" });
    EXPECT_EQ(m_pScreen->m_nScriptIndex, -1);
    m_pScreen->OnScriptItemSelect(1);
    EXPECT_EQ(m_pScreen->m_nScriptIndex, 1);
    EXPECT_EQ(Rows(pHelp), std::vector<std::string> { "#601 #602" });
    COLORREF rgb = 0;
    ASSERT_TRUE(pList->GetItemTextColor(2, rgb));
    EXPECT_EQ(rgb, 26367u);
    m_pScreen->OnScriptItemSelect(0);
    EXPECT_EQ(Rows(pHelp), std::vector<std::string> { "None" });
    ASSERT_TRUE(pList->GetItemTextColor(2, rgb));
    EXPECT_EQ(rgb, 0xC0C0C0u);
    m_pScreen->OnScriptItemSelect(-1);
    EXPECT_EQ(m_pScreen->m_nScriptIndex, 0);
    delete m_pScreen->m_pScripts;
    m_pScreen->m_pScripts = nullptr;
}

// The menu: the script entry always, the others only with bit 0x800 of the character's flags.
TEST_F(CScreenCharacterCustomizationPopupTest, TheMenuByTheCharactersFlags)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_CUSTOMIZE);
    for (DWORD nId : { 0u, 1u, 2u, 3u, 9u }) {
        Button(pPanel, nId);
    }
    Scroll(pPanel, 6);
    for (const DWORD nFlags : { 0u, 0x800u }) {
        SCOPED_TRACE(nFlags);
        m_pSprite->m_baseStats.m_flags = nFlags;
        m_pScreen->UpdateCustomizePanel(m_pSprite);
        for (DWORD nId : { 0u, 1u, 2u, 9u }) {
            EXPECT_EQ(static_cast<CUIControlButton*>(pPanel->GetControl(nId))->GetEnabled(), nFlags != 0)
                << nId;
        }
        EXPECT_TRUE(static_cast<CUIControlButton*>(pPanel->GetControl(3))->GetEnabled());
        EXPECT_EQ(m_pScreen->m_pControlWheelFocus, pPanel->GetControl(6));
    }
}

} // namespace
