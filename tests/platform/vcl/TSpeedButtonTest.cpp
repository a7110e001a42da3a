// Speed buttons: the toggle rules of groups, AllowAllUp, Down by code, and which mouse button
// clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/VclTestHooks.h"

namespace {

// Three buttons of group 1 and one of group 2 on the form, one button of group 1 on a panel
// (another parent: another group), and a plain button (group 0).
struct Buttons {
    TForm form { nullptr };
    TPanel* pPanel = new TPanel(&form);
    std::vector<TSpeedButton*> l;
    std::string sLog;

    Buttons()
    {
        pPanel->SetParent(&form);
        pPanel->SetBounds(0, 100, 200, 50);
        const int aGroups[] = { 1, 1, 1, 2, 1, 0 };
        for (int i = 0; i < 6; ++i) {
            auto* p = new TSpeedButton(&form);
            p->SetParent(i == 4 ? static_cast<TWinControl*>(pPanel) : &form);
            p->SetBounds(30 * i, 0, 25, 25);
            p->SetGroupIndex(aGroups[i]);
            p->SetCaption(std::to_string(i).c_str());
            p->OnClick = [this, i](TObject*) { sLog += "c" + std::to_string(i); };
            p->OnMouseDown = [this, i](TObject*, TMouseButton n, TShiftState, int, int) {
                sLog += (n == mbRight ? "R" : "L") + std::to_string(i);
            };
            p->OnMouseUp = [this, i](TObject*, TMouseButton n, TShiftState, int, int) {
                sLog += (n == mbRight ? "r" : "l") + std::to_string(i);
            };
            l.push_back(p);
        }
    }
    std::string Down() const
    {
        std::string s;
        for (TSpeedButton* p : l) {
            const bool bShown = static_cast<QToolButton*>(p->Widget())->isChecked();
            EXPECT_EQ(bShown, p->Down());
            s += p->Down() ? '1' : '0';
        }
        return s;
    }
};

TEST(TSpeedButtonTest, GroupsToggleAsTheirRulesSay)
{
    const auto click = [](Buttons& b, int i) { VclSendClick(b.l[static_cast<size_t>(i)], mbLeft, 5, 5); };
    struct {
        const char* pszCase;
        std::function<void(Buttons&)> act;
        const char* pszDown;
        const char* pszLog;
    } const aCases[] = {
        { "click presses and releases the group's others",
            [&](Buttons& b) {
                b.l[0]->SetDown(true);
                b.l[3]->SetDown(true);
                b.l[4]->SetDown(true);
                b.sLog.clear();
                click(b, 1);
            },
            "010110", "L1l1c1" },
        { "click on the pressed button keeps it down without AllowAllUp",
            [&](Buttons& b) {
                b.l[0]->SetDown(true);
                b.sLog.clear();
                click(b, 0);
            },
            "100000", "L0l0c0" },
        { "click on the pressed button releases it with AllowAllUp",
            [&](Buttons& b) {
                b.l[1]->SetAllowAllUp(true); // the whole group
                b.l[0]->SetDown(true);
                b.sLog.clear();
                click(b, 0);
            },
            "000000", "L0l0c0" },
        { "code releases only with AllowAllUp",
            [](Buttons& b) {
                b.l[0]->SetDown(true);
                b.l[0]->SetDown(false);
            },
            "100000", "" },
        { "code releases with AllowAllUp",
            [](Buttons& b) {
                b.l[0]->SetAllowAllUp(true);
                b.l[2]->SetDown(true);
                b.l[2]->SetDown(false);
            },
            "000000", "" },
        { "code presses one of the group: no OnClick",
            [](Buttons& b) {
                b.l[0]->SetDown(true);
                b.l[2]->SetDown(true);
            },
            "001000", "" },
        { "a plain button never stays down",
            [&](Buttons& b) {
                b.l[5]->SetDown(true);
                click(b, 5);
            },
            "000000", "L5l5c5" },
        { "the right button reaches the mouse events only",
            [](Buttons& b) { VclSendClick(b.l[1], mbRight, 5, 5); }, "000000", "R1r1" },
        { "leaving a group at index 0 releases the button",
            [](Buttons& b) {
                b.l[0]->SetDown(true);
                b.l[0]->SetGroupIndex(0);
            },
            "000000", "" },
        { "joining a group while pressed releases the group's others",
            [](Buttons& b) {
                b.l[0]->SetDown(true);
                b.l[3]->SetDown(true);
                b.l[3]->SetGroupIndex(1);
            },
            "000100", "" },
        { "a disabled button does not click",
            [&](Buttons& b) {
                b.l[1]->SetEnabled(false);
                click(b, 1);
            },
            "000000", "" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        Buttons b;
        c.act(b);
        EXPECT_EQ(b.Down(), c.pszDown);
        EXPECT_EQ(b.sLog, c.pszLog);
    }
}

TEST(TSpeedButtonTest, CaptionHintAndClassName)
{
    Buttons b;
    b.l[0]->SetCaption("Q");
    b.l[0]->SetHint("Quick save");
    b.l[0]->Flat = true;
    auto* pWidget = static_cast<QToolButton*>(b.l[0]->Widget());
    EXPECT_EQ(pWidget->text(), "Q");
    EXPECT_EQ(pWidget->toolTip(), "Quick save");
    EXPECT_EQ(pWidget->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(b.l[0]->ClassName(), "TSpeedButton");
    EXPECT_TRUE(VclGrabControlToPng(b.l[0], ::testing::TempDir() + "speedbutton.png"));
    // The hint shows as a tooltip only with ShowHint on the button or a parent.
    const auto tip = [&] {
        QHelpEvent event(QEvent::ToolTip, QPoint(3, 3), pWidget->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(pWidget, &event);
        const bool bShown = QToolTip::isVisible() && QToolTip::text() == "Quick save";
        QToolTip::hideText();
        return bShown;
    };
    EXPECT_FALSE(tip());
    b.form.ShowHint = true;
    EXPECT_TRUE(tip());
    b.form.ShowHint = false;
    b.l[0]->ShowHint = true;
    EXPECT_TRUE(tip());
}

// The columns of the button's picture in which its caption leaves ink (those that differ from the
// same button drawn without a caption): first and last, or -1, -1.
std::pair<int, int> InkColumns(TSpeedButton* pButton)
{
    const AnsiString sCaption = pButton->Caption();
    const QImage with = pButton->Widget()->grab().toImage();
    pButton->SetCaption("");
    const QImage without = pButton->Widget()->grab().toImage();
    pButton->SetCaption(sCaption);
    int nFirst = -1;
    int nLast = -1;
    for (int x = 0; x < with.width() && x < without.width(); ++x) {
        for (int y = 0; y < with.height() && y < without.height(); ++y) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                nFirst = nFirst < 0 ? x : nFirst;
                nLast = x;
                break;
            }
        }
    }
    return { nFirst, nLast };
}

// A caption shows whole on its key, however narrow: as drawn it is no wider than the face inside
// the button's frame, and its ink stays off the frame (a caption wider than the face is drawn
// smaller rather than cut at both ends).
TEST(TSpeedButtonTest, ACaptionShowsWholeOnItsButton)
{
    struct Case {
        const char* pszCaption;
        int nWidth;
    };
    const Case aCases[] = {
        { "Q", 29 }, // a letter key
        { "Equals", 29 }, // a key name wider than its key
        { "CapsLock", 45 },
        { "Backspace", 61 },
    };
    TForm form(nullptr);
    for (const Case& c : aCases) {
        auto* pButton = new TSpeedButton(&form);
        pButton->SetParent(&form);
        pButton->SetBounds(0, 0, c.nWidth, 29);
        pButton->SetCaption(c.pszCaption);
        const auto [nFirst, nLast] = InkColumns(pButton);
        EXPECT_LE(VclShownCaptionWidth(pButton), c.nWidth - 2) << c.pszCaption;
        EXPECT_GT(nFirst, 0) << c.pszCaption;
        EXPECT_LT(nLast, c.nWidth - 1) << c.pszCaption;
        EXPECT_GT(nLast, nFirst) << c.pszCaption;
        delete pButton;
    }
}

} // namespace
