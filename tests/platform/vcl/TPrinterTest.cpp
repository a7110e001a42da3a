// The printer: the recording printer of the tests, and real printing to a PDF file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <tuple>
#include <unistd.h>

#include "TempDir.h"
#include "vcl/Dialogs.h"
#include "vcl/Printers.h"
#include "vcl/VclTestHooks.h"

namespace {

// Prints through the global Printer() after choosing in advance how the print dialog will be
// answered: cancelled, with a recording printer, or with a PDF file. SetVclPrintAnswer has to come
// before Execute(), and drawing goes between BeginDoc and EndDoc. The recording tests then read
// back the list of drawing calls, while the PDF test inspects the file written. The answer and the
// records outlive a test, so TearDown returns to Cancel and clears the list.
class TPrinterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetVclPrintAnswer(VclPrintAnswer::Cancel);
        VclClearPrintRecords();
    }
};

TEST_F(TPrinterTest, ACancelledDialogPrintsNothing)
{
    SetVclPrintAnswer(VclPrintAnswer::Cancel);
    TPrintDialog dialog(nullptr);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(VclPrintRecords().empty());
}

TEST_F(TPrinterTest, TheRecordingPrinterRecordsEverythingWithItsCapabilities)
{
    VclRecordingCaps caps;
    SetVclPrintAnswer(VclPrintAnswer::Recording, "", caps);
    TPrintDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Execute());
    TPrinter* pPrinter = Printer();
    TCanvas* pCanvas = pPrinter->Canvas();
    // The default page is 203 by 271 mm at 10 pixels per mm, which gives the 2030 by 2710 checked
    // below.
    EXPECT_EQ(GetDeviceCaps(pPrinter->Handle(), HORZSIZE), 203);
    EXPECT_EQ(GetDeviceCaps(pPrinter->Handle(), VERTSIZE), 271);
    EXPECT_EQ(GetDeviceCaps(pPrinter->Handle(), HORZRES), 2030);
    EXPECT_EQ(GetDeviceCaps(pCanvas->Handle(), VERTRES), 2710);
    // An index that the device does not know yields 0.
    EXPECT_EQ(GetDeviceCaps(pCanvas->Handle(), 999), 0);
    EXPECT_EQ(pPrinter->PageWidth(), 2030);
    EXPECT_EQ(pPrinter->PageHeight(), 2710);
    EXPECT_EQ(pCanvas->Font()->Name(), "Arial");
    EXPECT_EQ(pCanvas->Font()->Size(), 12);
    // Five characters measure 50 here, a width that the positions of the aligned texts further
    // down rely on.
    EXPECT_EQ(pCanvas->TextWidth("Name:"), 50);

    pPrinter->BeginDoc();
    EXPECT_TRUE(pPrinter->Printing());
    pCanvas->Rectangle(1, 1, 2029, 2709);
    pCanvas->TextOut(100, 100, "#1047:");
    // SetTextAlign returns the previous setting, so this also shows that a job starts
    // left-aligned.
    EXPECT_EQ(SetTextAlign(pCanvas->Handle(), TA_RIGHT | TA_TOP), TA_LEFT);
    pCanvas->TextOut(310, 100, "Arden");
    SetTextAlign(pCanvas->Handle(), TA_CENTER);
    pCanvas->Font()->SetSize(10);
    pCanvas->TextOut(775, 560, "Total");
    pCanvas->Font()->SetSize(12);
    // MoveTo only places the pen and leaves no record. Each LineTo records one line and moves the
    // pen to its end, so the second line starts at 450, 550.
    pCanvas->MoveTo(150, 550);
    pCanvas->LineTo(450, 550);
    pCanvas->LineTo(300, 750);
    pPrinter->NewPage();
    TBitmap portrait;
    portrait.SetSize(110, 170);
    pCanvas->StretchDraw(Rect(1600, 250, 1923, 750), &portrait);
    pPrinter->EndDoc();
    EXPECT_FALSE(pPrinter->Printing());

    const std::vector<VclPrintRecord>& lRecords = VclPrintRecords();
    // Ten calls leave a record: the start, one rectangle, three texts, two lines, the new page,
    // the image and the end. Changes of font size or alignment have no record of their own but
    // show up in the texts that follow them.
    ASSERT_EQ(lRecords.size(), 10u);
    using K = VclPrintRecord;
    EXPECT_EQ(lRecords[0].nKind, K::BeginDoc);
    EXPECT_EQ(lRecords[1].nKind, K::Rectangle);
    EXPECT_EQ(std::make_tuple(lRecords[1].x1, lRecords[1].y1, lRecords[1].x2, lRecords[1].y2),
        std::make_tuple(1, 1, 2029, 2709));
    EXPECT_EQ(lRecords[2].sText, "#1047:");
    EXPECT_EQ(std::make_tuple(lRecords[2].x1, lRecords[2].y1, lRecords[2].nAlign, lRecords[2].nFontSize),
        std::make_tuple(100, 100, TA_LEFT, 12));
    // x1 is the point passed to TextOut and x2 the left edge that results from the alignment:
    // right-aligned at 310 with a width of 50, the text starts at 260.
    EXPECT_EQ(std::make_tuple(lRecords[3].x1, lRecords[3].x2, lRecords[3].nAlign),
        std::make_tuple(310, 260, TA_RIGHT));
    // Centred on 775, the 50 wide text starts at 775 - 25 = 750.
    EXPECT_EQ(std::make_tuple(lRecords[4].sText, lRecords[4].x2, lRecords[4].nAlign, lRecords[4].nFontSize),
        std::make_tuple(std::string("Total"), 750, TA_CENTER, 10));
    EXPECT_EQ(lRecords[5].nKind, K::Line);
    EXPECT_EQ(std::make_tuple(lRecords[5].x1, lRecords[5].y1, lRecords[5].x2, lRecords[5].y2),
        std::make_tuple(150, 550, 450, 550));
    EXPECT_EQ(std::make_tuple(lRecords[6].x1, lRecords[6].y1, lRecords[6].x2, lRecords[6].y2),
        std::make_tuple(450, 550, 300, 750));
    EXPECT_EQ(lRecords[7].nKind, K::NewPage);
    EXPECT_EQ(lRecords[8].nKind, K::Image);
    // The record holds the target rectangle and, separately, the bitmap's own size of 110 by 170
    // before stretching.
    EXPECT_EQ(std::make_tuple(lRecords[8].x1, lRecords[8].y1, lRecords[8].x2, lRecords[8].y2,
                  lRecords[8].nImageWidth, lRecords[8].nImageHeight),
        std::make_tuple(1600, 250, 1923, 750, 110, 170));
    EXPECT_EQ(lRecords[9].nKind, K::EndDoc);

    // Other capabilities for the next job.
    caps.nWidthPx = 4794;
    caps.nHeightPx = 6400;
    SetVclPrintAnswer(VclPrintAnswer::Recording, "", caps);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(GetDeviceCaps(Printer()->Handle(), HORZRES), 4794);
    EXPECT_EQ(Printer()->Canvas()->Font()->Size(), 12); // the font stays as the last job left it
}

