// Tests of the printout on the recording printer (203 × 271 mm, 2030 × 2710 pixels, 10 pixels
// per byte of text unless said): the first page, the inventory pages, the class texts and the
// spell list, word wrapping, and another resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CItmWriter.h"
#include "CResRetrieve.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

using Record = VclPrintRecord;

// Each test prints through the window's Print action and then searches the printer's records by
// page, text and position. The helpers compare exact pixels: at the default size 2030 pixels are
// 203 mm, so 10 pixels are 1 mm in both directions.
class TfrmFramePrintTest : public ::testing::Test {
protected:
    // The answer outlasts a test, so it is set back to Cancel; otherwise a later test would print
    // on the recording printer.
    void TearDown() override { SetVclPrintAnswer(VclPrintAnswer::Cancel); }

    // Prints the open character on the recording printer; answers the records.
    std::vector<Record> Print(TfrmFrame& form, const VclRecordingCaps& caps = VclRecordingCaps())
    {
        SetVclPrintAnswer(VclPrintAnswer::Recording, std::string(), caps);
        // Older records are cleared first, so the answer holds this printout alone. The records
        // stay available afterwards, and some tests read them again without printing.
        VclClearPrintRecords();
        form.actPrint->Execute();
        return VclPrintRecords();
    }
    static int Pages(const std::vector<Record>& aRecords)
    {
        int n = 0;
        // BeginDoc opens the first page and NewPage each further one: one BeginDoc and two NewPage
        // records make 3.
        for (const Record& r : aRecords)
            n += (r.nKind == Record::BeginDoc || r.nKind == Record::NewPage) ? 1 : 0;
        return n;
    }
    // The records of page nPage (from 0).
    static std::vector<Record> Page(const std::vector<Record>& aRecords, int nPage)
    {
        std::vector<Record> aPage;
        // Starts at -1 so that BeginDoc makes it 0. The records that begin a page are left out,
        // EndDoc counts to the last page, and a page that does not exist gives an empty list.
        int n = -1;
        for (const Record& r : aRecords) {
            if (r.nKind == Record::BeginDoc || r.nKind == Record::NewPage)
                ++n;
            else if (n == nPage)
                aPage.push_back(r);
        }
        return aPage;
    }
    static const Record* FindText(
        const std::vector<Record>& aRecords, const std::string& sText, int nSkip = 0)
    {
        for (const Record& r : aRecords)
            if (r.nKind == Record::Text && r.sText == sText && nSkip-- == 0)
                return &r;
        return nullptr;
    }
    static bool HasLine(const std::vector<Record>& aRecords, int x1, int y1, int x2, int y2)
    {
        for (const Record& r : aRecords)
            if (r.nKind == Record::Line && r.x1 == x1 && r.y1 == y1 && r.x2 == x2 && r.y2 == y2)
                return true;
        return false;
    }
    static bool HasRectangle(const std::vector<Record>& aRecords, int x1, int y1, int x2, int y2)
    {
        for (const Record& r : aRecords)
            if (r.nKind == Record::Rectangle && r.x1 == x1 && r.y1 == y1 && r.x2 == x2 && r.y2 == y2)
                return true;
        return false;
    }
    static void ExpectText(const std::vector<Record>& aRecords, const std::string& sText, int x, int y,
        unsigned nAlign = TA_LEFT, int nSkip = 0)
    {
        const Record* p = FindText(aRecords, sText, nSkip);
        // Ends this helper alone, so the test goes on to its next text.
        ASSERT_NE(p, nullptr) << sText;
        EXPECT_EQ(p->x1, x) << sText;
        EXPECT_EQ(p->y1, y) << sText;
        // TA_CENTER (6) covers both bits of the horizontal alignment, so the mask keeps left (0),
        // right (2) and centre (6) apart and drops the vertical flags.
        EXPECT_EQ(p->nAlign & TA_CENTER, nAlign) << sText;
    }
};

