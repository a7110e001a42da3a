// C2DArray: parsing of 2DA texts (one table of fixtures), lookups, searches, and the table's
// hold on its text resource.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "C2DArray.h"
#include "CContentTestTessel.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CRes.h"
#include "win32/TestHooks.h"

namespace {

// The manager's fixture started with the content kinds, so that 1012 comes out as CResText;
// texts are written as loose files into the override folder before the start.
class C2DArrayTest : public CDimmFixture {
protected:
    // Turns off the start done by the base fixture, so that a test can write its tables first and
    // then call StartContent itself.
    C2DArrayTest() { m_bAutoStart = FALSE; }

    void TearDown() override
    {
        // DoubleByteText switches the code page to 932. Putting 1252 back here, even after a
        // failed test, keeps the later tests from reading their text as double-byte.
        PlHookCodePage(1252);
        CDimmFixture::TearDown();
    }

    // Call it before StartContent, as the tests here do. The name becomes a file name, so a second
    // table of the same name would replace the first.
    void AddTable(const std::string& sName, const std::string& sText) const
    {
        EXPECT_TRUE(WriteFile("hd0:\\override\\" + sName + ".2DA", sText)) << sName;
    }

    void StartContent()
    {
        // The order matters: the aliases are read first because the override path begins with
        // "hd0:", and the directory is added before the key file is loaded.
        m_pTessel = new CContentTestTessel(Root().c_str());
        m_pTessel->m_cAliases.ReadIniAliases(m_pTessel->GetIniFileName());
        EXPECT_TRUE(m_pTessel->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pTessel->cDimm.LoadKeyFile());
    }

    // The requests on the shared text object of a name (the fixture's own use keeps it alive).
    LONG RequestsOf(const char* szName)
    {
        // Getting the object counts as a use, which is given back below. It is separate from the
        // requests being read, so asking does not change the answer. A name without an object
        // gives -1, which matches no count a test expects.
        CRes* pRes = Dimm().GetResObject(CResRef(szName), CContentTestTessel::TYPE_2DA);
        if (pRes == nullptr) {
            ADD_FAILURE() << szName << " is not in the index";
            return -1;
        }
        const LONG nRequests = pRes->m_nRequests.load();
        Dimm().ReleaseResObject(pRes);
        return nRequests;
    }
};

// Takes the column first, then the row, both from 0: in "r 1 2" the value 2 is at (1, 0). A point
// outside the table gives the default.
std::string Cell(const C2DArray& table, int x, int y)
{
    return std::string(static_cast<const char*>(table.GetAtPoint(CPoint(x, y))));
}

// Looks a cell up by its labels, column before row, although a row's name comes first in the text.
std::string At(const C2DArray& table, const char* szColumn, const char* szRow)
{
    return std::string(static_cast<const char*>(table.GetAt(CString(szColumn), CString(szRow))));
}

std::vector<std::string> Names(const std::vector<CString>& aNames)
{
    std::vector<std::string> aResult;
    for (const CString& s : aNames) {
        aResult.emplace_back(static_cast<const char*>(s));
    }
    return aResult;
}

using Strings = std::vector<std::string>;

// One text and the checks on the table read from it. All cases are written into one folder before
// any is loaded, so each needs its own name.
struct SParseCase {
    const char* szName; // the resource name (also the case's label)
    std::string sText; // the whole text
    BOOL bRowText; // load with LoadWithRowText
    std::function<void(const C2DArray&)> check;
};

// Only the signature line. Each case adds the default value, the column names and the rows; the
// cases that spell the signature out do not use this.
const std::string HEAD = "2DA V1.0\n";

} // namespace

