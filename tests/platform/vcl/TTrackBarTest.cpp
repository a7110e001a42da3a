// Track bars: OnChange on every change of position, by code or by the user, never when it stays.
#include <gtest/gtest.h>

#include <QSlider>

#include <string>
#include <vector>

#include "QtInput.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

// Runs short scripts of steps against a track bar with the range 1 to 6 and counts the OnChange
// calls. Steps by code call SetPosition or SetRange, and steps by the user press arrow keys on the
// slider widget. After the last step the control, the slider and the position seen by the last
// handler call must agree.
TEST(TTrackBarTest, OnChangeRunsForEveryChangeOfPosition)
{
    struct Case {
        const char* pszName;
        bool bVertical;
        int nStart;
        std::vector<std::string> steps; // "code N", "range A B", "user +" (the key that adds one)
        int nEnd;
        int nChanges;
    };
    // Only real moves count. From 3, "code 99" is held at 6, the second 99 changes nothing and -7
    // is held at 1: two changes. Narrowing the range to 1..4 moves 5 to 4 once, and the same range
    // again does nothing.
    const Case cases[] = {
        { "code moves", false, 3, { "code 5", "code 1" }, 1, 2 },
        { "code to the same place", false, 3, { "code 3", "code 3" }, 3, 0 },
        { "code past the ends is held", false, 3, { "code 99", "code 99", "code -7" }, 1, 2 },
        { "range pulls the position in", false, 5, { "range 1 4", "range 1 4" }, 4, 1 },
        { "user keys", false, 3, { "user +", "user +", "user -" }, 4, 3 },
        { "user at the end stays", false, 6, { "user +", "user +" }, 6, 0 },
        { "vertical: Down adds (Min at the top)", true, 3, { "user +", "code 2" }, 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TForm form(nullptr);
        auto* pBar = new TTrackBar(&form);
        pBar->SetParent(&form);
        pBar->SetBounds(0, 0, c.bVertical ? 30 : 150, c.bVertical ? 150 : 30);
        pBar->SetOrientation(c.bVertical ? trVertical : trHorizontal);
        pBar->SetRange(1, 6);
        // The range and start are set before the handler is attached, so they are not counted.
        pBar->SetPosition(c.nStart);
        int nChanges = 0;
        std::vector<int> seen;
        pBar->OnChange = [&](TObject* pSender) {
            EXPECT_EQ(pSender, pBar);
            ++nChanges;
            seen.push_back(pBar->Position());
        };
        form.Show();
        for (const std::string& step : c.steps) {
            int a = 0;
            int b = 0;
            // sscanf returns the number of values it read, so a "range" step gives 0 here and
            // falls through to the next test.
            if (sscanf(step.c_str(), "code %d", &a) == 1)
                pBar->SetPosition(a);
            else if (sscanf(step.c_str(), "range %d %d", &a, &b) == 2)
                pBar->SetRange(a, b);
            else if (step == "user +")
                QtKey(pBar->Widget(), c.bVertical ? Qt::Key_Down : Qt::Key_Right);
            else if (step == "user -")
                QtKey(pBar->Widget(), c.bVertical ? Qt::Key_Up : Qt::Key_Left);
        }
        EXPECT_EQ(pBar->Position(), c.nEnd);
        EXPECT_EQ(nChanges, c.nChanges);
        // The slider shows the position, and each handler saw the position already changed.
        EXPECT_EQ(static_cast<QSlider*>(pBar->Widget())->value(), c.nEnd);
        // Cases without a change leave this empty, and back() needs at least one element.
        if (!seen.empty()) {
            EXPECT_EQ(seen.back(), c.nEnd);
        }
    }
}

} // namespace
