// Forms and their components: names and order, class names, placement and alignment, closing,
// dropped files, window state and pictures of the window.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "TempDir.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"

namespace {

// The tests build a form on the stack and give it components made with new, which belong to that
// form, so a test deletes a component just where its going away is what it checks. Properties are
// set through the component classes, and the results are read back from them, from the Qt widgets
// beneath, or from a saved picture. Where a test depends on real window sizes, it shows the form
// and lets the messages run before it measures. Two derived forms override Dispatch to see the
// message that a drop of files sends.
TEST(TFormTest, ComponentsKeepTheirOrderAndAnswerTheirClassNames)
{
    TForm form(nullptr);
    // A braced list is evaluated from left to right, so the components are made, and join the
    // form, in the order written here.
    std::vector<TComponent*> lMade = {
        new TLabel(&form),
        new TEdit(&form),
        new TMemo(&form),
        new TPanel(&form),
        new TBevel(&form),
        new TImage(&form),
        new TPageControl(&form),
        new TTabSheet(&form),
        new TStatusBar(&form),
        new TListView(&form),
        new TImageList(&form),
        new TAction(&form),
        new TActionList(&form),
        new TMainMenu(&form),
        new TMenuItem(&form),
        new TOpenDialog(&form),
        new TSaveDialog(&form),
        new TPrintDialog(&form),
    };
    // Index i reads both this table and lMade, so a component added to one needs its name at the
    // same place in the other.
    const char* names[] = { "TLabel", "TEdit", "TMemo", "TPanel", "TBevel", "TImage", "TPageControl",
        "TTabSheet", "TStatusBar", "TListView", "TImageList", "TAction", "TActionList", "TMainMenu",
        "TMenuItem", "TOpenDialog", "TSaveDialog", "TPrintDialog" };
    // This has to stop the test on failure, because the loop uses the form's count to index lMade
    // and names, and a larger count would read past their ends.
    ASSERT_EQ(form.ComponentCount(), static_cast<int>(lMade.size()));
    for (int i = 0; i < form.ComponentCount(); ++i) {
        EXPECT_EQ(form.Components(i), lMade[static_cast<size_t>(i)]);
        EXPECT_EQ(GetComponentClassName(form.Components(i)), names[i]);
        EXPECT_EQ(form.Components(i)->Owner(), &form);
    }
    EXPECT_EQ(form.ClassName(), "TForm");
    // An index on either side of the range answers null.
    EXPECT_EQ(form.Components(-1), nullptr);
    EXPECT_EQ(form.Components(form.ComponentCount()), nullptr);

    // Components are found by name whatever the case of its letters.
    lMade[0]->SetName("lName");
    EXPECT_EQ(form.FindComponent("LNAME"), lMade[0]);
    // Deleting a component takes it out of its owner's list and the later ones move down: 18
    // become 17, and the memo goes from index 2 to 1.
    delete lMade[1];
    EXPECT_EQ(form.ComponentCount(), static_cast<int>(lMade.size()) - 1);
    EXPECT_EQ(form.Components(1), lMade[2]);
}

TEST(TFormTest, AlignedControlsFollowTheClientArea)
{
    TForm form(nullptr);
    form.SetBounds(329, 252, 640, 480);
    auto* pBevel = new TBevel(&form);
    pBevel->SetParent(&form);
    // A control aligned to the top or bottom keeps its own height and takes its width from the
    // form, so the heights are set here and the widths are not.
    pBevel->SetHeight(2);
    pBevel->SetAlign(alTop);
    auto* pStatus = new TStatusBar(&form);
    pStatus->SetParent(&form);
    pStatus->SetHeight(19);
    pStatus->SetAlign(alBottom);
    auto* pPages = new TPageControl(&form);
    pPages->SetParent(&form);
    pPages->SetAlign(alClient);
    form.Show();
    Application->ProcessMessages();

    // The bounds are the frame's (a platform that frames its windows takes its borders from them),
    // so the window and its frame fit the place the form was given.
    int nClientWidth = form.ClientWidget()->width();
    // The client size is read after the form is shown and its messages have run, and the expected
    // values are worked out from it, since the frame's size depends on the platform.
    int nClientHeight = form.ClientWidget()->height();
    int nFrameWidth = 0;
    int nFrameHeight = 0;
    // Each value is the sum of both sides, as the client width is the full width less one
    // nFrameWidth.
    form.FrameMargins(&nFrameWidth, &nFrameHeight);
    EXPECT_EQ(form.Width(), 640);
    EXPECT_EQ(form.Height(), 480);
    EXPECT_EQ(form.Widget()->frameGeometry().width(), 640);
    EXPECT_EQ(form.Widget()->frameGeometry().height(), 480);
    EXPECT_EQ(nClientWidth, 640 - nFrameWidth);
    EXPECT_EQ(form.ClientWidth(), nClientWidth);
    EXPECT_EQ(form.ClientHeight(), nClientHeight);
    EXPECT_EQ(pBevel->Top(), 0);
    EXPECT_EQ(pBevel->Width(), nClientWidth);
    EXPECT_EQ(pStatus->Top(), nClientHeight - 19);
    // The pages get what the other two leave: they start below the bevel's 2 pixels and lose 2 +
    // 19 = 21 of the height.
    EXPECT_EQ(pPages->Top(), 2);
    EXPECT_EQ(pPages->Height(), nClientHeight - 21);

    // A new size must lay the controls out again without any further call to SetAlign.
    form.SetBounds(329, 252, 800, 600);
    Application->ProcessMessages();
    EXPECT_EQ(pStatus->Width(), 800 - nFrameWidth);
    EXPECT_EQ(form.Widget()->frameGeometry().height(), 600);
    EXPECT_EQ(pStatus->Top(), form.ClientWidget()->height() - 19);
    form.Hide();
}

TEST(TFormTest, ControlsSitInsideTheirParentsAndPages)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 640, 480);
    auto* pPages = new TPageControl(&form);
    pPages->SetParent(&form);
    pPages->SetAlign(alClient);
    auto* pFirst = new TTabSheet(&form);
    // SetPageControl adds the sheet as a page. The first one added becomes the active page by
    // itself, and the second gets index 1.
    pFirst->SetPageControl(pPages);
    pFirst->SetCaption("Character Info");
    auto* pSecond = new TTabSheet(&form);
    pSecond->SetPageControl(pPages);
    // A doubled ampersand stands for one in the shown tab, while a single one would mark an access
    // key.
    pSecond->SetCaption("Saving Throws && Statistics");
    auto* pPanel = new TPanel(&form);
    pPanel->SetParent(pSecond);
    pPanel->SetBounds(8, 88, 470, 90);
    pPanel->SetBorderStyle(bsSingle);
    auto* pEdit = new TEdit(&form);
    pEdit->SetParent(pPanel);
    pEdit->SetBounds(147, 8, 75, 21);
    pEdit->SetText("18/50");
    form.Show();
    Application->ProcessMessages();

    EXPECT_EQ(pPages->PageCount(), 2);
    EXPECT_EQ(pPages->ActivePage(), pFirst);
    EXPECT_EQ(pSecond->PageIndex(), 1);
    EXPECT_EQ(VclShownText(pSecond), "Saving Throws & Statistics");
    // Children hang on the panel's client widget and not on its outer one, so their bounds count
    // from inside its border.
    EXPECT_EQ(pEdit->Widget()->parentWidget(), pPanel->ClientWidget());
    EXPECT_EQ(pEdit->Widget()->geometry(), QRect(147, 8, 75, 21));
    EXPECT_EQ(VclShownText(pEdit), "18/50");
    pPages->SetActivePage(pSecond);
    EXPECT_EQ(pPages->ActivePageIndex(), 1);
    // The edit sits on the second page, so it becomes visible once that page is the active one.
    EXPECT_TRUE(pEdit->Widget()->isVisible());

    pPanel->Hide();
    EXPECT_FALSE(pPanel->Visible());
    // Showing takes the parents into account: just the panel was hidden, yet the edit answers
    // false.
    EXPECT_FALSE(pEdit->Showing());
    EXPECT_FALSE(pEdit->Widget()->isVisible());
    form.Hide();
}