TEST_F(C2DArrayTest, ParsesTexts)
{
    const std::vector<SParseCase> aCases = {
        { "T01", HEAD + "-3\nA B\nr 1 2\n", FALSE,
            [](const C2DArray& t) {
                // An unknown column or row gives the default, and labels match in any case. The
                // integer lookup converts the default as well, so column 5 of a two-column table
                // reads as -3.
                EXPECT_EQ(At(t, "X", "r"), "-3");
                EXPECT_EQ(At(t, "A", "q"), "-3");
                EXPECT_EQ(At(t, "a", "R"), "1");
                EXPECT_EQ(t.GetIntAtPoint(CPoint(5, 0)), -3);
                EXPECT_EQ(t.GetIntAtPoint(CPoint(1, 0)), 2);
                EXPECT_EQ(Cell(t, -1, 0), "-3");
                EXPECT_EQ(Cell(t, 0, 1), "-3");
            } },
        { "T02", HEAD + "0\nA b  c\nr 1 2 3\n", FALSE,
            [](const C2DArray& t) {
                // Names are stored in upper case, and the two spaces between b and c count as one
                // separator, leaving no empty column.
                EXPECT_EQ(Names(t.m_aColumnNames), (Strings { "A", "B", "C" }));
                EXPECT_EQ(t.m_nColumns, 3);
                EXPECT_EQ(At(t, "b", "r"), "2");
            } },
        { "T03", HEAD + "0\nA B\nr x y z\n", FALSE,
            [](const C2DArray& t) {
                // There are only two column names, so the third value of the row has no column and
                // is dropped.
                EXPECT_EQ(Cell(t, 0, 0), "x");
                EXPECT_EQ(Cell(t, 1, 0), "y");
                CPoint pt(7, 7);
                EXPECT_FALSE(t.Find(CString("Z"), pt, TRUE));
            } },
        { "T04", HEAD + "0\nA B\nr x\n", FALSE,
            [](const C2DArray& t) {
                EXPECT_EQ(Cell(t, 0, 0), "x");
                // A cell the row is too short to fill reads as empty, not as the default "0". The
                // default is for places outside the table.
                EXPECT_EQ(Cell(t, 1, 0), "");
                EXPECT_EQ(At(t, "B", "r"), "");
            } },
        { "T05", "2DA V1.0\r\n0\r\nA B\r\nr x y z\r\nq\r\n", FALSE,
            [](const C2DArray& t) {
                EXPECT_EQ(t.GetDefault(), CString("0"));
                EXPECT_EQ(Names(t.m_aColumnNames), (Strings { "A", "B" }));
                // The carriage return is trimmed from the default and the column names, but stays
                // in the name of a row without cells. In the first row it hangs on the dropped z.
                // So "q" is not found below and gives the default.
                EXPECT_EQ(Names(t.m_aRowNames), (Strings { "R", "Q\r" }));
                EXPECT_EQ(Cell(t, 0, 0), "x");
                EXPECT_EQ(Cell(t, 1, 0), "y");
                EXPECT_EQ(At(t, "A", "q"), "0");
            } },
        { "T06", HEAD + "0\nA\nr1 1\n\nr2 2\n", FALSE,
            [](const C2DArray& t) {
                EXPECT_EQ(t.GetHeight(), 3);
                // A blank line is a row with an empty name, and it moves r2 from index 1 to index
                // 2.
                EXPECT_EQ(Names(t.m_aRowNames), (Strings { "R1", "", "R2" }));
                EXPECT_EQ(Cell(t, 0, 1), "");
                EXPECT_EQ(At(t, "A", "r2"), "2");
            } },
        { "T07A", HEAD + "0\nA\nr 1\n", FALSE, [](const C2DArray& t) { EXPECT_EQ(t.GetHeight(), 1); } },
        { "T07B", HEAD + "0\nA\nr 1\n\n", FALSE,
            [](const C2DArray& t) {
                // The newline that ends a row starts no new one, as T07A shows with a height of 1.
                // A second newline makes an empty row.
                EXPECT_EQ(Names(t.m_aRowNames), (Strings { "R", "" }));
            } },
        { "T07C", HEAD + "0\nA\nr 1", FALSE,
            [](const C2DArray& t) {
                EXPECT_EQ(t.GetHeight(), 1);
                EXPECT_EQ(Cell(t, 0, 0), "1");
            } },
        { "T08", "2DA V1.0\n0\n\tA\t\tB \nr\tx\t y\n", FALSE,
            [](const C2DArray& t) {
                EXPECT_EQ(Names(t.m_aColumnNames), (Strings { "A", "B" }));
                EXPECT_EQ(Names(t.m_aRowNames), (Strings { "R" }));
                EXPECT_EQ(Cell(t, 0, 0), "x");
                EXPECT_EQ(Cell(t, 1, 0), "y");
            } },
        { "T09", HEAD + "0\nA B\n x y\n", FALSE,
            [](const C2DArray& t) {
                // A line that begins with a space has an empty row name, so x is still the cell of
                // column 0 and not the name.
                EXPECT_EQ(Names(t.m_aRowNames), (Strings { "" }));
                EXPECT_EQ(Cell(t, 0, 0), "x");
                EXPECT_EQ(Cell(t, 1, 0), "y");
            } },
        { "T10", HEAD + "  two words \r\nA\n", FALSE,
            [](const C2DArray& t) { EXPECT_EQ(t.GetDefault(), CString("two words")); } },
        { "T11", HEAD + "0\nA A\nr 1 2\nr 3 4\n", FALSE,
            [](const C2DArray& t) {
                // With repeated names the first column and the first row win. The later ones can
                // be reached only by position.
                EXPECT_EQ(At(t, "a", "r"), "1");
                EXPECT_EQ(Cell(t, 1, 1), "4");
            } },
        { "T12", HEAD + "0\nA B\nr1 abc x\nr2 y ABC\n", FALSE,
            [](const C2DArray& t) {
                CPoint pt(9, 9);
                EXPECT_TRUE(t.Find(CString("abc"), pt, FALSE));
                // The match is the upper-case ABC at (1, 1), not the abc at (0, 0): the searched
                // text is upper-cased, but the cells are compared as they stand.
                EXPECT_EQ(pt, CPoint(1, 1));
            } },
        // Row X at index 2; column 1 holds X above it; the column names include C.
        { "T13", HEAD + "0\nA B C\nr0 a X\nr1 b c\nx z w\n", FALSE,
            [](const C2DArray& t) {
                CPoint pt(9, 9);
                EXPECT_TRUE(t.Find(CString("x"), pt, TRUE));
                // With TRUE the names are searched before the cells. A row name gives x = -1 and a
                // column name y = -1, so the X in cell (1, 0) is passed over.
                EXPECT_EQ(pt, CPoint(-1, 2));
                EXPECT_TRUE(t.Find(CString("c"), pt, TRUE));
                EXPECT_EQ(pt, CPoint(2, -1));
                EXPECT_TRUE(t.Find(CString("r1"), pt, TRUE));
                EXPECT_EQ(pt, CPoint(-1, 1));
                // Only 1 counts as TRUE: with 2 no names are searched, so X is column 1's cell.
                EXPECT_TRUE(t.Find(CString("x"), pt, 2));
                EXPECT_EQ(pt, CPoint(1, 0));
                // Cell (1, 1) holds a lower-case c, which the upper-cased search text does not
                // match. A failed search leaves the point as it was.
                EXPECT_FALSE(t.Find(CString("c"), pt, 2));
                pt = CPoint(4, 5);
                EXPECT_FALSE(t.Find(CString("nothing"), pt, TRUE));
                EXPECT_EQ(pt, CPoint(4, 5));
            } },
        { "T14", HEAD + "0\nA B C\nr0 a X\nr1 b c\nx Z w\n", FALSE,
            [](const C2DArray& t) {
                CString sColumn("-");
                CString sRow("-");
                EXPECT_TRUE(t.FindLabels(CString("z"), sColumn, sRow, FALSE));
                // The Z is at (0, 2), so its labels are column A and row X. When the match is
                // itself a name, the label of the other direction comes back empty.
                EXPECT_EQ(sColumn, CString("A"));
                EXPECT_EQ(sRow, CString("X"));
                EXPECT_TRUE(t.FindLabels(CString("c"), sColumn, sRow, TRUE));
                EXPECT_EQ(sColumn, CString("C"));
                EXPECT_EQ(sRow, CString(""));
                EXPECT_TRUE(t.FindLabels(CString("x"), sColumn, sRow, TRUE));
                EXPECT_EQ(sColumn, CString(""));
                EXPECT_EQ(sRow, CString("X"));
                sColumn = "1";
                sRow = "2";
                EXPECT_FALSE(t.FindLabels(CString("nothing"), sColumn, sRow, TRUE));
                EXPECT_EQ(sColumn, CString("1"));
                EXPECT_EQ(sRow, CString("2"));
            } },
        { "T15", HEAD + "0\nA B C\nr a  b c d\nq one\n", TRUE,
            [](const C2DArray& t) {
                // With row text, column 0 holds the rest of the line with its double space, while
                // the later columns still hold the single words. The d has no column of its own
                // and remains only in column 0.
                EXPECT_EQ(Cell(t, 0, 0), "a  b c d");
                EXPECT_EQ(Cell(t, 1, 0), "b");
                EXPECT_EQ(Cell(t, 2, 0), "c");
                EXPECT_EQ(Cell(t, 0, 1), "one");
                EXPECT_EQ(Cell(t, 1, 1), "");
            } },
        { "T16", HEAD + "0\nA B C D\nr -12abc abc 99999999999 -99999999999\n", FALSE,
            [](const C2DArray& t) {
                // Conversion stops at the first character that is not a digit, gives 0 when there
                // is no number, and clamps to the 32-bit limits. The lowest value is written as a
                // subtraction because 2147483648 does not fit an int.
                EXPECT_EQ(t.GetIntAtPoint(CPoint(0, 0)), -12);
                EXPECT_EQ(t.GetIntAtPoint(CPoint(1, 0)), 0);
                EXPECT_EQ(t.GetIntAtPoint(CPoint(2, 0)), 2147483647);
                EXPECT_EQ(t.GetIntAtPoint(CPoint(3, 0)), -2147483647 - 1);
            } },
        { "T18", HEAD, FALSE,
            [](const C2DArray& t) {
                EXPECT_EQ(t.GetDefault(), CString(""));
                EXPECT_EQ(t.m_nColumns, 0);
                EXPECT_EQ(t.GetHeight(), 0);
            } },
    };
    // Every text has to be in the folder before the single start below.
    for (const SParseCase& c : aCases) {
        AddTable(c.szName, c.sText);
    }
    StartContent();
    for (const SParseCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        C2DArray table;
        if (c.bRowText) {
            table.LoadWithRowText(CResRef(c.szName));
        } else {
            table.Load(CResRef(c.szName));
        }
        c.check(table);
    }
}

