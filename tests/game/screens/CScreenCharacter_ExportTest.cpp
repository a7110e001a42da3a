// The record screen's character export: the cleaned file name, who may be exported, the export
// list's selection and the export popup's Done (write, question, refusal).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "RecordPopupFixture.h"
#include "TempDir.h"
#include "afx/CStringList.h"
#include "win32/TestHooks.h"

namespace {

// Checks how a typed name becomes a character file and what happens to the popups on the way.
// Names are first checked alone through CleanExportName; the remaining tests share a fixture whose
// game writes into a temporary folder. There, Done either writes and closes, puts a question on
// top of the export popup, or leaves that popup open. The outcome is read from the folder's files,
// the popup stack and m_pCharacters, the list that lives as long as the export is open and is
// freed when it is finished or cancelled.
TEST(CScreenCharacterExportName, TypedTextsBecomeCharacterFileNames)
{
    struct Case {
        const char* szText;
        BOOL bDoubleByte;
        const char* szName;
    };
    // Trimming comes before the cut to eight bytes: "  Ilsa Rhee  " loses its outer blanks, then
    // its ninth character, giving "Ilsa Rhe". Inner blanks stay, and a text of blanks alone gives
    // an empty name. With the double-byte flag each byte of a pair becomes an underscore, so five
    // pairs make ten and are cut to eight; without the flag the same bytes pass unchanged.
    const Case aCases[] = {
        { "my.char", FALSE, "my_char" },
        { "a/b\\c\"d", FALSE, "a_b_c_d" },
        { "?:<>|*", FALSE, "______" },
        { "  Ilsa Rhee  ", FALSE, "Ilsa Rhe" },
        { "Ilsa Re", FALSE, "Ilsa Re" },
        // The three reserved names keep their case and gain an underscore; other device names
        // are left alone.
        { "CON", FALSE, "CON_" },
        { "Aux", FALSE, "Aux_" },
        { " prn ", FALSE, "prn_" },
        { "nul", FALSE, "nul" },
        { "com1", FALSE, "com1" },
        { "cons", FALSE, "cons" },
        // Written as its first eight bytes, which the game object accepts.
        { "Brannocks", FALSE, "Brannock" },
        { "   ", FALSE, "" },
        // Each lead byte with its trail byte; a lead byte that ends the text alone.
        { "\x81\x40xy", TRUE, "__xy" },
        { "ab\x81", TRUE, "ab_" },
        { "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40", TRUE, "________" },
        { "ab\x81\x40", FALSE, "ab\x81\x40" },
    };
    // 0x81 is a lead byte in code page 932 (Shift-JIS), which the double-byte rows depend on.
    PlHookCodePage(932);
    for (const Case& c : aCases) {
        EXPECT_EQ(std::string(CScreenCharacter::CleanExportName(CString(c.szText), c.bDoubleByte)), c.szName)
            << "text \"" << c.szText << "\" double-byte " << c.bDoubleByte;
    }
    // The hook outlives this test, so the Western code page is set again for those that follow.
    // The EXPECT in the loop does not leave early, so this line is reached even after a mismatch.
    PlHookCodePage(1252);
}

class CScreenCharacterExportTest : public RecordPopupFixture {
protected:
    void SetUp() override
    {
        // The base runs first because the lines below use the game, the sprite and the panel
        // helpers it provides.
        RecordPopupFixture::SetUp();
        m_pGame->m_sCharactersDir = (m_dir.Path() + "/").c_str();
        // The mark CanExportCharacter looks for; without it the sprite is not offered for export.
        m_pSprite->m_baseStats.m_flags |= 0x800;
        m_pSprite->m_sName = "Brannoc";
        m_pExport = Panel(CScreenCharacter::PANEL_EXPORT);
        m_pList = Text(m_pExport, 0);
        Text(m_pExport, 2);
        m_pDone = Button(m_pExport, 4);
        m_pEdit = Edit(m_pExport, 6);
        Panel(CScreenCharacter::PANEL_QUESTION);
        // The option is global and the tests change it, so its value is kept here for TearDown to
        // put back.
        m_bConfirm = g_pTavrelTessel->m_bConfirmQuestions;
    }
    void TearDown() override
    {
        g_pTavrelTessel->m_bConfirmQuestions = m_bConfirm;
        RecordPopupFixture::TearDown();
    }

