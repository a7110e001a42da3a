// CGameObject: the base values, map and update tests, time compression, the save refusal, and
// the ground reactions and pointer of an object without its own (by targeting mode).
#include "CGameObject.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDeathLogFolder.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "ForkDeathTests.h"
#include "ShellFixture.h"
#include "win32/MessageBox.h"

namespace {

class CGameObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_pApp = &m_shell.Construct();
        m_pGame = std::make_unique<COmnGame>();
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pApp->m_pObjectGame = m_pGame.get();
        m_pApp->m_pObjectCursor = &m_cursor;
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pArea = std::make_unique<CGameArea>(0);
        // The assertion leaves SetUp on failure, but TearDown still runs then, with whatever m_id
        // holds at that point.
        ASSERT_EQ(m_pGame->m_cObjectArray.Add(&m_id, &m_object, INFINITE), CGameObjectArray::SUCCESS);
        // Clearing comes last so that entries logged while the fixture is built don't show up in a
        // test's first Orders().
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        // m_object is a member by value: only its table entry goes here, and the object itself
        // lives until the fixture is destroyed.
        m_pGame->m_cObjectArray.Delete(m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        // Has to come before m_pArea.reset(), or the object would still point to a destroyed area.
        m_object.RemoveFromArea();
        m_pArea.reset();
        // The application holds raw pointers to what the fixture owns, so they are cleared before
        // the owners let go. The shell goes last because m_pApp refers to what it constructed.
        m_pApp->m_pObjectGame = nullptr;
        m_pApp->m_pObjectCursor = nullptr;
        m_pApp->m_pEngineWorld = nullptr;
        m_pWorld.reset();
        m_pGame.reset();
        m_shell.Destroy();
    }
    // Stand-in entries of the group, the action bar and the cursor, in order.
    static std::vector<std::string> Orders()
    {
        std::vector<std::string> aOut;
        for (const std::string& s : CTestCallLog::Entries()) {
            // rfind with position 0 is a starts-with test. The prefix "COmnCursor::Set" takes in
            // SetCursor, SetItemPointer and SetGreyScale alike.
            if (s.rfind("CAIGroup::", 0) == 0 || s.rfind("COmnButtonArray::RefreshState", 0) == 0
                || s.rfind("COmnCursor::Set", 0) == 0) {
                aOut.push_back(s);
            }
        }
        // Reading also empties the log, so two calls in a row give the entries of separate steps,
        // and the second is empty if nothing happened between them.
        CTestCallLog::Clear();
        return aOut;
    }
    // Replaces the group with n ids counting from 100: SetMembers(3) gives 100, 101 and 102, and
    // SetMembers(0) leaves it empty.
    void SetMembers(INT n)
    {
        m_pGame->m_group.RemoveAll();
        for (INT i = 0; i < n; i++) {
            m_pGame->m_group.Add(100 + i);
        }
    }

    ShellFixture m_shell;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<COmnGame> m_pGame;
    std::unique_ptr<CScreenWorld> m_pWorld;
    COmnCursor m_cursor;
    std::unique_ptr<CGameArea> m_pArea;
    CGameObject m_object;
    LONG m_id = CGameObjectArray::INVALID_INDEX;
};