TEST_F(TfrmFramePrintTest, ArdenFirstPageAndLists)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));
    const std::vector<Record> aRecords = Print(*pForm);
    // Three pages: the character sheet, the inventory, and the class text together with the spell
    // list.
    ASSERT_EQ(Pages(aRecords), 3);
    EXPECT_EQ(aRecords.back().nKind, Record::EndDoc);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(HasRectangle(Page(aRecords, i), 1, 1, 2029, 2709)) << i;

    const std::vector<Record> aFirst = Page(aRecords, 0);
    ExpectText(aFirst, "#1047:", 100, 100);
    ExpectText(aFirst, "#1049:", 100, 150);
    ExpectText(aFirst, "Arden", 310, 100, TA_RIGHT);
    ExpectText(aFirst, "#1048:", 1100, 100);
    ExpectText(aFirst, "#12135:", 1100, 150);
    ExpectText(aFirst, "#1096", 1320, 100, TA_RIGHT);
    ExpectText(aFirst, "Single Class", 100, 250);
    ExpectText(aFirst, "Class:", 150, 300);
    ExpectText(aFirst, "Level:", 900, 300);
    ExpectText(aFirst, "XP:", 1250, 300);
    ExpectText(aFirst, "#2001", 300, 300);
    ExpectText(aFirst, "7", 1100, 300);
    ExpectText(aFirst, "100000", 1350, 300);
    // This line belongs to characters such as Selka, whose test expects it at the same place; a
    // single class must not get it.
    EXPECT_FALSE(HasLine(aFirst, 100, 300, 1350, 300));
    ExpectText(aFirst, "AC", 300, 660, TA_CENTER);
    EXPECT_TRUE(HasLine(aFirst, 150, 550, 450, 550));
    EXPECT_TRUE(HasLine(aFirst, 450, 550, 300, 750));
    EXPECT_TRUE(HasLine(aFirst, 300, 750, 150, 550));
    ExpectText(aFirst, "8", 300, 575, TA_CENTER);
    // Halfway down the triangle, at y = 650 between 550 and 750, its sides have come in to 225 and
    // 375, so this line runs from side to side.
    EXPECT_TRUE(HasLine(aFirst, 225, 650, 375, 650));
    EXPECT_TRUE(HasRectangle(aFirst, 620, 550, 930, 750));
    ExpectText(aFirst, "Total", 775, 560, TA_CENTER);
    EXPECT_EQ(FindText(aFirst, "Total")->nFontSize, 10);
    // The texts in the box are centred on its middle: (620 + 930) / 2 = 775.
    ExpectText(aFirst, "Hit Points", 775, 600, TA_CENTER);
    ExpectText(aFirst, "81", 775, 650, TA_CENTER);
    EXPECT_EQ(FindText(aFirst, "81")->nFontSize, 12);
    ExpectText(aFirst, "#9457   14", 1050, 650);
    const char* aszScores[6] = { "STR", "DEX", "CON", "INT", "WIS", "CHR" };
    for (int i = 0; i < 6; ++i)
        ExpectText(aFirst, aszScores[i], 150, 850 + 50 * i);
    ExpectText(aFirst, "18/50", 330, 850, TA_RIGHT);
    ExpectText(aFirst, "#10332 (STR)", 1010, 850);
    // The value of the fourth bonus row: rows start at 850 and lie 50 apart, so 850 + 3 * 50 =
    // 1000.
    ExpectText(aFirst, "185", 1260, 1000, TA_RIGHT);
    EXPECT_TRUE(HasLine(aFirst, 150, 850, 1880, 850));
    EXPECT_TRUE(HasLine(aFirst, 150, 1300, 1880, 1300));
    EXPECT_TRUE(HasLine(aFirst, 150, 1650, 1000, 1650));
    EXPECT_TRUE(HasRectangle(aFirst, 1599, 249, 1925, 752));
    // Set when an image is met, because the checks inside the loop would pass unnoticed if none
    // was printed.
    bool bImage = false;
    for (const Record& r : aFirst)
        if (r.nKind == Record::Image) {
            bImage = true;
            EXPECT_EQ(r.x1, 1600);
            EXPECT_EQ(r.y1, 250);
            // The portrait keeps its proportions at a height of 500: 500 * 110 / 170 = 323.5, cut
            // to 323, and 1600 + 323 = 1923. The frame above begins one pixel outside it and ends
            // two pixels beyond.
            EXPECT_EQ(r.x2, 1923);
            EXPECT_EQ(r.y2, 750);
            EXPECT_EQ(r.nImageWidth, 110);
            EXPECT_EQ(r.nImageHeight, 170);
        }
    EXPECT_TRUE(bImage);

    const std::vector<Record> aInventory = Page(aRecords, 1);
    ExpectText(aInventory, "Inventory", 100, 100);
    ExpectText(aInventory, "Quantity", 150, 200);
    ExpectText(aInventory, "Item", 380, 200);
    EXPECT_TRUE(HasLine(aInventory, 100, 150, 2030, 150));
    EXPECT_TRUE(HasLine(aInventory, 150, 250, 1380, 250));
    ExpectText(aInventory, "1", 190, 300, TA_CENTER);
    ExpectText(aInventory, "#5001", 380, 300);
    ExpectText(aInventory, "#5010", 380, 350);

    const std::vector<Record> aLast = Page(aRecords, 2);
    ExpectText(aLast, "#1001", 100, 100);
    // The title follows the class text: a line takes 50, the gap after a text 50, and another 50
    // precede the title, so 100 + 150 = 250. Selka's three texts move it to 450.
    ExpectText(aLast, "SpellsList", 100, 250);
    EXPECT_TRUE(HasLine(aLast, 100, 300, 2030, 300));
    ExpectText(aLast, "Level", 150, 350);
    ExpectText(aLast, "Memorized", 350, 350);
    ExpectText(aLast, "Spell", 590, 350);
    EXPECT_TRUE(HasLine(aLast, 150, 400, 1590, 400));

    // The printout changes nothing in the window.
    EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0 - ARDEN.CHR");
    EXPECT_EQ(pForm->lvInventory->ItemCount(), 4);

    // A cancelled dialog prints nothing.
    SetVclPrintAnswer(VclPrintAnswer::Cancel);
    // Cleared here because the records of the first printout are still there and would hide
    // whether the cancelled one added any.
    VclClearPrintRecords();
    pForm->actPrint->Execute();
    EXPECT_TRUE(VclPrintRecords().empty());
}

