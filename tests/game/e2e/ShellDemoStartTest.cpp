// The demo data set's start-screen layout as the game loads it: run in a folder freshly built by
// tkpack from data/demo (RunDemoSetTest.cmake). The set is copied into a game folder of the
// test's own, the application started on it with its window (in memory), and a screen's manager
// loads "START" with the control factory: every panel of the set is there, and every control has
// the class the start screen's table gives its panel and id.
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ShellFixture.h"
#include "CScreenStartControls.h"
#include "VideoMemoryCap.h"
#include "dx/DDrawTestHooks.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts the real application over a private copy of the data set and checks the controls built
// from its layout. SetUp prepares the folder, the ini and the platform hooks before the
// application is constructed, then selects a screen whose manager the test uses to load the
// layout. TearDown undoes this in reverse and also copes with a SetUp that stopped halfway. The
// test compares each panel with a table pairing control ids with ClassCheck functions, which Is()
// makes from a class.
class ShellDemoStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept as an absolute path, so the copy loop does not depend on the current directory
        // staying the same.
        const fs::path set = fs::current_path();
        ASSERT_TRUE(fs::exists(set / "Tessel.key")) << "run in a folder built by tkpack from data/demo";
        // Set before the application starts, so that SDL picks its dummy drivers; the last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_pShell = std::make_unique<ShellFixture>();
        for (const fs::directory_entry& entry : fs::directory_iterator(set)) {
            // The fixture has an ini of its own, which the keys below are set in, so the set's ini
            // must not overwrite it.
            if (entry.path().filename() != "Tavrel.ini") {
                fs::copy(entry.path(), fs::path(m_pShell->Folder() / entry.path().filename().string()),
                    fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            }
        }
        // The ini keys and the hooks are all in place before Construct, so the application meets
        // them from its first step.
        m_pShell->Ini().Set("Alias", "HD0:", ".\\");
        m_pShell->Ini().Set("Alias", "CD1:", ".\\cd1\\");
        m_pShell->Ini().Set("Program Options", "Full Screen", 0);
        m_pShell->Ini().Set("Program Options", "Double Byte Character Support", 1);
        // Fixed metrics keep the outcome independent of the display of the machine running the
        // test.
        PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
        PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
        PlHookSleep(TRUE);
        PlDDrawCapVideoMemory(DrawingVideoMemory(2));
        CTavrelTessel& app = m_pShell->Construct();
        app.CTessel::Init();
        // Added between Init and InitInstance, so the texts are already available when the
        // instance starts.
        ASSERT_TRUE(app.m_cTlkTable.AddTlkFile(CString((m_pShell->Folder() / "dialog.tlk").c_str()), 0, 0, TRUE));
        ASSERT_TRUE(app.InitInstance(NULL, 1));
        m_pScreen = std::make_unique<CTavrelEngine>();
        ASSERT_TRUE(m_pScreen->SelectVideoMode(0));
        // The application receives a plain pointer while m_pScreen keeps ownership, which is why
        // TearDown clears the active engine before destroying the screen.
        app.SelectEngine(m_pScreen.get());
        // Reached only when every assertion above has passed.
        m_bStarted = true;
    }

    void TearDown() override
    {
        // After a failed SetUp the screen may not exist, so it is touched only when the start was
        // completed.
        if (m_bStarted) {
            m_pShell->App().m_pActiveEngine = NULL;
            m_pScreen->m_cUIManager.UnInit();
        }
        // The screen goes before the shell that holds the application, and the hooks are reset
        // once both are gone.
        m_pScreen.reset();
        m_pShell.reset();
        PlResetDDrawTestHooks();
        PlResetTestHooks();
    }

    std::unique_ptr<ShellFixture> m_pShell;
    std::unique_ptr<CTavrelEngine> m_pScreen;
    bool m_bStarted = false;
};

using ClassCheck = std::function<bool(CUIControlBase*)>;

// Makes a check that accepts T and classes derived from it. A null control gives false.
template <class T> ClassCheck Is()
{
    return [](CUIControlBase* p) { return dynamic_cast<T*>(p) != nullptr; };
}

} // namespace