    // Opens the export popup as its summoning does: on the stack, then reset.
    void OpenExport()
    {
        m_pScreen->m_lPopupStack.AddTail(m_pExport);
        m_pScreen->ResetExportPanel(m_pSprite);
    }

    // The character files of the folder, upper case, in order.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> aFiles;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            std::string sFile = entry.path().filename().string();
            // The lambda takes unsigned char because toupper is undefined for negative values,
            // which a plain char above 127 can be.
            std::transform(
                sFile.begin(), sFile.end(), sFile.begin(), [](unsigned char c) { return std::toupper(c); });
            // The size test goes first: for a name shorter than four characters the subtraction
            // would wrap and substr would throw. It also skips a file called just ".CHR".
            if (sFile.size() > 4 && sFile.substr(sFile.size() - 4) == ".CHR") {
                aFiles.push_back(sFile);
            }
        }
        // directory_iterator gives no fixed order, and the tests compare whole vectors.
        std::sort(aFiles.begin(), aFiles.end());
        return aFiles;
    }

    TempDir m_dir;
    CUIPanel* m_pExport = nullptr;
    CUIControlTextDisplay* m_pList = nullptr;
    CUIControlButton* m_pDone = nullptr;
    CUIControlEdit* m_pEdit = nullptr;
    BYTE m_bConfirm = 0;
};

TEST_F(CScreenCharacterExportTest, ExportIsOfferedOutsideTheArenaToAControllableMarkedCharacter)
{
    struct Case {
        const char* szWhat;
        DWORD bArena;
        BOOL bControllable;
        BOOL bMarked;
        BOOL bOffered;
    };
    const Case aCases[] = {
        { "marked", 0, TRUE, TRUE, TRUE },
        { "not marked", 0, TRUE, FALSE, FALSE },
        { "not controllable here", 0, FALSE, TRUE, FALSE },
        { "arena", 1, TRUE, TRUE, FALSE },
    };
    for (const Case& c : aCases) {
        m_pGame->GetGameSave().m_bArenaMode = c.bArena;
        m_pScreen->m_bCharacterControllable = c.bControllable;
        // 0x7FF sets all eleven bits below 0x800, so the refusal shows that no lower flag can
        // stand in for the mark.
        m_pSprite->m_baseStats.m_flags = c.bMarked ? 0x800 : 0x7FF;
        EXPECT_EQ(m_pScreen->CanExportCharacter(m_pSprite), c.bOffered) << c.szWhat;
    }
    m_pGame->GetGameSave().m_bArenaMode = 0;
}

