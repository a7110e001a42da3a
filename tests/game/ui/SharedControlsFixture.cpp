// SharedControlsFixture (see the header).
#include "SharedControlsFixture.h"

// Gives each test an application object with a game, a cursor and five screens, then takes it
// apart again, with helpers for panels, button records and log queries. The fixture owns these
// objects while the application holds plain pointers to them, so what SetUp connects TearDown has
// to disconnect.
std::vector<int> SharedControlsFixture::s_aSwitches;

void SharedControlsFixture::SetUp()
{
    m_pApp = &m_shell.Construct();
    m_pGame = std::make_unique<COmnGame>();
    m_pWorld = std::make_unique<CScreenWorld>();
    m_pInventory = std::make_unique<CScreenInventory>();
    m_pPriest = std::make_unique<CScreenPriestSpell>();
    m_pWizard = std::make_unique<CScreenWizSpell>();
    m_pActive = std::make_unique<CRestRecordingScreen>();
    m_pApp->m_pObjectGame = m_pGame.get();
    m_pApp->m_pObjectCursor = &m_cursor;
    m_pApp->m_pEngineWorld = m_pWorld.get();
    m_pApp->m_pEngineInventory = m_pInventory.get();
    m_pApp->m_pEnginePriestSpell = m_pPriest.get();
    m_pApp->m_pEngineWizSpell = m_pWizard.get();
    m_pApp->m_pActiveEngine = m_pActive.get();
    s_aSwitches.clear();
    // The hook is a plain function pointer, so the lambda can capture nothing and writes to a
    // static list. That list outlives a test, which is why it is emptied first.
    CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aSwitches.push_back(nScreen); };
    CTestCallLog::Clear();
}

void SharedControlsFixture::TearDown()
{
    CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
    // The screens' managers delete their panels before the application goes.
    for (CTavrelEngine* pScreen : std::initializer_list<CTavrelEngine*> {
             m_pWorld.get(), m_pInventory.get(), m_pPriest.get(), m_pWizard.get(), m_pActive.get() }) {
        pScreen->m_cUIManager.UnInit();
    }
    // The application's pointers are cleared while their targets still exist, so none dangles
    // between the resets below and Destroy.
    m_pApp->m_pActiveEngine = NULL;
    m_pApp->m_pObjectGame = NULL;
    m_pApp->m_pObjectCursor = NULL;
    m_pApp->m_pEngineWorld = NULL;
    m_pApp->m_pEngineInventory = NULL;
    m_pApp->m_pEnginePriestSpell = NULL;
    m_pApp->m_pEngineWizSpell = NULL;
    m_pActive.reset();
    m_pWizard.reset();
    m_pPriest.reset();
    m_pInventory.reset();
    m_pWorld.reset();
    m_shell.Destroy();
}

CUIPanel* SharedControlsFixture::AddPanel(CTavrelEngine& screen, LONG nId, WORD x, WORD y, WORD w, WORD h)
{
    CHU_PANEL info;
    info.nId = nId;
    info.x = x;
    info.y = y;
    info.nWidth = w;
    info.nHeight = h;
    screen.m_cUIManager.m_bLoaded = TRUE;
    CUIPanel* pPanel = new CUIPanel(&screen.m_cUIManager, &info);
    // The manager deletes the panel in UnInit, so callers must not.
    screen.m_cUIManager.AddPanel(pPanel);
    return pPanel;
}

CHU_CONTROL_BUTTON SharedControlsFixture::ButtonRecord(
    DWORD nId, WORD x, WORD y, WORD w, WORD h, BYTE nNormal, BYTE nPressed)
{
    CHU_CONTROL_BUTTON record {};
    record.nId = nId;
    record.x = x;
    record.y = y;
    record.nWidth = w;
    record.nHeight = h;
    record.nFrameNormal = nNormal;
    record.nFramePressed = nPressed;
    record.nFrameDisabled = 3;
    return record;
}

std::vector<std::string> SharedControlsFixture::Calls(std::initializer_list<const char*> aPrefixes)
{
    std::vector<std::string> aCalls;
    for (const std::string& sEntry : CTestCallLog::Entries()) {
        for (const char* szPrefix : aPrefixes) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (sEntry.rfind(szPrefix, 0) == 0) {
                aCalls.push_back(sEntry);
                // An entry that matches two prefixes is listed once.
                break;
            }
        }
    }
    return aCalls;
}