TEST_F(ShellDemoStartTest, EveryControlOfTheStartLayoutIsBuiltWithItsClass)
{
    CUIManager& manager = m_pScreen->m_cUIManager;
    // Builds the panels and controls, so it must come before any GetPanel call.
    manager.Init(m_pScreen.get(), CResRef("START"), FALSE);

    const ClassCheck text = Is<CUIControlTextDisplay>();
    const ClassCheck scroll = Is<CUIControlScrollBar>();
    const ClassCheck menu = Is<CUIControlButtonStartMenu>();
    const ClassCheck popup = Is<CUIControlButtonStartError>();
    struct SPanel {
        DWORD nPanel;
        std::map<DWORD, std::pair<const char*, ClassCheck>> mapControls;
    };
    // Controls are keyed by id and not by position, because ids may have gaps: panel 5 has 1, 10
    // and 11.
    const std::vector<SPanel> aPanels = {
        { 0,
            { { 0, { "StartMenu", menu } }, { 1, { "StartMenu", menu } }, { 2, { "StartMenu", menu } },
                { 3, { "StartMenu", menu } }, { 4, { "StartMenu", menu } }, { 5, { "StartMenu", menu } } } },
        { 1, { { 0, { "TextDisplay", text } } } },
        { 2, { { 0, { "TextDisplay", text } }, { 1, { "StartError", popup } } } },
        { 3, { { 0, { "TextDisplay", text } }, { 1, { "StartError", popup } }, { 2, { "StartError", popup } } } },
        { 4,
            { { 0, { "TextDisplay", text } }, { 1, { "ScrollBar", scroll } },
                { 2, { "StartDone", Is<CUIControlButtonStartDone>() } } } },
        { 5,
            { { 1, { "TextDisplay", text } }, { 10, { "StartError", popup } }, { 11, { "StartError", popup } } } },
        { 6,
            { { 0, { "TextDisplay", text } }, { 1, { "StartError", popup } }, { 2, { "StartError", popup } },
                { 3, { "StartError", popup } }, { 4, { "StartError", popup } } } },
        { 7,
            { { 0, { "TextDisplay", text } }, { 1, { "TextDisplay", text } },
                { 2, { "StartBaseGame", Is<CUIControlButtonStartBaseGame>() } },
                { 3, { "StartExpansion", Is<CUIControlButtonStartExpansion>() } },
                { 4, { "StartExit", Is<CUIControlButtonStartExit>() } } } },
        { 8, { { 0, { "TextDisplay", text } }, { 1, { "ScrollBar", scroll } }, { 2, { "StartError", popup } } } },
        { 9,
            { { 0, { "TextDisplay", text } }, { 1, { "ScrollBar", scroll } }, { 2, { "StartError", popup } },
                { 3, { "StartError", popup } } } },
    };
    for (const SPanel& panel : aPanels) {
        SCOPED_TRACE("panel " + std::to_string(panel.nPanel));
        CUIPanel* pPanel = manager.GetPanel(panel.nPanel);
        ASSERT_NE(pPanel, nullptr);
        // Catches a control that the table does not list. The loop below looks only for listed ids
        // and would miss an extra one.
        EXPECT_EQ(static_cast<size_t>(pPanel->m_lControls.GetCount()), panel.mapControls.size());
        for (const auto& [nId, check] : panel.mapControls) {
            SCOPED_TRACE("control " + std::to_string(nId) + ", " + check.first);
            CUIControlBase* pControl = pPanel->GetControl(nId);
            // Ends the test when a control is absent, whereas a wrong class below is only recorded
            // and the remaining controls are still checked.
            ASSERT_NE(pControl, nullptr);
            EXPECT_TRUE(check.second(pControl));
        }
    }
    // The main menu's buttons are not popup buttons, nor the reverse (the stand-ins are classes of
    // their own).
    EXPECT_FALSE(popup(manager.GetPanel(0)->GetControl(0)));
    // Control 2 of panel 7 is the StartBaseGame button. Since Is() also accepts derived classes,
    // this shows that the menu check does not simply match any button.
    EXPECT_FALSE(menu(manager.GetPanel(7)->GetControl(2)));
}