// Records how many files a drop brought and the name of the first, and leaves every other message
// to TForm.
class TDropForm : public TForm {
public:
    using TForm::TForm;
    void Dispatch(TMessage& message) override
    {
        if (message.Msg != WM_DROPFILES) {
            TForm::Dispatch(message);
            return;
        }
        // The message carries the drop's handle in its WParam.
        auto hDrop = reinterpret_cast<HDROP>(message.WParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name, so no buffer is
        // needed.
        m_nCount = DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
        char szName[256];
        DragQueryFile(hDrop, 0, szName, sizeof szName);
        m_sFirst = szName;
        // The handle is released last, after both queries have used it; the name has been copied
        // by then.
        DragFinish(hDrop);
    }
    unsigned m_nCount = 0;
    std::string m_sFirst;
};

TEST(TFormTest, DroppedFilesReachDispatchOnlyWhenAccepted)
{
    TDropForm form(nullptr);
    // Nothing has asked for dropped files yet, so this drop must not reach the handler and the
    // count stays 0.
    form.DropFiles({ "/g/characters/A.CHR" });
    EXPECT_EQ(form.m_nCount, 0u);

    // Accepting also switches on acceptDrops of the Qt widget, and refusing switches it off again.
    DragAcceptFiles(&form, true);
    form.DropFiles({ "/g/characters/A.CHR", "/g/characters/B.CHR", "/g/characters/C.CHR" });
    EXPECT_EQ(form.m_nCount, 3u);
    EXPECT_EQ(form.m_sFirst, "/g/characters/A.CHR");
    EXPECT_TRUE(form.Widget()->acceptDrops());

    // A null handle is answered with 0 characters.
    VclDropFiles* hNone = nullptr;
    char szName[8] = "x";
    EXPECT_EQ(DragQueryFile(hNone, 0, szName, sizeof szName), 0u);
    DragAcceptFiles(&form, false);
    EXPECT_FALSE(form.Widget()->acceptDrops());
}

TEST(TFormTest, DragQueryFileCutsLongNames)
{
    // Queries one dropped name in three ways, with the results kept in members so the test can
    // check them after the drop.
    class TCutForm : public TForm {
    public:
        using TForm::TForm;
        void Dispatch(TMessage& message) override
        {
            auto hDrop = reinterpret_cast<HDROP>(message.WParam);
            // Without a buffer the call answers the length needed, not counting the closing null:
            // 14 for "/long/name.chr".
            m_nLength = DragQueryFile(hDrop, 0, nullptr, 0);
            // Eight bytes hold seven characters and the closing null, so "/long/n" is copied and 7
            // is returned.
            m_nCopied = DragQueryFile(hDrop, 0, m_szName, sizeof m_szName);
            // There is one file, so index 1 is out of range. The member starts at 99 so that a 0
            // can come from nothing but this call, which must also leave the name copied before it
            // alone.
            m_nOutside = DragQueryFile(hDrop, 1, m_szName, sizeof m_szName);
        }
        unsigned m_nLength = 0;
        unsigned m_nCopied = 0;
        unsigned m_nOutside = 99;
        char m_szName[8] = {};
    };
    TCutForm form(nullptr);
    DragAcceptFiles(&form, true);
    form.DropFiles({ "/long/name.chr" });
    EXPECT_EQ(form.m_nLength, 14u);
    EXPECT_EQ(form.m_nCopied, 7u);
    EXPECT_STREQ(form.m_szName, "/long/n");
    EXPECT_EQ(form.m_nOutside, 0u);
}

TEST(TFormTest, CloseAsksTheCloseQueryAndCaptionsShow)
{
    TForm form(nullptr);
    form.SetCaption("Test Viewer v1.0.0.0 - No File");
    EXPECT_EQ(VclShownText(&form), "Test Viewer v1.0.0.0 - No File");
    // The handler captures this by reference, so changing it between the two calls of Close
    // changes the answer.
    bool bAllow = false;
    int nQueries = 0;
    form.OnCloseQuery = [&](TObject* pSender, bool& bCanClose) {
        EXPECT_EQ(pSender, &form);
        ++nQueries;
        bCanClose = bAllow;
    };
    form.Show();
    form.Close();
    EXPECT_EQ(nQueries, 1);
    EXPECT_TRUE(form.Widget()->isVisible());
    bAllow = true;
    // An allowed close hides the form but does not destroy it, so its widget can still be asked
    // afterwards.
    form.Close();
    EXPECT_EQ(nQueries, 2);
    EXPECT_FALSE(form.Widget()->isVisible());
    EXPECT_FALSE(form.Visible());
}

TEST(TFormTest, WindowStateAndMinimumSize)
{
    TForm form(nullptr);
    form.SetConstraints(640, 480);
    form.SetBounds(1, 1, 320, 200);
    EXPECT_EQ(form.Widget()->width(), 640); // the minimum size is in force
    EXPECT_EQ(form.WindowState(), wsNormal);
    form.SetWindowState(wsMaximized);
    EXPECT_EQ(form.WindowState(), wsMaximized);
    form.SetWindowState(wsNormal);
    EXPECT_EQ(form.WindowState(), wsNormal);
}

TEST(TFormTest, AFormCanBeSavedAsPng)
{
    TempDir dir;
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* pLabel = new TLabel(&form);
    pLabel->SetParent(&form);
    // The size of 0 x 0 is a placeholder: the caption set next gives the label its real size,
    // which the search for dark pixels below depends on.
    pLabel->SetBounds(8, 8, 0, 0);
    pLabel->SetCaption("Name");
    // A lowered border and a bevel in the original's colours.
    auto* pBorder = new TPanel(&form);
    pBorder->SetParent(&form);
    pBorder->SetBevelOuter(bvLowered);
    pBorder->SetBounds(100, 10, 40, 50);
    auto* pLine = new TBevel(&form);
    pLine->SetParent(&form);
    pLine->SetShape(bsTopLine);
    pLine->SetBounds(100, 70, 40, 2);
    std::string sPath = dir / "form.png";
    // The form is never shown here; the picture has the size set by SetBounds, so the controls'
    // bounds serve directly as pixel positions.
    ASSERT_TRUE(VclGrabFormToPng(&form, sPath));
    QImage image(QString::fromStdString(sPath));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 200);
    EXPECT_EQ(image.height(), 100);
    // The window's face colour away from the label.
    EXPECT_EQ(image.pixel(150, 80) & 0xFFFFFFu, 0xEFEFEFu);
    // The mask drops the alpha byte. The panel covers 100..139 by 10..59, so these are its top
    // left and bottom right corners: dark above and light below make it look sunken.
    EXPECT_EQ(image.pixel(100, 10) & 0xFFFFFFu, 0xA0A0A0u);
    EXPECT_EQ(image.pixel(139, 59) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(120, 30) & 0xFFFFFFu, 0xEFEFEFu);
    // The line is two pixels high, a dark row at 70 with a light one at 71.
    EXPECT_EQ(image.pixel(120, 70) & 0xFFFFFFu, 0xA0A0A0u);
    EXPECT_EQ(image.pixel(120, 71) & 0xFFFFFFu, 0xFFFFFFu);
    // Some dark text pixels where the label is.
    bool bDark = false;
    // The exact glyph pixels depend on the font, so one pixel darker than grey 100 anywhere in the
    // label is enough.
    for (int y = 8; y < 8 + pLabel->Height(); ++y)
        for (int x = 8; x < 8 + pLabel->Width(); ++x)
            bDark = bDark || qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(bDark);
}

