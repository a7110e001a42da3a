// CScreenSave: the name checks, the name panel and its popups under Done, Escape and Return (with
// the input method on a Korean system), Cancel's target.
#include "CVariable.h"
#include "CVariableHash.h"
#include "SaveSlotsFixture.h"
#include "win32/VirtualKeys.h"

namespace {

using namespace savetest;

class CScreenSaveTest : public SaveSlotsFixture { };

// The typed name: trimmed, then refused for a forbidden character or a device name.
TEST_F(CScreenSaveTest, NamesAreTrimmedAndChecked)
{
    m_pSave->StartSave(0);
    struct Case {
        const char* szTyped;
        const char* szName; // after trimming
        STRREF strRefusal; // -1 accepted
    };
    const Case aCases[] = {
        { " con ", "con", 17132 },
        { "Con", "Con", 17132 },
        { "pRn", "pRn", 17132 },
        { "console", "console", static_cast<STRREF>(-1) },
        { "Chapter.2", "Chapter.2", 17133 },
        { "a/b", "a/b", 17133 },
        { "back\\slash", "back\\slash", 17133 },
        { "what?", "what?", 17133 },
        { "say \"hi\"", "say \"hi\"", 17133 },
        { "  My Game\t", "My Game", static_cast<STRREF>(-1) },
    };
    for (const Case& c : aCases) {
        m_pSave->OnSaveButtonClick(0);
        ASSERT_EQ(TopPopup(*m_pSave), 1u) << c.szTyped;
        NameField()->SetText(CString(c.szTyped));
        m_pSave->UpdatePopupPanel(1);
        EXPECT_TRUE(Enabled(*m_pSave, 1, 7)) << c.szTyped;
        EXPECT_EQ(std::string(m_pSave->GetTypedName()), c.szName) << c.szTyped;
        EXPECT_EQ(CScreenSave::CheckSaveName(m_pSave->GetTypedName()), c.strRefusal) << c.szTyped;
        if (c.strRefusal != static_cast<STRREF>(-1)) {
            // Done shows the refusal over the name panel.
            m_pSave->OnDoneButtonClick();
            EXPECT_EQ(TopPopup(*m_pSave), 3u) << c.szTyped;
            EXPECT_EQ(m_pSave->m_strErrorText, c.strRefusal) << c.szTyped;
            EXPECT_EQ(m_pSave->m_nNumErrorButtons, 1) << c.szTyped;
            m_pSave->OnCancelButtonClick();
        }
        m_pSave->OnCancelButtonClick();
        ASSERT_EQ(TopPopup(*m_pSave), 0xFFFFFFFFu) << c.szTyped;
    }
    // White space only: Done stays off and does nothing.
    m_pSave->OnSaveButtonClick(0);
    NameField()->SetText(CString("   "));
    m_pSave->UpdatePopupPanel(1);
    EXPECT_FALSE(Enabled(*m_pSave, 1, 7));
    m_pSave->OnDoneButtonClick();
    EXPECT_EQ(TopPopup(*m_pSave), 1u);
}

// The name panel: filled from the record; Escape in the refusal returns to it with the text kept;
// a second Escape closes it and reads the list again; Return with the input method on a Korean
// system goes to the field; Cancel on the main panel returns to the options screen.
TEST_F(CScreenSaveTest, NamePanelPopupsAndKeys)
{
    WriteSave("000000012-Dungeon", GameRecord(1000, 0, {}));
    // The running game is in chapter 2.
    CVariable chapter;
    memcpy(chapter.m_name, "CHAPTER", 7);
    chapter.m_nValue = 2;
    ASSERT_TRUE(m_pGame->GetVariables().AddKey(chapter));
    m_pSave->StartSave(0);
    m_pApp->m_pActiveEngine = m_pSave.get();
    ASSERT_EQ(m_pSave->m_nNumGameSlots, 2);
    m_pSave->OnSaveButtonClick(0);
    ASSERT_EQ(TopPopup(*m_pSave), 1u);
    EXPECT_EQ(std::string(NameField()->GetText()), "Dungeon");
    EXPECT_EQ(m_pSave->m_cUIManager.GetCapture(), NameField());
    // The running game's values replace the disk's in the record while the panel is up.
    EXPECT_EQ(m_pSave->m_aGameSlots[0]->m_nChapter, 2);
    EXPECT_EQ(Label(*m_pSave, 1, CScreenSave::LABEL_NAME_INFO), "#500, #20670");
    EXPECT_EQ(m_pSave->m_cUIManager.GetPanel(1)->GetControl(7) != nullptr, true);

    NameField()->SetText(CString(" con "));
    Keys(*m_pSave, { VK_RETURN });
    EXPECT_EQ(TopPopup(*m_pSave), 3u);
    EXPECT_EQ(m_pSave->m_strErrorText, 17132);
    Keys(*m_pSave, { VK_ESCAPE });
    EXPECT_EQ(TopPopup(*m_pSave), 1u);
    EXPECT_EQ(std::string(NameField()->GetText()), " con ");
    EXPECT_EQ(m_pSave->m_cUIManager.GetCapture(), NameField());

    // The input method on a Korean system: Return ends the composition, nothing is saved.
    m_pApp->m_bIMEEnabled = TRUE;
    PlHookLanguageId(0x0412);
    Keys(*m_pSave, { VK_RETURN });
    EXPECT_EQ(TopPopup(*m_pSave), 1u);
    // Another language: Return is Done again.
    PlHookLanguageId(0x0409);
    Keys(*m_pSave, { VK_RETURN });
    EXPECT_EQ(TopPopup(*m_pSave), 3u);
    m_pApp->m_bIMEEnabled = FALSE;
    PlHookLanguageId(0);
    Keys(*m_pSave, { VK_ESCAPE, VK_ESCAPE });
    EXPECT_EQ(TopPopup(*m_pSave), 0xFFFFFFFFu);
    EXPECT_EQ(m_pSave->m_aGameSlots[0]->m_nChapter, 0); // read again from the disk
    EXPECT_TRUE(Activated().empty());

    // The deletion question: Cancel keeps the save, Delete removes it.
    m_pSave->OnDeleteButtonClick(1); // the new-save slot has no Delete
    EXPECT_EQ(TopPopup(*m_pSave), 0xFFFFFFFFu);
    m_pSave->OnDeleteButtonClick(0);
    EXPECT_EQ(TopPopup(*m_pSave), 2u);
    EXPECT_EQ(m_pSave->m_nNumErrorButtons, 2);
    m_pSave->OnErrorButtonClick(1);
    EXPECT_EQ(m_pSave->m_nNumGameSlots, 2);
    m_pSave->OnDeleteButtonClick(0);
    Keys(*m_pSave, { VK_RETURN });
    EXPECT_EQ(m_pSave->m_nNumGameSlots, 1);
    EXPECT_TRUE(SaveFolderBuilder::Read(SavePath("000000012-Dungeon")).empty());

    Keys(*m_pSave, { VK_ESCAPE });
    EXPECT_EQ(Activated(), std::vector<std::string> { "options" });
    EXPECT_EQ(m_pSave->m_nNumGameSlots, 0);
}

} // namespace

