// The record screen's portrait, sound-set and export lists: the default-portrait cycle of each
// sex, and what the pickers show when they open over their folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CScreenCharacter.h"
#include "RecordPopupFixture.h"
#include "TempDir.h"
#include "afx/CStringList.h"

namespace {

// Calls the record screen's panel methods directly and compares the fields, rows and button states
// they leave behind. One test takes the default portraits of both sexes through a full turn; the
// other points the game's folder members at temporary directories and resets the portrait, sound
// and export panels over them. Where a panel is also updated, the reset comes first, because the
// update works from the index that the reset left or that the test then set.
class CScreenCharacterListsTest : public RecordPopupFixture { };

TEST_F(CScreenCharacterListsTest, TheDefaultPortraitsCycleThroughTheTableOfTheSex)
{
    struct Case {
        BYTE nGender;
        INT nCount;
    };
    // The count is the number of steps that brings the index back to 0, so the last index is 30
    // for gender 1 and 16 for gender 2.
    const Case aCases[] = { { 1, 31 }, { 2, 17 } };
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_PORTRAIT);
    CUIControlButtonCharacterPortraitPicture* pPicture = Picture(pPanel, 0);
    CUIControlButton* pDone = Button(pPanel, 3);
    OnTop(pPanel);
    for (const Case& c : aCases) {
        m_pSprite->GetAIType().m_gender = c.nGender;
        // Any start other than 0 will do: with 0 already there, a reset that left the index alone
        // would pass.
        m_pScreen->m_nPortraitIndex = 7;
        m_pScreen->ResetPortraitPanel(pPanel, m_pSprite);
        EXPECT_EQ(m_pScreen->m_nPortraitIndex, 0);
        const std::string sFirst = static_cast<const char*>(m_pScreen->GetDefaultPortrait(m_pSprite));
        ASSERT_FALSE(sFirst.empty());
        // One default name gives three resources by its suffix: S and M for the two members here,
        // L for the picture checked after the update.
        EXPECT_EQ(m_pScreen->m_resRefSmallPortrait, CResRef((sFirst + "S").c_str()));
        EXPECT_EQ(m_pScreen->m_resRefLargePortrait, CResRef((sFirst + "M").c_str()));
        // Disabled by hand, so that the enabled state seen below can only come from the update.
        pDone->SetEnabled(FALSE);
        m_pScreen->UpdatePortraitPanel(m_pSprite);
        EXPECT_EQ(pPicture->GetPortrait(), CResRef((sFirst + "L").c_str()));
        EXPECT_TRUE(pDone->GetEnabled());

        std::vector<std::string> aSeen;
        for (INT n = 0; n < c.nCount; n++) {
            // The name is taken before the step, so index 0 is included and the last step is the
            // wrap from nCount - 1 to 0.
            aSeen.emplace_back(static_cast<const char*>(m_pScreen->GetDefaultPortrait(m_pSprite)));
            m_pScreen->NextDefaultPortrait(m_pSprite);
        }
        EXPECT_EQ(m_pScreen->m_nPortraitIndex, 0) << "sex " << int(c.nGender);
        EXPECT_EQ(std::string(m_pScreen->GetDefaultPortrait(m_pSprite)), sFirst);
        // std::unique drops only equal neighbours, hence the sort; an unchanged end means that no
        // name came twice.
        std::sort(aSeen.begin(), aSeen.end());
        EXPECT_EQ(std::unique(aSeen.begin(), aSeen.end()), aSeen.end()) << "the names differ";
        m_pScreen->PreviousDefaultPortrait(m_pSprite);
        EXPECT_EQ(m_pScreen->m_nPortraitIndex, c.nCount - 1) << "sex " << int(c.nGender);
    }
}