TEST_F(CGameObjectTest, BaseValuesMapAndUpdateTests)
{
    CGameObject fresh;
    EXPECT_EQ(fresh.m_objectType, CGameObject::TYPE_NONE);
    EXPECT_EQ(fresh.m_pos, CPoint(-1, -1));
    EXPECT_EQ(fresh.m_id, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(fresh.m_remoteObjectId, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(fresh.m_nUpdateMask, 1);
    EXPECT_TRUE(fresh.GetAIType().Equals(CAIObjectType::INVALID));
    EXPECT_EQ(fresh.GetAIType().m_ea, 127);
    // The cast keeps the bit pattern, so the expected instance is the lowest 32-bit value,
    // -2147483648.
    EXPECT_EQ(fresh.GetAIType().m_instanceId, static_cast<LONG>(0x80000000u));
    EXPECT_FALSE(fresh.IsOnMap());
    // Starts at 0 so that 16502 can only have come from the refusing call.
    STRREF strError = 0;
    EXPECT_FALSE(fresh.CanSaveGame(&strError, FALSE));
    EXPECT_EQ(strError, 16502u);

    // On the map only in an area at a position with both coordinates not negative.
    m_object.AddToArea(m_pArea.get(), CPoint(0, 0), 0, CGameObject::LIST_FRONT);
    EXPECT_TRUE(m_object.IsOnMap());
    // Already in an area: a second AddToArea changes nothing.
    m_object.AddToArea(m_pArea.get(), CPoint(5, 5), 3, CGameObject::LIST_BACK);
    EXPECT_EQ(m_object.m_pos, CPoint(0, 0));
    EXPECT_EQ(m_object.m_listType, CGameObject::LIST_FRONT);
    m_object.RemoveFromArea();
    EXPECT_EQ(m_object.m_pArea, nullptr);
    EXPECT_EQ(m_object.m_pos, CPoint(-1, -1));
    // One negative coordinate is enough to be off the map, even though y is 5.
    m_object.AddToArea(m_pArea.get(), CPoint(-1, 5), 0, CGameObject::LIST_FRONT);
    EXPECT_FALSE(m_object.IsOnMap());

    // Time skipped past one game minute takes the base object out of its area.
    EXPECT_FALSE(m_object.CompressTime(901));
    EXPECT_EQ(m_object.m_pArea, nullptr);

    const struct {
        BYTE nMask;
        LONG id;
        BOOL bActive;
        DWORD nFrame;
        BOOL bExpected;
    } cases[] = {
        { 1, 4, TRUE, 4, TRUE },
        { 1, 4, TRUE, 5, FALSE },
        { 1, 4, FALSE, 4, FALSE },
        { 1, 0x00010003, TRUE, 5, TRUE },
        { 0, 7, TRUE, 2, TRUE },
        { 0, 7, FALSE, 2, FALSE },
        { 3, 0x00020001, TRUE, 1, TRUE },
        { 3, 0x00020001, TRUE, 5, TRUE },
        { 3, 0x00020001, TRUE, 9, TRUE },
        { 3, 0x00020001, TRUE, 2, FALSE },
        { 3, 0x00020001, TRUE, 3, FALSE },
    };
    for (const auto& c : cases) {
        CGameObject object;
        object.m_nUpdateMask = c.nMask;
        object.m_id = c.id;
        // An active object is due when its id and the frame agree in the bits of the mask. With
        // mask 3 and low id bits 01, frames 1, 5 and 9 match while 2 and 3 don't. Mask 0 compares
        // no bits, so each frame matches, but an inactive object is still passed over.
        EXPECT_EQ(object.IsProcessed(c.bActive, c.nFrame), c.bExpected)
            << "mask " << int(c.nMask) << " id " << c.id << " frame " << c.nFrame;
    }
}

TEST_F(CGameObjectTest, LeftClickInModeZeroOrdersTheGroupOnce)
{
    SetMembers(1);
    m_object.OnLeftClick(CPoint(50, 60));
    m_object.OnLeftClick(CPoint(50, 60)); // the same point: no new order
    EXPECT_EQ(Orders(), (std::vector<std::string> { "CAIGroup::ClearActions", "CAIGroup::GroupMove 50 60 0 12 -1 -1" }));
    EXPECT_EQ(m_pGame->m_ptLastOrder, CPoint(50, 60));
    EXPECT_EQ(m_pGame->m_iLastOrderTarget, -1);
    // Without this flag the repeated point would be ignored, as in the second click above. The
    // click that orders again also resets it.
    m_pGame->m_group.m_bChanged = TRUE; // the group changed: the same point orders again
    m_object.OnLeftClick(CPoint(50, 60));
    EXPECT_FALSE(m_pGame->m_group.m_bChanged);
    EXPECT_EQ(Orders(), (std::vector<std::string> { "CAIGroup::ClearActions", "CAIGroup::GroupMove 50 60 0 12 -1 -1" }));

    // Several members: the current formation; with shift the order is added behind the others.
    SetMembers(3);
    m_pGame->m_gameSave.m_curFormation = 4;
    m_pWorld->SetShiftKey(TRUE);
    m_object.OnLeftClick(CPoint(70, 80));
    // With shift there is no ClearActions entry, so earlier orders stay, and the third number
    // turns from 0 to 1. The fourth is the formation set above.
    EXPECT_EQ(Orders(), (std::vector<std::string> { "CAIGroup::GroupMove 70 80 1 4 -1 -1" }));
    m_pWorld->SetShiftKey(FALSE);

    // During a formation drag: markers and a move to the drag start facing pt's reflection.
    m_object.AddToArea(m_pArea.get(), CPoint(10, 10), 0, CGameObject::LIST_FRONT);
    m_pArea->m_bFormationDrag = TRUE;
    m_pArea->m_ptFormationStart = CPoint(100, 100);
    // The reflection of the click through the drag start is 2 * 100 - 130 = 70 and 2 * 100 - 90 =
    // 110, the last two numbers of both entries. Formation 4 is still set from the previous step.
    m_object.OnLeftClick(CPoint(130, 90));
    EXPECT_EQ(Orders(),
        (std::vector<std::string> { "CAIGroup::ClearActions", "CAIGroup::ShowDestinations 100 100 4 70 110",
            "CAIGroup::GroupMove 100 100 0 4 70 110" }));

    // No members: the point is remembered, nothing ordered.
    SetMembers(0);
    m_object.OnLeftClick(CPoint(1, 2));
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(m_pGame->m_ptLastOrder, CPoint(1, 2));
}

TEST_F(CGameObjectTest, TargetingModesEndOrForgetTheLastMove)
{
    SetMembers(2);
    m_pGame->m_gameSave.m_curFormation = 5;
    // Neither value is the idle -1, so the checks after the click prove that it reset them.
    m_pGame->m_ptLastOrder = CPoint(9, 9);
    m_pGame->m_iLastOrderTarget = 77;
    m_pGame->m_nState = 2;
    m_object.OnLeftClick(CPoint(5, 5));
    EXPECT_EQ(m_pGame->m_ptLastOrder, CPoint(-1, -1));
    EXPECT_EQ(m_pGame->m_iLastOrderTarget, -1);
    EXPECT_TRUE(Orders().empty());

    // Mode 3: the point action at the drag start, the drag over, the targeting mode ended.
    auto arm = [&](SHORT nMode) {
        // Gives the targeting fields values that differ from their idle ones; otherwise
        // expectEnded could pass without anything having been reset.
        m_pGame->m_nState = nMode;
        m_pGame->m_nTargetAction = 0x1234;
        // The id itself is stored as the pointer value and must not be dereferenced. Going through
        // intptr_t widens it to pointer size first.
        m_pGame->m_lstTargetIds.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(42)));
        m_pGame->m_lstTargetPts.AddTail(new CPoint(1, 1));
        m_pGame->GetButtonArray()->m_nSelectedType = 7;
    };
    auto expectEnded = [&]() {
        EXPECT_EQ(m_pGame->m_nState, 0);
        EXPECT_EQ(m_pGame->m_nTargetAction, 0u);
        EXPECT_TRUE(m_pGame->m_lstTargetIds.IsEmpty());
        EXPECT_TRUE(m_pGame->m_lstTargetPts.IsEmpty());
        EXPECT_EQ(m_pGame->GetButtonArray()->m_nSelectedType, 100);
    };
    m_object.AddToArea(m_pArea.get(), CPoint(10, 10), 0, CGameObject::LIST_FRONT);
    m_pArea->m_bFormationDrag = TRUE;
    m_pArea->m_ptFormationStart = CPoint(100, 100);
    arm(3);
    // The entry carries the drag start 100 100 and not the clicked point, with -1 -1 where the
    // mode 0 drag had its reflected point.
    m_object.OnLeftClick(CPoint(130, 109));
    EXPECT_EQ(Orders(),
        (std::vector<std::string> { "CAIGroup::GroupMoveRange 100 100 5 -1 -1 0", "COmnButtonArray::RefreshState" }));
    EXPECT_FALSE(m_pArea->m_bFormationDrag);
    expectEnded();

    // Right click: modes 1 and 2 end the targeting; mode 0 without a drag does nothing.
    for (SHORT nMode : { 1, 2 }) {
        // Armed anew for both modes, since the end of targeting wipes these fields.
        arm(nMode);
        m_object.OnRightClick(CPoint(3, 3));
        EXPECT_EQ(Orders(), (std::vector<std::string> { "COmnButtonArray::RefreshState" }));
        expectEnded();
    }
    // The mode is 0 after the last expectEnded, and the drag was ended by the left click in mode
    // 3.
    m_object.OnRightClick(CPoint(3, 3));
    EXPECT_TRUE(Orders().empty());
}