// Double-byte text (code page 932, lead byte 0x81): a lead byte takes the byte after it (even a
// space) into its character, upper-casing leaves that byte alone, and a lead byte at the very end
// of the text ends the text.
TEST_F(C2DArrayTest, DoubleByteText)
{
    // The literals are split after \x81 because a following "a" would be read as another hex
    // digit.
    AddTable("DBCS", HEAD + "0\nA B\nr x\x81 y z\n\x81" "a q\n\x81");
    StartContent();
    PlHookCodePage(932);

    Tessel().m_bDBCSEnabled = TRUE;
    {
        C2DArray table;
        table.Load(CResRef("DBCS"));
        // The byte 0x81 takes the space after it, so the first cell runs on to y and z moves to
        // column 1.
        EXPECT_EQ(Cell(table, 0, 0), "x\x81 y");
        EXPECT_EQ(Cell(table, 1, 0), "z");
        // The a belongs to a double-byte character and stays lower case. The lone 0x81 at the end
        // adds no third row.
        EXPECT_EQ(Names(table.m_aRowNames), (Strings { "R", "\x81" "a" }));
        EXPECT_EQ(At(table, "B", "\x81" "a"), "");
        EXPECT_EQ(At(table, "A", "\x81" "a"), "q");
        EXPECT_EQ(At(table, "a", "\x81" "a"), "q");
        EXPECT_EQ(At(table, "A", "\x81" "A"), "0"); // no such row: the default
    }
    Tessel().m_bDBCSEnabled = FALSE;
    {
        C2DArray table;
        table.Load(CResRef("DBCS"));
        // With the flag off every byte stands alone, although the code page is still 932: the
        // space separates, the a is upper-cased, and the last 0x81 becomes a row.
        EXPECT_EQ(Cell(table, 0, 0), "x\x81");
        EXPECT_EQ(Cell(table, 1, 0), "y");
        EXPECT_EQ(Names(table.m_aRowNames), (Strings { "R", "\x81" "A", "\x81" }));
    }
}