// The page objects of a PDF file ("/Type /Page", not "/Type /Pages").
int CountPages(const std::string& sPdf)
{
    // Looks at the character after each match: an "s" means the page tree node and is skipped. A
    // file with one /Type /Pages and two /Type /Page objects gives 2. A match at the very end of
    // the data is not counted.
    int nPages = 0;
    const std::string sKey = "/Type /Page";
    for (size_t i = sPdf.find(sKey); i != std::string::npos; i = sPdf.find(sKey, i + 1))
        if (i + sKey.size() < sPdf.size() && sPdf[i + sKey.size()] != 's')
            ++nPages;
    return nPages;
}

TEST_F(TPrinterTest, PrintsToAPdfFile)
{
    TempDir dir;
    std::string sPath = dir / "sheet.pdf";
    SetVclPrintAnswer(VclPrintAnswer::Pdf, sPath);
    TPrintDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Execute());
    TPrinter* pPrinter = Printer();
    TCanvas* pCanvas = pPrinter->Canvas();
    int nWidthMM = GetDeviceCaps(pCanvas->Handle(), HORZSIZE);
    int nWidthPx = GetDeviceCaps(pCanvas->Handle(), HORZRES);
    ASSERT_GT(nWidthMM, 100);
    // More than 4 pixels per mm means a resolution above about 100 dpi. The bounds are loose
    // because only the relation between the two values matters here.
    ASSERT_GT(nWidthPx, nWidthMM * 4);
    EXPECT_EQ(pPrinter->PageWidth(), nWidthPx);
    EXPECT_EQ(pPrinter->PageHeight(), GetDeviceCaps(pCanvas->Handle(), VERTRES));
    // Arial is Liberation Sans here: a 12-point text is about 12 / 72 inch high.
    int nTextHeight = pCanvas->TextHeight("Name");
    int nDpi = GetDeviceCaps(pCanvas->Handle(), LOGPIXELSY);
    // The tolerance is half the nominal height, as a font's line height differs from its point
    // size. At 600 dpi this accepts 100 pixels, plus or minus 50.
    EXPECT_NEAR(nTextHeight, nDpi * 12 / 72, nDpi * 6 / 72);
    EXPECT_GT(pCanvas->TextWidth("Name Name"), pCanvas->TextWidth("Name"));

    pPrinter->BeginDoc();
    pCanvas->Rectangle(1, 1, pPrinter->PageWidth() - 1, pPrinter->PageHeight() - 1);
    pCanvas->TextOut(100, 100, "Arden");
    pPrinter->NewPage();
    TBitmap portrait;
    portrait.SetSize(11, 17);
    pCanvas->StretchDraw(Rect(100, 100, 210, 270), &portrait);
    pPrinter->EndDoc();

    std::string sPdf = dir.ReadFile("sheet.pdf");
    ASSERT_EQ(sPdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(CountPages(sPdf), 2);
    // Printing to a PDF must leave the recording printer's list untouched.
    EXPECT_TRUE(VclPrintRecords().empty());
    // The picture goes into the file once, at its own size (poppler's lister, when installed).
    if (access("/usr/bin/pdfimages", X_OK) == 0) {
        std::string sList;
        FILE* pPipe = popen(("/usr/bin/pdfimages -list '" + sPath + "' 2>/dev/null").c_str(), "r");
        ASSERT_NE(pPipe, nullptr);
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pPipe))
            sList += buffer;
        pclose(pPipe);
        // Two heading lines, then one line per image: page, number, type, width, height ...
        std::vector<std::string> lLines;
        // j is set in the body before the loop step reads it, so i moves on to the character after
        // the line break. A last line without a break ends at the end of the text.
        for (size_t i = 0, j; i < sList.size(); i = j + 1) {
            j = sList.find('\n', i);
            if (j == std::string::npos)
                j = sList.size();
            lLines.push_back(sList.substr(i, j - i));
        }
        ASSERT_GE(lLines.size(), 3u) << sList;
        int nPage = 0, nNumber = 0, nWidth = 0, nHeight = 0;
        char szType[32] = {};
        // The first two lines are headings, so index 2 is the first image. %31s leaves room for
        // the terminating zero in the 32 byte buffer, and all five fields must convert.
        ASSERT_EQ(
            sscanf(lLines[2].c_str(), "%d %d %31s %d %d", &nPage, &nNumber, szType, &nWidth, &nHeight), 5)
            << sList;
        // The bitmap was drawn after NewPage, so it belongs to page 2.
        EXPECT_EQ(nPage, 2);
        EXPECT_EQ(nWidth, 11);
        EXPECT_EQ(nHeight, 17);
        // No fourth line, or an empty one, means that there is just one image in the file.
        EXPECT_TRUE(lLines.size() == 3 || lLines[3].empty()) << sList;
    }

    // The picture goes into the file once, at its own size (poppler's lister, when installed).
    if (access("/usr/bin/pdfimages", X_OK) == 0) {
        std::string sList;
        FILE* pPipe = popen(("/usr/bin/pdfimages -list '" + sPath + "' 2>/dev/null").c_str(), "r");
        ASSERT_NE(pPipe, nullptr);
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pPipe))
            sList += buffer;
        pclose(pPipe);
        // Two heading lines, then one line per image: page, number, type, width, height ...
        std::vector<std::string> lLines;
        for (size_t i = 0, j; i < sList.size(); i = j + 1) {
            j = sList.find('\n', i);
            if (j == std::string::npos)
                j = sList.size();
            lLines.push_back(sList.substr(i, j - i));
        }
        ASSERT_GE(lLines.size(), 3u) << sList;
        int nPage = 0, nNumber = 0, nWidth = 0, nHeight = 0;
        char szType[32] = {};
        ASSERT_EQ(
            sscanf(lLines[2].c_str(), "%d %d %31s %d %d", &nPage, &nNumber, szType, &nWidth, &nHeight), 5)
            << sList;
        EXPECT_EQ(nPage, 2);
        EXPECT_EQ(nWidth, 11);
        EXPECT_EQ(nHeight, 17);
        EXPECT_TRUE(lLines.size() == 3 || lLines[3].empty()) << sList;
    }
}

} // namespace