TEST_F(CGameObjectTest, PointerByTargetingMode)
{
    m_pGame->m_targetingResRef = CResRef("DMICON");
    // Comes back as the last number of the mode 1 and 2 entries, either in SetCursor or in
    // SetItemPointer.
    m_pGame->m_nTargetsRemaining = 2;
    const struct {
        SHORT nMode;
        // 255 leaves the choice to the mode, giving 20 in mode 1 and the item pointer in mode 2;
        // 36 or 12 is shown as it is.
        BYTE nCursor;
        INT nMembers;
        std::vector<std::string> aExpected;
    } cases[] = {
        { 0, 255, 2, { "COmnCursor::SetCursor 4 0 -1" } },
        { 0, 255, 0, { "COmnCursor::SetCursor 0 0 -1" } },
        { 1, 255, 0, { "COmnCursor::SetCursor 20 0 2" } },
        { 1, 36, 0, { "COmnCursor::SetCursor 36 0 2" } },
        { 2, 255, 0, { "COmnCursor::SetCursor 102 0 -1", "COmnCursor::SetItemPointer DMICON 0 2" } },
        { 2, 12, 0, { "COmnCursor::SetCursor 12 0 2", "COmnCursor::SetGreyScale 1" } },
        { 3, 255, 0, { "COmnCursor::SetCursor 16 0 -1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode * 1000 + c.nCursor);
        m_pGame->m_nState = c.nMode;
        m_pGame->m_nActionButtonMode = c.nCursor;
        SetMembers(c.nMembers);
        CTestCallLog::Clear();
        m_object.SetCursor(0);
        std::vector<std::string> aCalls;
        for (const std::string& s : Orders()) {
            // Entries that begin with "SetCursor item" are left out of the comparison, which is
            // why the table doesn't list them.
            if (s.rfind("COmnCursor::SetCursor item", 0) != 0) {
                aCalls.push_back(s);
            }
        }
        EXPECT_EQ(aCalls, c.aExpected);
    }
}

// Answers a message box at once, so that a stopping child process doesn't wait for a click.
int GameObjectQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

class CGameObjectDeathTest : public CGameObjectTest {
protected:
    CForkDeathTests m_forkDeathTests;
};

// EXPECT_DEATH runs its statement in a child process, so the mode a row sets never reaches the
// parent or the next row.
TEST_F(CGameObjectDeathTest, ModesWithoutAReactionAndShortTimeStepsStopTheProgram)
{
    const struct {
        const char* szName;
        // A plain function pointer suffices because the lambdas capture nothing; they get the
        // object and game as arguments.
        void (*pfnRun)(CGameObject& object, COmnGame& game);
    } cases[] = {
        { "left click in mode 1",
            [](CGameObject& object, COmnGame& game) {
                game.m_nState = 1;
                object.OnLeftClick(CPoint(1, 1));
            } },
        { "right click in mode 3",
            [](CGameObject& object, COmnGame& game) {
                game.m_nState = 3;
                object.OnRightClick(CPoint(1, 1));
            } },
        { "pointer in mode 4",
            [](CGameObject& object, COmnGame& game) {
                game.m_nState = 4;
                object.SetCursor(0);
            } },
        { "compress 900", [](CGameObject& object, COmnGame&) { object.CompressTime(900); } },
        { "no area", [](CGameObject& object, COmnGame&) { object.AddToArea(nullptr, CPoint(0, 0), 0, 0); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CDeathLogFolder logs("TAVREL_OBJECT_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(GameObjectQuietBox, nullptr);
                c.pfnRun(m_object, *m_pGame);
            },
            "");
        // Only the parent reads the log, once the child has ended; "Exp: " in it shows that the
        // stop was reported there.
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("Exp: "), std::string::npos) << logs.ErrorLog();
        }
    }
}

} // namespace