TEST_F(C2DArrayTest, MissingOrEmptyNameLeavesTheTableEmpty)
{
    AddTable("SEVEN", HEAD + "7\nA B\nr 1 2\n");
    AddTable("OTHER", HEAD + "def\nC\nq 5\n");
    StartContent();

    for (const char* szName : { "NOSUCH", "" }) {
        SCOPED_TRACE(szName);
        C2DArray table;
        table.Load(CResRef(szName));
        // This table has never been loaded, so its default is still empty too.
        EXPECT_EQ(At(table, "A", "r"), "");
        CPoint pt(3, 3);
        EXPECT_FALSE(table.Find(CString(""), pt, TRUE));
        EXPECT_EQ(pt, CPoint(3, 3));
        EXPECT_EQ(table.GetHeight(), 0);
        EXPECT_EQ(table.m_resText.GetRes(), nullptr);
    }

    C2DArray table;
    table.Load(CResRef("SEVEN"));
    EXPECT_EQ(At(table, "B", "r"), "2");
    table.Load(CResRef("NOSUCH"));
    EXPECT_EQ(table.GetHeight(), 0);
    EXPECT_EQ(table.m_nColumns, 0);
    // The failed load clears the rows and columns and lets go of SEVEN's text, but the default 7
    // read earlier remains and now answers every lookup here.
    EXPECT_EQ(At(table, "A", "r"), "7");
    EXPECT_EQ(Cell(table, 0, 0), "7");
    EXPECT_EQ(RequestsOf("SEVEN"), 0);

    table.Load(CResRef("SEVEN"));
    table.Load(CResRef("OTHER"));
    EXPECT_EQ(At(table, "C", "q"), "5");
    // A load that succeeds replaces the default as well, and the table's one request moves from
    // SEVEN to OTHER.
    EXPECT_EQ(At(table, "A", "r"), "def");
    EXPECT_EQ(table.GetDefault(), CString("def"));
    EXPECT_EQ(RequestsOf("SEVEN"), 0);
    EXPECT_EQ(RequestsOf("OTHER"), 1);
}

