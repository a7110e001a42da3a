// CGameSave::SetInputMode: the cut-scene words' interface hides and pointer, a movie keeping the
// pointer hidden, the keypad repeat of the dialog words and the visible area's pointer recompute.
#include <memory>

#include <gtest/gtest.h>

#include "../world/ScreenWorldFixture.h"
#include "CGameSave.h"
#include "CTavrelProjector.h"

namespace {

// These aliases keep the table rows below short; the remaining mode words appear there in full or
// as raw numbers.
constexpr DWORD NORMAL = CGameSave::INPUT_MODE_NORMAL;
constexpr DWORD CUTSCENE = CGameSave::INPUT_MODE_CUTSCENE;
constexpr DWORD SPECIAL = CGameSave::INPUT_MODE_SPECIAL;

class CGameSaveInputModeTest : public ScreenWorldFixture {
protected:
    // The projector is owned by the test body and is already destroyed here, so the application's
    // pointer to it is cleared before the base teardown runs.
    void TearDown() override
    {
        m_pApp->m_pEngineProjector = nullptr;
        ScreenWorldFixture::TearDown();
    }
};

TEST_F(CGameSaveInputModeTest, CutSceneWordsHideAndShowByTheirCount)
{
    // Each row holds a full starting state, one mode change and the state expected after it. The
    // count says whether a cut-scene word did the hiding: leaving with count 1 drops it to 0 and
    // shows the interface, while leaving with count 0 keeps it hidden and only the pointer
    // returns.
    struct {
        const char* szWhat;
        DWORD nOld;
        BOOL bHidden;
        BYTE nCount;
        BOOL bMovie;
        DWORD nNew;
        BOOL bHiddenAfter;
        BYTE nCountAfter;
        BOOL bPointerAfter;
    } const aCases[] = {
        { "enter", NORMAL, FALSE, 0, FALSE, CUTSCENE, TRUE, 1, FALSE },
        { "enter while hidden for another reason", NORMAL, TRUE, 0, FALSE, CUTSCENE, TRUE, 0, FALSE },
        { "leave", CUTSCENE, TRUE, 1, FALSE, NORMAL, FALSE, 0, TRUE },
        { "leave without a counted hide", CUTSCENE, TRUE, 0, FALSE, NORMAL, TRUE, 0, TRUE },
        { "cut scene to special", CUTSCENE, TRUE, 1, FALSE, SPECIAL, TRUE, 1, FALSE },
        { "special to cut scene", SPECIAL, TRUE, 1, FALSE, CUTSCENE, TRUE, 1, FALSE },
        { "leave special", SPECIAL, TRUE, 1, FALSE, NORMAL, FALSE, 0, TRUE },
        { "leave while a movie plays", CUTSCENE, TRUE, 1, TRUE, NORMAL, FALSE, 0, FALSE },
        { "dialog words leave the interface alone", NORMAL, FALSE, 0, FALSE, CGameSave::INPUT_MODE_DIALOG, FALSE, 0, TRUE },
    };
    std::unique_ptr<CTavrelProjector> pProjector = std::make_unique<CTavrelProjector>();
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pGame->m_gameSave.m_mode = c.nOld;
        m_pWorld->m_cUIManager.m_bHidden = c.bHidden;
        m_pWorld->m_nHideInterfaceCount = c.nCount;
        // The pointer starts hidden for the cut-scene and special words, so a row that leaves one
        // of them passes only if SetInputMode itself shows it.
        m_cursor.m_bVisible = c.nOld != CUTSCENE && c.nOld != SPECIAL;
        // A movie is both the installed projector and the active engine. In that row the interface
        // still comes back and the count still falls from 1 to 0, but the pointer stays hidden.
        m_pApp->m_pEngineProjector = c.bMovie ? pProjector.get() : nullptr;
        m_pApp->m_pActiveEngine = c.bMovie ? static_cast<CEngine*>(pProjector.get()) : m_pWorld.get();
        m_pGame->m_gameSave.SetInputMode(c.nNew);
        EXPECT_EQ(m_pGame->m_gameSave.m_mode, c.nNew);
        EXPECT_EQ(BOOL(m_pWorld->m_cUIManager.m_bHidden), c.bHiddenAfter);
        EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, c.nCountAfter);
        EXPECT_EQ(m_cursor.m_bVisible, c.bPointerAfter);
    }
    // The world is active again before pProjector goes out of scope, so the application is not
    // left pointing at a destroyed engine.
    m_pApp->m_pActiveEngine = m_pWorld.get();
}

// A dialog word gives the numpad digits the system repeat, the end-of-dialog word 0x802 delay 1
// and rate 1. Leaving a word without bit 0x4000 makes the visible area take the pointer again.
TEST_F(CGameSaveInputModeTest, DialogRepeatAndPointerRecompute)
{
    CKeyInfo* pKeys = m_pWorld->GetVirtualKeys();
    const BYTE nDelay = static_cast<BYTE>(m_pApp->m_nKeyRepeatDelay);
    m_pGame->m_gameSave.SetInputMode(CGameSave::INPUT_MODE_DIALOG_WATCH);
    for (INT n = CScreenWorld::KEY_NUMPAD_FIRST; n <= CScreenWorld::KEY_NUMPAD_LAST; n++) {
        EXPECT_EQ(pKeys[n].m_nRepeatDelay, nDelay) << n;
    }
    m_pGame->m_gameSave.SetInputMode(0x802);
    // The same keys were just given the system delay, so the values of 1 must replace it.
    for (INT n = CScreenWorld::KEY_NUMPAD_FIRST; n <= CScreenWorld::KEY_NUMPAD_LAST; n++) {
        EXPECT_EQ(pKeys[n].m_nRepeatDelay, 1) << n;
        EXPECT_EQ(pKeys[n].m_nRepeatRate, 1) << n;
    }

    CGameArea* pArea = ShowAreaA();
    m_pApp->m_ptPointer = POINT { 200, 150 };
    struct {
        DWORD nOld;
        DWORD nNew;
        BOOL bRecompute;
    } const aCases[] = { { 0x802, NORMAL, TRUE }, { NORMAL, 0x1000, FALSE }, { 0x1000, 0x8000, TRUE },
        { CUTSCENE, NORMAL, TRUE }, { NORMAL, NORMAL, FALSE } };
    for (const auto& c : aCases) {
        m_pGame->m_gameSave.m_mode = c.nOld;
        // A position the pointer never has: it stays at -7, -7 unless SetInputMode makes the area
        // take the application's pointer at 200, 150. For example 0x802 has no bit 0x4000, so
        // leaving it must give 200, 150.
        pArea->m_ptMousePos = CPoint(-7, -7);
        m_pGame->m_gameSave.SetInputMode(c.nNew);
        EXPECT_EQ(pArea->m_ptMousePos == CPoint(200, 150), c.bRecompute) << std::hex << c.nOld << " -> " << c.nNew;
    }
}

} // namespace