TEST_F(TfrmFramePrintTest, SelkaClassRowsAndSpells)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/SELKA.CHR").c_str()));
    const std::vector<Record> aRecords = Print(*pForm);
    const std::vector<Record> aFirst = Page(aRecords, 0);
    ExpectText(aFirst, "#16799", 300, 300);
    ExpectText(aFirst, "#9987", 300, 350);
    ExpectText(aFirst, "#1082", 300, 400);
    EXPECT_TRUE(HasLine(aFirst, 100, 300, 1350, 300));
    EXPECT_TRUE(HasRectangle(aFirst, 1599, 249, 1925, 752));

    const std::vector<Record> aLast = Page(aRecords, 2);
    ExpectText(aLast, "#9556", 100, 100);
    ExpectText(aLast, "#9563", 100, 200);
    ExpectText(aLast, "#9561", 100, 300);
    ExpectText(aLast, "SpellsList", 100, 450);
    // The first row lies 225 below the title at 450. Rows of one level are 75 apart, and a new
    // level leaves one row free: #6003 stands at 750, #6002 at 900.
    ExpectText(aLast, "1", 175, 675, TA_CENTER);
    ExpectText(aLast, "#6001", 590, 675);
    EXPECT_TRUE(HasLine(aLast, 350, 725, 440, 725));
    ExpectText(aLast, "#6003", 590, 750);
    ExpectText(aLast, "2", 175, 900, TA_CENTER);
    ExpectText(aLast, "#6002", 590, 900);
}

TEST_F(TfrmFramePrintTest, SpellListContinuesOnANewPage)
{
    TfrmFrameTestFolder folder;
    CCreWriter::SCreature cre = TfrmFrameTestFolder::Selka();
    // Forty copies of one spell are more than a page holds, and with the same text in every row
    // they can simply be counted.
    cre.aKnownSpells.assign(40, CCreWriter::KnownSpell("SPWI101", 0, 1));
    const std::string sPath = folder.WriteCharacter("BOOK.CHR", "Book", cre, "CHR V1.0");
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    ASSERT_TRUE(pForm->OpenCharacterFile(sPath.c_str()));
    const std::vector<Record> aRecords = Print(*pForm);
    ASSERT_EQ(Pages(aRecords), 4);
    // The list's title at 45 mm: rows from 67.5 mm, 7.5 mm apart, a new page once past 256 mm.
    const std::vector<Record> aBook = Page(aRecords, 2);
    const std::vector<Record> aMore = Page(aRecords, 3);
    int nRows = 0;
    for (const Record& r : aBook)
        nRows += r.nKind == Record::Text && r.sText == "#6001" ? 1 : 0;
    // Row 26 lies at 67.5 + 25 * 7.5 = 255 mm and still fits; the next would be at 262.5 mm. The
    // other 14 rows go to the continuation page.
    EXPECT_EQ(nRows, 26);
    ExpectText(aBook, "#6001", 590, 675);
    ExpectText(aBook, "#6001", 590, 2550, TA_LEFT, 25);
    EXPECT_TRUE(HasRectangle(aMore, 1, 1, 2029, 2709));
    ExpectText(aMore, "SpellsListCont", 100, 100);
    EXPECT_TRUE(HasLine(aMore, 100, 150, 2030, 150));
    ExpectText(aMore, "Level", 150, 200);
    ExpectText(aMore, "Memorized", 350, 200);
    ExpectText(aMore, "Spell", 590, 200);
    EXPECT_TRUE(HasLine(aMore, 150, 250, 1590, 250));
    // The first row keeps its distance of 225 from the title, now at 100, and the level is printed
    // again beside it.
    ExpectText(aMore, "#6001", 590, 325);
    ExpectText(aMore, "1", 175, 325, TA_CENTER);
}

