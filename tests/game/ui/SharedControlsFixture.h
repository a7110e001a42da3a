// SharedControlsFixture: an application object without a window, with the game object, the
// cursor, the world, inventory and spell-book screens and a recording active screen, for the tests
// of the shared in-game controls. Panels go straight into a screen's manager; controls are built
// from button records and routed through the manager with screen points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenPriestSpell.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ShellFixture.h"
#include "UIControlInfo.h"

// A screen that records its rest handler.
class CRestRecordingScreen : public CTavrelEngine {
public:
    void OnRestButtonClick() override { m_nRestClicks++; }
    int m_nRestClicks = 0;
};

class SharedControlsFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Panel nId at (x, y), w x h, on the screen's manager (made loaded).
    CUIPanel* AddPanel(CTavrelEngine& screen, LONG nId, WORD x = 0, WORD y = 0, WORD w = 640, WORD h = 480);
    static CHU_CONTROL_BUTTON ButtonRecord(
        DWORD nId, WORD x, WORD y, WORD w, WORD h, BYTE nNormal = 0, BYTE nPressed = 1);
    // A control of class T made from a button record and added to the panel.
    template <class T, class... Args>
    T* AddButton(CUIPanel* pPanel, DWORD nId, WORD x, WORD y, WORD w, WORD h, Args... args)
    {
        CHU_CONTROL_BUTTON record = ButtonRecord(nId, x, y, w, h);
        T* pControl = new T(pPanel, &record, args...);
        pPanel->AddControl(pControl);
        return pControl;
    }
    // Stand-in log entries that start with one of the prefixes, in order.
    static std::vector<std::string> Calls(std::initializer_list<const char*> aPrefixes);

    ShellFixture m_shell;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<COmnGame> m_pGame;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenInventory> m_pInventory;
    std::unique_ptr<CScreenPriestSpell> m_pPriest;
    std::unique_ptr<CScreenWizSpell> m_pWizard;
    std::unique_ptr<CRestRecordingScreen> m_pActive;
    // The party-screen switches asked for.
    static std::vector<int> s_aSwitches;
};