TEST_F(CScreenCharacterListsTest, ThePickersOpenWithTheirFoldersLists)
{
    TempDir portraits;
    TempDir sounds;
    TempDir characters;
    m_pGame->m_sPortraitsDir = (portraits.Path() + "/").c_str();
    m_pGame->m_sSoundsDir = (sounds.Path() + "/").c_str();
    m_pGame->m_sCharactersDir = (characters.Path() + "/").c_str();
    characters.WriteFile("zed.chr", "x");
    characters.WriteFile("Ama.CHR", "x");
    characters.WriteFile("notes.txt", "x");

    // An empty portrait folder: both lists empty, both pictures blank.
    CUIPanel* pPortraits = Panel(CScreenCharacter::PANEL_PORTRAIT_LIST);
    CUIControlButtonCharacterPortraitPicture* aPictures[2] = { Picture(pPortraits, 0), Picture(pPortraits, 1) };
    CUIControlTextDisplay* aLists[2] = { Text(pPortraits, 2), Text(pPortraits, 3) };
    // A name is set beforehand, so that the blank pictures below show that the reset cleared them.
    for (CUIControlButtonCharacterPortraitPicture* p : aPictures) {
        p->SetPortrait(CResRef("OLDPIC"));
    }
    m_pScreen->ResetPortraitListPanel(pPortraits, m_pSprite);
    ASSERT_NE(m_pScreen->m_pPortraits, nullptr);
    EXPECT_EQ(m_pScreen->m_nSmallPortraitIndex, -1);
    EXPECT_EQ(m_pScreen->m_nLargePortraitIndex, -1);
    for (int n = 0; n < 2; n++) {
        EXPECT_TRUE(Rows(aLists[n]).empty());
        EXPECT_TRUE(aPictures[n]->GetPortrait().IsEmpty());
    }
    // No Cancel runs in this test, so it frees the list that the reset made and clears the pointer
    // against a second delete.
    delete m_pScreen->m_pPortraits;
    m_pScreen->m_pPortraits = nullptr;

    // The sound sets: "Default" first, even without a set; Play waits for a row.
    CUIPanel* pSounds = Panel(CScreenCharacter::PANEL_SOUNDS);
    CUIControlTextDisplay* pSoundList = Text(pSounds, 5);
    Text(pSounds, 8);
    CUIControlButton* pPlay = Button(pSounds, 7);
    Button(pSounds, 10);
    OnTop(pSounds);
    // The order matters, since the files stay once written: the first pass needs the empty folder.
    // HEROA and HEROB then give the single row HERO, their last letter dropped.
    for (BOOL bSet : { FALSE, TRUE }) {
        if (bSet) {
            sounds.WriteFile("HEROA.WAV", "x");
            sounds.WriteFile("HEROB.WAV", "x");
        }
        m_pScreen->ResetSoundPanel(pSounds, m_pSprite);
        const std::vector<std::string> aExpected
            = bSet ? std::vector<std::string> { "Default", "HERO" } : std::vector<std::string> { "Default" };
        EXPECT_EQ(Rows(pSoundList), aExpected);
        EXPECT_EQ(m_pScreen->m_nSoundIndex, -1);
        EXPECT_EQ(m_pScreen->m_nSoundLetter, 'a');
        // The update must turn Play off at index -1 and on again at 0, so the "Default" row counts
        // as a choice.
        pPlay->SetEnabled(TRUE);
        m_pScreen->UpdateSoundPanel(m_pSprite);
        EXPECT_FALSE(pPlay->GetEnabled());
        m_pScreen->m_nSoundIndex = 0;
        m_pScreen->UpdateSoundPanel(m_pSprite);
        EXPECT_TRUE(pPlay->GetEnabled());
    }

    // The export list: the character files' names, upper case, in byte order; the name emptied.
    CUIPanel* pExport = Panel(CScreenCharacter::PANEL_EXPORT);
    CUIControlTextDisplay* pCharacters = Text(pExport, 0);
    Text(pExport, 2);
    CUIControlEdit* pEdit = Edit(pExport, 6);
    pEdit->SetText(CString("typed"));
    m_pScreen->ResetExportPanel(m_pSprite);
    EXPECT_EQ(Rows(pCharacters), (std::vector<std::string> { "AMA", "ZED" }));
    EXPECT_TRUE(pEdit->GetText().IsEmpty());
    EXPECT_EQ(m_pScreen->m_nCharacterIndex, -1);
}

} // namespace