namespace {

// The options screen's way to the two screens: Save opens the save screen in mode 0 when the
// game may be saved; Load ends the game and opens the load screen in mode 2 with the saves of
// the running campaign only.
TEST_F(CScreenSaveTest, OptionsScreenLeadsToTheSaveAndLoadScreensThread)
{
    WriteSave("000000007-Seven", GameRecord(1000, 0, {}));
    WriteSave("000000008-Expansion", GameRecord(1000, 0, {}), { { "ACWTEMP.bmp", "BM" } });
    m_pApp->m_pActiveEngine = m_pOptions.get();
    m_pOptions->OnMenuButtonClick(CScreenOptions::PANEL_MAIN, CScreenOptions::CONTROL_SAVE);
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pSave.get());
    EXPECT_EQ(m_pSave->m_nSaveMode, 0);
    EXPECT_EQ(FileNames(*m_pSave), (std::vector<std::string> { "000000007-Seven", "" }));
    EXPECT_EQ(m_pSave->m_nMaxSaveNumber, 8); // the other campaign's save counts for the number
    m_pSave->OnMainCancelButtonClick();
    EXPECT_EQ(Activated(), std::vector<std::string> { "options" });

    // Without "Over Confirm Everything" Load asks nothing.
    m_pApp->m_pActiveEngine = m_pOptions.get();
    const BYTE bConfirm = m_pApp->m_bConfirmQuestions;
    m_pApp->m_bConfirmQuestions = 0;
    OffMain([&] { m_pOptions->OnMenuButtonClick(CScreenOptions::PANEL_MAIN, CScreenOptions::CONTROL_LOAD); });
    m_pApp->m_bConfirmQuestions = bConfirm;
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pLoad.get());
    EXPECT_EQ(m_pLoad->m_nLoadMode, 2);
    EXPECT_TRUE(m_pLoad->m_bHideExpansionGames);
    EXPECT_FALSE(m_pLoad->m_bExpansionGamesOnly);
    EXPECT_EQ(FileNames(*m_pLoad), std::vector<std::string> { "000000007-Seven" });
}

} // namespace
