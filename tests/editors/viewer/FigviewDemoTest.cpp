// The demo set's three characters through the window, as a new user would see them: opened
// through the Open command in the demo's own folder (built by tkpack; FIGVIEW_DEMO_DIR names it,
// and the suite is skipped without it), printed to PDF through Qt's printer and read back with the
// poppler tools: the page count, every first-page value, every item and spell, and exactly one
// picture on the first page (the portrait at its size) for a character with a portrait. The
// values are compared with what the window shows, not with sheets worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "TempDir.h"
#include "TfrmFrame.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

std::string Output(const std::string& sCommand)
{
    std::string sOut;
    FILE* pPipe = popen(sCommand.c_str(), "r");
    if (pPipe == nullptr)
        return sOut;
    char aBuffer[4096];
    size_t n = 0;
    while ((n = fread(aBuffer, 1, sizeof aBuffer, pPipe)) > 0)
        sOut.append(aBuffer, n);
    pclose(pPipe);
    return sOut;
}

// The lines of pdfimages -list for page nPage.
int ImagesOnPage(const std::string& sList, int nPage, std::string* psSize)
{
    std::istringstream in(sList);
    std::string sLine;
    int nCount = 0;
    while (std::getline(in, sLine)) {
        std::istringstream fields(sLine);
        int nLinePage = 0;
        int nNumber = 0;
        std::string sType;
        int nWidth = 0;
        int nHeight = 0;
        if (fields >> nLinePage >> nNumber >> sType >> nWidth >> nHeight && nLinePage == nPage) {
            ++nCount;
            *psSize = std::to_string(nWidth) + "x" + std::to_string(nHeight);
        }
    }
    return nCount;
}

TEST(FigviewDemoTest, TheDemoCharactersShowAndPrint)
{
    const char* szDemo = getenv("FIGVIEW_DEMO_DIR");
    if (szDemo == nullptr || *szDemo == 0)
        GTEST_SKIP() << "FIGVIEW_DEMO_DIR names no demo set";
    const std::string sDemo = szDemo;
    const std::string sOldDir(GetCurrentDir());
    ASSERT_TRUE(SetCurrentDir(sDemo.c_str()));
    TempDir out;
    SetVclExeName((out.Path() + "/Figview").c_str());
    std::unique_ptr<TfrmFrame> pForm(new TfrmFrame(nullptr));
    pForm->DoCreate();
    EXPECT_TRUE(VclTakeRecordedBoxes().empty());

    for (const char* szFile : { "DAGMAR.CHR", "HARLO.CHR", "YSOLDE.CHR" }) {
        const std::string sPath = sDemo + "/characters/" + szFile;
        SetVclFileDialogHook([&](const VclFileDialogCall&, AnsiString* psPath) {
            *psPath = sPath.c_str();
            return true;
        });
        pForm->actOpen->Execute();
        SetVclFileDialogHook(nullptr);
        const auto aBoxes = VclTakeRecordedBoxes();
        for (const auto& box : aBoxes)
            ADD_FAILURE() << szFile << ": " << box.sText;
        ASSERT_EQ(std::string(pForm->Caption()), std::string(pForm->WindowTitle) + " - " + szFile);
        EXPECT_FALSE(pForm->eName->Text().IsEmpty()) << szFile;
        EXPECT_TRUE(pForm->pClass1->Visible()) << szFile;

        const std::string sPdf = out.Path() + "/" + szFile + ".pdf";
        SetVclPrintAnswer(VclPrintAnswer::Pdf, sPdf);
        pForm->actPrint->Execute();
        SetVclPrintAnswer(VclPrintAnswer::Cancel);
        const std::string sInfo = Output("pdfinfo '" + sPdf + "' 2>/dev/null");
        if (sInfo.empty())
            GTEST_SKIP() << "the poppler tools are not installed";
        const size_t nPages = sInfo.find("Pages:");
        ASSERT_NE(nPages, std::string::npos);
        EXPECT_GE(std::stoi(sInfo.substr(nPages + 6)), 3) << szFile;
        const std::string sText = Output("pdftotext -layout '" + sPdf + "' - 2>/dev/null");
        std::vector<std::string> aExpected = { std::string(pForm->eName->Text()),
            std::string(pForm->eRace->Text()), std::string(pForm->eHitPointsMax->Text()),
            std::string(pForm->eSTR->Text()), std::string(pForm->lClass1->Caption()) };
        for (TListView* pList : { pForm->lvInventory, pForm->lvSpells })
            for (const SListRow& row : ListRows(pList))
                aExpected.push_back(pList == pForm->lvInventory ? row.s0 : row.s1);
        for (const std::string& s : aExpected)
            if (!s.empty()) {
                EXPECT_NE(sText.find(s), std::string::npos) << szFile << ": " << s;
            }
        std::string sSize;
        const int nImages = ImagesOnPage(Output("pdfimages -list '" + sPdf + "' 2>/dev/null"), 1, &sSize);
        if (pForm->iPortrait->Visible()) {
            EXPECT_EQ(nImages, 1) << szFile;
            EXPECT_EQ(sSize,
                std::to_string(pForm->iPortrait->Picture()->Width()) + "x"
                    + std::to_string(pForm->iPortrait->Picture()->Height()))
                << szFile;
        } else {
            EXPECT_EQ(nImages, 0) << szFile;
        }
    }
    pForm.reset();
    SetVclExeName("");
    SetCurrentDir(sOldDir.c_str());
}

} // namespace
