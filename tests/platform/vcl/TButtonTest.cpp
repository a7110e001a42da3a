// Push buttons and modal forms: a button's click runs its handler and gives its modal result to
// the form, which ends the form's modal showing; closing a modal form cancels it.
#include <gtest/gtest.h>

#include <QTimer>

#include "vcl/VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"

namespace {

// A dialog of two buttons, as the tools' option dialogs have.
struct Dialog {
    TForm form { nullptr };
    TButton* pOK = new TButton(&form);
    TButton* pCancel = new TButton(&form);
    int nOKClicks = 0;

    Dialog()
    {
        form.SetBounds(242, 101, 378, 263);
        for (TButton* p : { pOK, pCancel }) {
            p->SetParent(&form);
        }
        pOK->SetName("bOK");
        pOK->SetCaption("OK");
        pOK->SetBounds(208, 200, 75, 25);
        pOK->SetDefault(true);
        pOK->ModalResult = mrOk;
        pOK->OnClick = [this](TObject*) { ++nOKClicks; };
        pCancel->SetName("bCancel");
        pCancel->SetCaption("Cancel");
        pCancel->SetBounds(288, 200, 75, 25);
        pCancel->SetCancel(true);
        pCancel->ModalResult = mrCancel;
    }
};

TEST(TButtonTest, ModalResultsThroughTheHook)
{
    struct {
        const char* pszCase;
        std::function<void(Dialog&)> act;
        int nExpected;
        int nOKClicks;
    } const aCases[] = {
        { "OK clicked", [](Dialog& d) { d.pOK->Click(); }, mrOk, 1 },
        { "Cancel clicked", [](Dialog& d) { d.pCancel->Click(); }, mrCancel, 0 },
        { "nothing done", [](Dialog&) {}, mrCancel, 0 },
        { "closed", [](Dialog& d) { d.form.Close(); }, mrCancel, 0 },
        { "result set", [](Dialog& d) { d.form.SetModalResult(7); }, 7, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        Dialog d;
        bool bShown = false;
        SetVclModalHook([&](TForm* pForm) {
            EXPECT_EQ(pForm, &d.form);
            bShown = pForm->Visible();
            c.act(d);
        });
        EXPECT_EQ(d.form.ShowModal(), c.nExpected);
        EXPECT_TRUE(bShown);
        EXPECT_FALSE(d.form.Visible());
        EXPECT_EQ(d.nOKClicks, c.nOKClicks);
        EXPECT_EQ(d.pOK->ClassName(), "TButton");
    }
    SetVclModalHook(nullptr);
    // Without a hook a test program's modal form is cancelled unshown.
    Dialog d;
    EXPECT_EQ(d.form.ShowModal(), mrCancel);
    EXPECT_EQ(d.nOKClicks, 0);
}

// The real modal loop: it runs until a button gives the form its result, or the form closes.
TEST(TButtonTest, TheModalLoopEndsOnAResultOrAClose)
{
    VclHooks().bDialogsCancel = false;
    {
        Dialog d;
        QTimer::singleShot(0, [&] { d.pOK->Click(); });
        EXPECT_EQ(d.form.ShowModal(), mrOk);
        EXPECT_EQ(d.nOKClicks, 1);
        EXPECT_FALSE(d.form.Visible());
    }
    {
        Dialog d;
        QTimer::singleShot(0, [&] { d.form.Close(); });
        EXPECT_EQ(d.form.ShowModal(), mrCancel);
        EXPECT_FALSE(d.form.Visible());
    }
    {
        // Centred on the desktop when asked.
        Dialog d;
        d.form.Position = poDesktopCenter;
        QTimer::singleShot(0, [&] { d.pCancel->Click(); });
        EXPECT_EQ(d.form.ShowModal(), mrCancel);
        EXPECT_EQ(d.form.Width(), 378);
        EXPECT_EQ(d.form.Height(), 263);
        EXPECT_NE(d.form.Left(), 242);
    }
    VclHooks().bDialogsCancel = true;
}

} // namespace