TEST_F(C2DArrayTest, HoldsOneRequestWhileItLives)
{
    AddTable("SEVEN", HEAD + "7\nA B\nr 1 2\n");
    StartContent();
    // The test's own use keeps the shared object alive after the tables let go of it.
    CRes* pRes = Dimm().GetResObject(CResRef("SEVEN"), CContentTestTessel::TYPE_2DA);
    ASSERT_NE(pRes, nullptr);
    {
        C2DArray table;
        table.Load(CResRef("SEVEN"));
        // Loading the same resource again, in another letter case, must not add a second request.
        table.Load(CResRef("seven"));
        EXPECT_EQ(table.m_resText.GetRes(), pRes);
        EXPECT_EQ(pRes->m_nRequests.load(), 1);
        // The text is not left demanded after the load, yet the cells can still be read.
        EXPECT_EQ(pRes->GetDemands(), 0);
        EXPECT_EQ(At(table, "B", "r"), "2");
        {
            // Each table holds its own request on the shared object, and its destructor gives it
            // back: 1, then 2, then 1 again.
            C2DArray second;
            second.Load(CResRef("SEVEN"));
            EXPECT_EQ(pRes->m_nRequests.load(), 2);
        }
        EXPECT_EQ(pRes->m_nRequests.load(), 1);
    }
    EXPECT_EQ(pRes->m_nRequests.load(), 0);
    EXPECT_EQ(pRes->GetDemands(), 0);
    Dimm().ReleaseResObject(pRes);
}

// Counts stop at 32,767; cells are stored only as present, so a wide table of short rows stays
// small.
TEST_F(C2DArrayTest, CountsStopAtTheLimit)
{
    std::string sText = HEAD + "0\n";
    for (int i = 0; i < 40000; i++) {
        sText += "C" + std::to_string(i) + " ";
    }
    sText += "\n";
    for (int i = 0; i < 40000; i++) {
        sText += "R" + std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    AddTable("HUGE", sText);
    StartContent();

    C2DArray table;
    table.Load(CResRef("HUGE"));
    EXPECT_EQ(table.m_nColumns, 32767);
    EXPECT_EQ(table.GetHeight(), 32767);
    // Each row stores just its one present cell, so there are 32,767 cells and not 32,767 times as
    // many.
    EXPECT_EQ(table.m_aCells.size(), 32767u);
    EXPECT_EQ(At(table, "C0", "R32766"), "32766");
    // C32766 is the last column kept, so its missing cell is empty. C32767 was cut off and gives
    // the default "0", as does row R32767.
    EXPECT_EQ(At(table, "C32766", "R5"), "");
    EXPECT_EQ(At(table, "C32767", "R5"), "0");
    EXPECT_EQ(At(table, "C0", "R32767"), "0");
}