TEST_F(CScreenCharacterExportTest, APickedRowFillsTheNameAndTypingClearsItsHighlight)
{
    m_dir.WriteFile("ALDRIC.CHR", "x");
    m_dir.WriteFile("bryn.chr", "x");
    OpenExport();
    ASSERT_EQ(Rows(m_pList), (std::vector<std::string> { "ALDRIC", "BRYN" }));
    EXPECT_EQ(m_pScreen->m_nCharacterIndex, -1);
    EXPECT_TRUE(m_pEdit->GetText().IsEmpty());
    // Read before any row is picked, as the colour a row must return to.
    const COLORREF rgbNormal = m_pList->m_rgbTextColor;

    m_pScreen->OnCharacterItemSelect(1);
    COLORREF rgb = 0;
    EXPECT_EQ(std::string(m_pEdit->GetText()), "BRYN");
    ASSERT_TRUE(m_pList->GetItemTextColor(1, rgb));
    // 26367 is 0x0066FF, which as a COLORREF (blue, green, red from the high byte down) is red
    // 255, green 102, blue 0: orange.
    EXPECT_EQ(rgb, 26367u);
    // Picking another row must also take the highlight off the previous one, row 1.
    m_pScreen->OnCharacterItemSelect(0);
    EXPECT_EQ(std::string(m_pEdit->GetText()), "ALDRIC");
    ASSERT_TRUE(m_pList->GetItemTextColor(1, rgb));
    EXPECT_EQ(rgb, rgbNormal);
    // A key in the name field: the row goes back to the list's colour, the text stays.
    m_pScreen->OnCharacterItemSelect(-1);
    EXPECT_EQ(m_pScreen->m_nCharacterIndex, -1);
    ASSERT_TRUE(m_pList->GetItemTextColor(0, rgb));
    EXPECT_EQ(rgb, rgbNormal);
    EXPECT_EQ(std::string(m_pEdit->GetText()), "ALDRIC");
    // Any case matches a listed file.
    EXPECT_TRUE(m_pScreen->IsCharacterFile(CString("aldric")));
    EXPECT_TRUE(m_pScreen->IsCharacterFile(CString("Bryn")));
    // A leading part of "BRYN" is not a match; the whole name has to agree.
    EXPECT_FALSE(m_pScreen->IsCharacterFile(CString("BRY")));
}

TEST_F(CScreenCharacterExportTest, DoneWritesAsksFirstOrKeepsThePopupWhenRefused)
{
    struct Case {
        const char* szWhat;
        const char* szTyped;
        BYTE bConfirm;
        // The folder afterwards; "BRANNOC.CHR" is there before, holding one byte.
        std::vector<std::string> aFiles;
        // Judged by content: the file starts as the single byte "x", so anything else means it was
        // written again.
        BOOL bOverwritten;
        DWORD nTop; // the popup on top afterwards, 0 none
        BOOL bListKept;
    };
    // The control character is in a literal of its own because "\x01d" would be read as one longer
    // hex escape, 'd' being a hex digit. That name is refused with nothing written, and both popup
    // and list stay so the player can type another.
    const Case aCases[] = {
        { "a new name", "  Aldric ", 1, { "ALDRIC.CHR", "BRANNOC.CHR" }, FALSE, 0, FALSE },
        { "an existing name, asking", "brannoc", 1, { "BRANNOC.CHR" }, FALSE,
            CScreenCharacter::PANEL_QUESTION, TRUE },
        { "an existing name, not asking", "brannoc", 0, { "BRANNOC.CHR" }, TRUE, 0, FALSE },
        { "nine letters written as eight", "Aldricson", 1, { "ALDRICSO.CHR", "BRANNOC.CHR" }, FALSE, 0,
            FALSE },
        { "a name the game object refuses",
            "Al\x01"
            "dric",
            1, { "BRANNOC.CHR" }, FALSE, CScreenCharacter::PANEL_EXPORT, TRUE },
    };
    for (const Case& c : aCases) {
        // This removes the folder itself as well, so WriteFile has to come before anything lists
        // it.
        std::filesystem::remove_all(m_dir.Path());
        m_dir.WriteFile("BRANNOC.CHR", "x");
        g_pTavrelTessel->m_bConfirmQuestions = c.bConfirm;
        // The asking and refused cases end Done with popups and a list still there, so each case
        // starts by clearing what the one before may have left.
        m_pScreen->m_lPopupStack.RemoveAll();
        delete m_pScreen->m_pCharacters;
        // Cleared after the delete so that the screen does not keep a pointer to the freed list
        // when the popup is opened again.
        m_pScreen->m_pCharacters = nullptr;
        m_pScreen->m_nErrorState = 0;
        OpenExport();
        m_pEdit->SetText(CString(c.szTyped));

        // Held in a named local, it lasts to the end of the case and so also spans the
        // DismissPopup and ExportSelectedCharacter calls below.
        auto pAccess = Access();
        m_pScreen->OnExportDone(m_pSprite);
        EXPECT_EQ(Files(), c.aFiles) << c.szWhat;
        EXPECT_EQ(m_dir.ReadFile("BRANNOC.CHR") != "x", static_cast<bool>(c.bOverwritten)) << c.szWhat;
        CUIPanel* pTop = m_pScreen->GetTopPopup();
        EXPECT_EQ(pTop != nullptr ? pTop->m_nID : 0u, c.nTop) << c.szWhat;
        EXPECT_EQ(m_pScreen->m_pCharacters != nullptr, static_cast<bool>(c.bListKept)) << c.szWhat;
        if (c.nTop == CScreenCharacter::PANEL_QUESTION) {
            EXPECT_EQ(m_pScreen->m_nErrorState, 6);
            EXPECT_EQ(m_pScreen->m_strErrorText, 3520);
            // The name is kept in the screen, in the case it was typed, so that the write can
            // follow once the question is answered.
            EXPECT_EQ(std::string(m_pScreen->m_sExportName), "brannoc");
            EXPECT_EQ(m_pScreen->GetErrorButtonText(0), 15306);
            EXPECT_EQ(m_pScreen->GetErrorButtonText(1), 13727);
            // Its first button: the question closes, then the final step writes and closes.
            m_pScreen->DismissPopup(m_pSprite);
            EXPECT_TRUE(m_pScreen->ExportSelectedCharacter(m_pScreen->m_sExportName, m_pSprite));
            EXPECT_NE(m_dir.ReadFile("BRANNOC.CHR"), "x");
            EXPECT_EQ(m_pScreen->GetTopPopup(), nullptr);
            EXPECT_EQ(m_pScreen->m_pCharacters, nullptr);
        }
    }
}