TEST_F(TfrmFramePrintTest, WrappedClassTextsAndAnotherResolution)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/TOVAN.CHR").c_str()));
    // Two lines at a line feed; a word of 200 bytes on a line of its own; three one-word lines.
    pForm->mAbilities1->SetText("AAA BBB\r\nCCC");
    pForm->mAbilities2->SetText(AnsiString(std::string(200, 'W').c_str()) + " X\nY\nZ");
    std::vector<Record> aLast = Page(Print(*pForm), 2);
    ExpectText(aLast, "AAA BBB", 100, 100);
    ExpectText(aLast, "CCC", 100, 150);
    // At 10 pixels per byte the word is 2000 pixels wide and, from x = 100, runs past the page's
    // 2030. It is not split; it keeps its trailing blank, and X moves to the next line.
    ExpectText(aLast, std::string(200, 'W') + " ", 100, 250);
    ExpectText(aLast, "X", 100, 300);
    ExpectText(aLast, "Y", 100, 350);
    ExpectText(aLast, "Z", 100, 400);
    // Reads the records of the printout above again; the longer texts must not add a page.
    EXPECT_EQ(Pages(VclPrintRecords()), 3);
    // A word of 100,000 bytes: printed once, on a line of its own, and the wrapping ends.
    pForm->mAbilities2->SetText(AnsiString(std::string(100000, 'V').c_str()));
    int nLong = 0;
    // Compares the first 100000 bytes only, so a blank after the word makes no difference.
    for (const Record& r : Page(Print(*pForm), 2))
        nLong += r.nKind == Record::Text && r.sText.compare(0, 100000, std::string(100000, 'V')) == 0 ? 1 : 0;
    EXPECT_EQ(nLong, 1);
    // Hidden portrait: no frame and no image.
    for (const Record& r : Page(VclPrintRecords(), 0))
        EXPECT_NE(r.nKind, Record::Image);

    VclRecordingCaps caps;
    caps.nWidthPx = 4794;
    caps.nHeightPx = 6400;
    const std::vector<Record> aFirst = Page(Print(*pForm, caps), 0);
    // Positions are set in millimetres and scaled to the printer's pixels. The results are cut,
    // not rounded: 105 mm * 4794 / 203 = 2479.7 becomes 2479. On the default printer the same 105
    // mm are the 1050 of Arden's first page.
    const double dX = 4794.0 / 203;
    const double dY = 6400.0 / 271;
    ExpectText(
        aFirst, "#9457   16", static_cast<int>(std::trunc(105 * dX)), static_cast<int>(std::trunc(65 * dY)));
    ExpectText(
        aFirst, "#16799", static_cast<int>(std::trunc(30 * dX)), static_cast<int>(std::trunc(30 * dY)));
}

TEST_F(TfrmFramePrintTest, InventoryContinuationPages)
{
    // The two counts lie on either side of a full page: 47 rows from 300, 50 apart, end at 300 +
    // 46 * 50 = 2600, and the 48th needs the next page.
    for (int nItems : { 47, 48 }) {
        TfrmFrameTestFolder folder(55001, false);
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.aItems.clear();
        for (int i = 0; i < nItems; ++i) {
            // Starting at 10 keeps the names equally long and distinct, from IT10 to IT57.
            const std::string sName = "IT" + std::to_string(10 + i);
            SItmFile item;
            // Both names refer to the same text, so the printed name does not depend on whether
            // the item is identified.
            item.nGenericName = static_cast<DWORD>(7000 + i);
            item.nIdentifiedName = static_cast<DWORD>(7000 + i);
            std::vector<BYTE> aBytes;
            std::string sError;
            ASSERT_TRUE(CItmWriter::Build(item, aBytes, sError)) << sError;
            // Resources have to be in the fixture before Write, which is why the folder was made
            // with bWrite false.
            folder.Game().SetResource(sName, CResRetrieve::TYPE_ITM, aBytes);
            SCreItem record;
            record.sName = sName;
            cre.aItems.push_back(record);
        }
        folder.Write();
        const std::string sPath = folder.WriteCharacter("MANY.CHR", "Many", cre, "CHR V2.0");
        std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
        ASSERT_TRUE(pForm->OpenCharacterFile(sPath.c_str()));
        const std::vector<Record> aRecords = Print(*pForm);
        // Both counts give four pages: 47 items fill the inventory page exactly, and the
        // continuation page still comes, with its title but without a row.
        ASSERT_EQ(Pages(aRecords), 4) << nItems;
        const std::vector<Record> aSecond = Page(aRecords, 2);
        ExpectText(aSecond, "InventoryCont", 100, 100);
        if (nItems == 47) {
            EXPECT_EQ(FindText(aSecond, "#7046"), nullptr);
            EXPECT_EQ(FindText(aSecond, "1"), nullptr);
        } else {
            // The 48th item, text 7000 + 47, takes the first row of the continuation page, at the
            // same height as the first row of the page before.
            ExpectText(aSecond, "#7047", 380, 300);
        }
    }
}

} // namespace
