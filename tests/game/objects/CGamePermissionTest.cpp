// CGamePermission: the answer by session and arena mode over the stored flags.
#include "CGamePermission.h"

#include <gtest/gtest.h>

#include "../ui/SharedControlsFixture.h"
#include "COmnGame.h"

namespace {

// Checks that the session and arena flags change the answer of GetPermission while the stored
// flags stay as they were set.
class CGamePermissionTest : public SharedControlsFixture {
protected:
    void TearDown() override
    {
        // Both flags are put back before the base class tears down the objects that hold them.
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        m_pGame->m_gameSave.m_bArenaMode = 0;
        SharedControlsFixture::TearDown();
    }
};

// Stored: 1, 0, 0, 0, 0, 0, 1, 1 (the "10000011" default). Outside a session every permission is
// granted; in an arena game all but 3; in a session the stored flags.
TEST_F(CGamePermissionTest, AnswersBySessionAndArena)
{
    CGamePermission permissions;
    for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
        EXPECT_TRUE(permissions.GetStoredPermission(n)) << "a new set grants " << n;
    }
    const char* szStored = "10000011";
    for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
        // Position n of the string is permission n, so 0, 6 and 7 are stored as granted.
        permissions.SetPermission(n, szStored[n] == '1');
    }
    struct {
        BOOL bSession;
        DWORD bArena;
        const char* szExpected;
    } const aCases[] = { { FALSE, 0, "11111111" }, { TRUE, 0, "10000011" }, { TRUE, 1, "11101111" },
        { FALSE, 1, "11101111" } };
    // Arena mode outweighs the session: both arena rows expect the same string, where 1 is granted
    // though stored as refused and only 3 is refused.
    for (const auto& c : aCases) {
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        m_pGame->m_gameSave.m_bArenaMode = c.bArena;
        for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
            EXPECT_EQ(permissions.GetPermission(n), c.szExpected[n] == '1')
                << "session " << c.bSession << " arena " << c.bArena << " permission " << n;
            EXPECT_EQ(permissions.GetStoredPermission(n), szStored[n] == '1');
        }
    }
    permissions.SetAllPermissions(FALSE);
    // The last row left the session closed and arena mode on, which would grant permissions
    // regardless of the stored flags and hide the effect of SetAllPermissions.
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    m_pGame->m_gameSave.m_bArenaMode = 0;
    EXPECT_FALSE(permissions.GetPermission(CGamePermission::LEADER));
    permissions.GrantAll();
    EXPECT_TRUE(permissions.GetPermission(CGamePermission::MODIFY_CHARACTERS));
}

} // namespace
