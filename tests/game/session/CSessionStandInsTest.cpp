// The stand-ins the game object holds: permissions, multiplayer settings, the selection group's
// party order and the session layer's client time-out.
#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CGamePermission.h"
#include "CGameTestTessel.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "SessionFixture.h"
#include "win32/Ini.h"

TEST(CSessionStandInsTest, PermissionsAndMultiplayerSettingsKeepWhatTheSessionSets)
{
    CGamePermission permission;
    for (INT n = 0; n < 8; n++) {
        EXPECT_TRUE(permission.GetPermission(n));
    }
    permission.SetPermission(6, FALSE);
    permission.SetPermission(8, FALSE);
    EXPECT_FALSE(permission.GetStoredPermission(6));
    EXPECT_FALSE(permission.GetStoredPermission(8));
    EXPECT_FALSE(permission.GetStoredPermission(-1));

    // Outside a session the settings change nothing (their own tests cover the session).
    CMultiplayerSettings settings;
    settings.SetPermission(-1, 2, TRUE, FALSE);
    EXPECT_FALSE(settings.GetPermission(-1, 2));
    settings.SetImportingOption(3);
    EXPECT_EQ(settings.GetImportingOption(), CMultiplayerSettings::IMPORT_ALL);
    settings.SignalCharacterStatus(2, 11, FALSE, FALSE);
    EXPECT_EQ(settings.GetCharacterStatus(2), 0);
    EXPECT_EQ(settings.GetCharacterStatus(6), 0);
}

TEST(CSessionStandInsTest, TheGroupKeepsPortraitOrder)
{
    SessionFixture fx;
    COmnGame& game = fx.Build();
    game.m_characterPortraits[0] = 30;
    game.m_characterPortraits[1] = 10;
    game.m_characterPortraits[2] = 20;
    CAIGroup& group = *game.GetGroup();
    for (LONG id : { 20, 99, 10, 30 }) {
        group.Add(id);
    }
    // Party members go in by portrait position, others after them (SortMembers, which reaches
    // each member through the object table, is shown with creatures in the group's own tests).
    EXPECT_EQ(group.GetMembers(), (std::vector<LONG> { 30, 10, 20, 99 }));
    EXPECT_EQ(group.GetGroupLeader(), 30);
    group.RemoveById(10);
    EXPECT_EQ(group.GetCount(), 3);
}

TEST(CSessionStandInsTest, ClientTimeoutFollowsItsRange)
{
    SessionFixture fx;
    fx.Build();
    CTavrelMessage& message = fx.App().m_cTavrelMessage;
    struct SCase {
        const char* szValue;
        DWORD nExpected;
    };
    const SCase aCases[] = { { nullptr, 200 }, { "30", 200 }, { "31", 31 }, { "9999", 9999 }, { "10000", 200 },
        { "-5", 200 } };
    for (const SCase& c : aCases) {
        WritePrivateProfileString("Multiplayer", "Client Timeout", c.szValue, fx.App().GetIniFileName());
        message.LoadClientTimeout();
        EXPECT_EQ(message.m_nClientTimeout, c.nExpected) << (c.szValue != nullptr ? c.szValue : "(none)");
    }
}