TEST_F(CScreenCharacterExportTest, TheQuestionsButtonsAndCancel)
{
    m_dir.WriteFile("BRANNOC.CHR", "x");
    g_pTavrelTessel->m_bConfirmQuestions = 1;
    // Unlike OpenExport, this takes the screen's own way in. pAccess ends with the lambda, before
    // the button handlers are called.
    auto Summon = [this]() {
        auto pAccess = Access();
        m_pScreen->SummonPopup(CScreenCharacter::PANEL_EXPORT, m_pSprite);
    };
    auto Top = [this]() {
        CUIPanel* pTop = m_pScreen->GetTopPopup();
        return pTop != nullptr ? pTop->m_nID : 0u;
    };
    Summon();
    ASSERT_EQ(Top(), CScreenCharacter::PANEL_EXPORT);
    m_pEdit->SetText(CString("brannoc"));
    // The second button: back to the export popup as it was, nothing written.
    m_pScreen->OnDoneButtonClick();
    ASSERT_EQ(Top(), CScreenCharacter::PANEL_QUESTION);
    m_pScreen->OnErrorButtonClick(1);
    EXPECT_EQ(Top(), CScreenCharacter::PANEL_EXPORT);
    EXPECT_EQ(m_dir.ReadFile("BRANNOC.CHR"), "x");
    EXPECT_NE(m_pScreen->m_pCharacters, nullptr);
    EXPECT_EQ(std::string(m_pEdit->GetText()), "brannoc");
    // The first button: written, both popups closed, the list freed.
    m_pScreen->OnDoneButtonClick();
    ASSERT_EQ(Top(), CScreenCharacter::PANEL_QUESTION);
    m_pScreen->OnErrorButtonClick(0);
    EXPECT_EQ(Top(), 0u);
    EXPECT_NE(m_dir.ReadFile("BRANNOC.CHR"), "x");
    EXPECT_EQ(m_pScreen->m_pCharacters, nullptr);
    // Cancel writes nothing and frees the list.
    Summon();
    m_pEdit->SetText(CString("Zed"));
    m_pScreen->OnCancelButtonClick();
    EXPECT_EQ(Top(), 0u);
    EXPECT_EQ(m_pScreen->m_pCharacters, nullptr);
    // Had Cancel written the typed name, "ZED.CHR" would be listed here too.
    EXPECT_EQ(Files(), (std::vector<std::string> { "BRANNOC.CHR" }));
}

} // namespace
