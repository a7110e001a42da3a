// Page controls: hidden tabs, and tab changes by the user that OnChanging may refuse.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>

#include <string>

#include "QtInput.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

// Sets up a shown form with a page control of three sheets captioned P, Q and R, and gives the
// tests a way to act as the user. UserChoose sends a real mouse click to Qt's tab bar, so the
// change passes through OnChanging and OnChange, while SetActivePage changes the page from code
// and must stay silent. After each step the tests compare the control's idea of the active page
// with that of the Qt widget, since the two have to agree even after a refusal or with hidden
// tabs.
struct Pages {
    TForm form { nullptr };
    TPageControl* pPages = nullptr;
    TTabSheet* sheets[3] = {};

    Pages()
    {
        form.SetBounds(0, 0, 400, 300);
        pPages = new TPageControl(&form);
        pPages->SetParent(&form);
        pPages->SetBounds(0, 0, 300, 200);
        for (int i = 0; i < 3; ++i) {
            sheets[i] = new TTabSheet(&form);
            sheets[i]->SetPageControl(pPages);
            // 'P' + i gives P, Q and R, the letters that the expected event strings use.
            sheets[i]->SetCaption(std::string(1, static_cast<char>('P' + i)).c_str());
        }
        // Shown before any test clicks a tab or measures a page, as both depend on the layout.
        form.Show();
    }
    QTabWidget* Tabs() const { return static_cast<QTabWidget*>(pPages->Widget()); }
    void UserChoose(int nTab)
    {
        QTabBar* pBar = Tabs()->tabBar();
        QtClick(pBar, pBar->tabRect(nTab).center());
    }
};

TEST(TPageControlTest, TheUsersTabChangeMayBeRefused)
{
    struct Case {
        const char* pszName;
        bool bAllow;
        int nActive;
        std::string sEvents;
    };
    const Case cases[] = {
        { "allowed", true, 2, "changing (P) change (R) " },
        { "refused", false, 0, "changing (P) " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Pages pages;
        ASSERT_EQ(pages.pPages->ActivePage(), pages.sheets[0]);
        std::string sEvents;
        // Looks up the active page at the moment of the event. OnChanging therefore logs the page
        // being left, P, and OnChange the page arrived at, R.
        auto active = [&] { return std::string(pages.pPages->ActivePage()->Caption()); };
        pages.pPages->OnChanging = [&](TObject*, bool& bAllow) {
            sEvents += "changing (" + active() + ") ";
            bAllow = c.bAllow;
        };
        pages.pPages->OnChange = [&](TObject*) { sEvents += "change (" + active() + ") "; };
        pages.UserChoose(2);
        EXPECT_EQ(sEvents, c.sEvents);
        EXPECT_EQ(pages.pPages->ActivePageIndex(), c.nActive);
        // A refusal must also hold in Qt: the tab widget and its bar are both back on tab 0, not
        // just the control's own index.
        EXPECT_EQ(pages.Tabs()->currentIndex(), c.nActive);
        EXPECT_EQ(pages.Tabs()->tabBar()->currentIndex(), c.nActive);
        // By code: no events.
        sEvents.clear();
        pages.pPages->SetActivePage(pages.sheets[1]);
        EXPECT_EQ(pages.pPages->ActivePage(), pages.sheets[1]);
        EXPECT_EQ(pages.Tabs()->currentWidget(), pages.sheets[1]->Widget());
        EXPECT_EQ(sEvents, "");
    }
}

TEST(TPageControlTest, WithoutVisibleTabsThePagesFillTheControl)
{
    Pages pages;
    int nEvents = 0;
    // Both handlers add to one counter, so it stays 0 as long as the changes come from code or
    // from keys that have no effect.
    pages.pPages->OnChanging = [&](TObject*, bool&) { ++nEvents; };
    pages.pPages->OnChange = [&](TObject*) { ++nEvents; };
    pages.pPages->SetActivePage(pages.sheets[1]);
    // Hiding the active page's tab keeps it active.
    pages.sheets[1]->SetTabVisible(false);
    EXPECT_EQ(pages.pPages->ActivePage(), pages.sheets[1]);
    // The tab row's own keys do not reach a page without a tab.
    pages.pPages->SetActivePage(pages.sheets[0]);
    QtKey(pages.Tabs()->tabBar(), Qt::Key_Right);
    EXPECT_EQ(pages.pPages->ActivePage(), pages.sheets[0]);
    EXPECT_EQ(pages.Tabs()->currentWidget(), pages.sheets[0]->Widget());
    pages.pPages->SetActivePage(pages.sheets[1]);
    EXPECT_EQ(pages.Tabs()->currentWidget(), pages.sheets[1]->Widget());
    EXPECT_TRUE(pages.Tabs()->tabBar()->isVisibleTo(pages.Tabs()));
    // The control is 200 high, and a page below 190 shows that the tab row still takes its share.
    EXPECT_LT(pages.sheets[1]->Height(), 190);

    pages.sheets[0]->SetTabVisible(false);
    pages.sheets[2]->SetTabVisible(false);
    EXPECT_FALSE(pages.Tabs()->tabBar()->isVisibleTo(pages.Tabs()));
    EXPECT_EQ(pages.pPages->ActivePage(), pages.sheets[1]);
    // A page whose tab is hidden can still be activated from code.
    pages.pPages->SetActivePage(pages.sheets[2]);
    EXPECT_EQ(pages.Tabs()->currentWidget(), pages.sheets[2]->Widget());
    QWidget* pPage = pages.sheets[2]->Widget();
    // With no tab left, the page starts at the control's corner and takes its full 300 by 200,
    // without a frame or an empty row.
    EXPECT_EQ(pPage->mapTo(pages.Tabs(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(pPage->size(), QSize(300, 200));
    EXPECT_EQ(pages.sheets[2]->Width(), 300);
    EXPECT_EQ(pages.sheets[2]->Height(), 200);

    // The keys that go to the next tab do nothing without one.
    QtKey(pages.Tabs(), Qt::Key_Tab, Qt::ControlModifier);
    QtKey(pages.Tabs(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages.pPages->ActivePage(), pages.sheets[2]);
    EXPECT_EQ(pages.Tabs()->currentWidget(), pages.sheets[2]->Widget());

    // A tab shown again: the row comes back, the active page stays.
    pages.sheets[0]->SetTabVisible(true);
    EXPECT_TRUE(pages.Tabs()->tabBar()->isVisibleTo(pages.Tabs()));
    EXPECT_EQ(pages.pPages->ActivePage(), pages.sheets[2]);
    EXPECT_EQ(pages.Tabs()->currentWidget(), pages.sheets[2]->Widget());
    EXPECT_EQ(nEvents, 0);
    // Ctrl+Tab reaches the one page with a tab, as the user's change.
    QtKey(pages.Tabs(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.pPages->ActivePage(), pages.sheets[0]);
    // One change by the user counts twice: once for OnChanging and once for OnChange.
    EXPECT_EQ(nEvents, 2);
}

} // namespace