TEST(TFormTest, ControlsMayGoAwayBeforeWhatTheyHold)
{
    TForm form(nullptr);
    // The form's list holds these two ahead of their containers, so the order of making differs
    // from the order of nesting.
    auto* pSheet = new TTabSheet(&form); // made before its page control
    auto* pLabel = new TLabel(&form); // made before its panel
    auto* pPages = new TPageControl(&form);
    pPages->SetParent(&form);
    pSheet->SetPageControl(pPages);
    auto* pSecond = new TTabSheet(&form);
    pSecond->SetPageControl(pPages);
    int nChanges = 0;
    pPages->OnChange = [&](TObject*) { ++nChanges; };
    pPages->SetActivePage(pSecond);
    EXPECT_EQ(nChanges, 0); // a change by code runs no OnChange
    auto* pPanel = new TPanel(&form);
    pPanel->SetParent(pSheet);
    pLabel->SetParent(pPanel);
    pLabel->SetCaption("Level 7");

    // The panel is the label's parent but not its owner. Deleting it takes the label's window
    // away, while the label lives on as the form's component.
    delete pPanel;
    EXPECT_EQ(pLabel->Parent(), nullptr);
    EXPECT_EQ(pLabel->Widget(), nullptr);
    pLabel->SetCaption("Level 8"); // still a component, without a window
    EXPECT_EQ(pLabel->Caption(), "Level 8");

    // The sheets outlive their page control in the same way: they lose their widget and their link
    // to it, and their page index becomes -1.
    delete pPages;
    EXPECT_EQ(pSheet->PageControl(), nullptr);
    EXPECT_EQ(pSheet->Widget(), nullptr);
    EXPECT_EQ(pSecond->PageIndex(), -1);
}

} // namespace
