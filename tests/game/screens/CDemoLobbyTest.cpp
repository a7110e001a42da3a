// The automated host's lobby plan: the controllers' and the permissions' ini values, good and bad
// (a bad entry left out with one line in the game's log, the others kept).
#include "CDemoLobby.h"

#include "ErrLogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Count(const std::string& sText, const std::string& sWhat)
{
    int nCount = 0;
    for (size_t n = sText.find(sWhat); n != std::string::npos; n = sText.find(sWhat, n + 1)) {
        nCount++;
    }
    return nCount;
}

TEST(CDemoLobbyTest, ControllersGiveEachSlotItsPlayerAndLeaveBadEntriesOut)
{
    constexpr INT N = CDemoLobby::NO_RANK;
    struct SCase {
        const char* szValue;
        std::vector<INT> anRank;
        int nLines; // lines about left-out entries
    };
    const SCase aCases[] = {
        { "0,0,1,1", { 0, 0, 1, 1, N, N }, 0 },
        { "0,0,1,2", { 0, 0, 1, 2, N, N }, 0 },
        { " 0 , 1 ,, 5", { 0, 1, N, 5, N, N }, 0 },
        { "", { N, N, N, N, N, N }, 0 },
        { "0,0,1,1,2,3", { 0, 0, 1, 1, 2, 3 }, 0 },
        // A seventh slot does not exist.
        { "0,0,1,1,2,3,4", { 0, 0, 1, 1, 2, 3 }, 1 },
        // Not a player: letters, a sign, a rank past the six players, trailing text.
        { "0,x,1,1", { 0, N, 1, 1, N, N }, 1 },
        { "-1,0,6,1", { N, 0, N, 1, N, N }, 2 },
        { "0,1a,99999999999999999999", { 0, N, N, N, N, N }, 2 },
    };
    for (const SCase& c : aCases) {
        ErrLogCapture log;
        INT anRank[CDemoLobby::NUM_SLOTS];
        CDemoLobby::ParseControllers(c.szValue, anRank);
        EXPECT_EQ(std::vector<INT>(anRank, anRank + CDemoLobby::NUM_SLOTS), c.anRank) << c.szValue;
        EXPECT_EQ(Count(log.LogText(), "Demo Controllers: entry"), c.nLines) << c.szValue << "\n"
                                                                             << log.LogText();
    }
}

TEST(CDemoLobbyTest, PermissionsAreEightFlagsInEitherForm)
{
    struct SCase {
        const char* szValue;
        BOOL bTaken;
        std::vector<BOOL> abFlags;
        int nLines;
    };
    const std::vector<BOOL> aUntouched(8, 2);
    const SCase aCases[] = {
        { "11111111", TRUE, { 1, 1, 1, 1, 1, 1, 1, 1 }, 0 },
        { "1,0,1,0,0,0,0,1", TRUE, { 1, 0, 1, 0, 0, 0, 0, 1 }, 0 },
        { " 00000001 ", TRUE, { 0, 0, 0, 0, 0, 0, 0, 1 }, 0 },
        { "", FALSE, aUntouched, 0 },
        { "1111111", FALSE, aUntouched, 1 },
        { "111111111", FALSE, aUntouched, 1 },
        { "1111x111", FALSE, aUntouched, 1 },
        { "1,1,1,1,1,1,1", FALSE, aUntouched, 1 },
        { "1,1,1,1,1,1,1,2", FALSE, aUntouched, 1 },
        { "1,1,1,1,1,1,1,11", FALSE, aUntouched, 1 },
    };
    for (const SCase& c : aCases) {
        ErrLogCapture log;
        BOOL abFlags[CDemoLobby::NUM_PERMISSIONS] = { 2, 2, 2, 2, 2, 2, 2, 2 };
        EXPECT_EQ(CDemoLobby::ParsePermissions(c.szValue, abFlags), c.bTaken) << c.szValue;
        EXPECT_EQ(std::vector<BOOL>(abFlags, abFlags + CDemoLobby::NUM_PERMISSIONS), c.abFlags) << c.szValue;
        EXPECT_EQ(Count(log.LogText(), "Demo Permissions"), c.nLines) << c.szValue;
    }
}

// "Demo Party Gold": the amount to give once (none for a missing, negative or unreadable value),
// nothing more once given.
TEST(CDemoLobbyTest, PartyGoldIsGivenOnceAndNeverBelowZero)
{
    const struct {
        const char* szIni;
        LONG nGold;
    } aCases[] = {
        { "[Multiplayer]\nDemo Party Gold=100\n", 100 },
        { "[Multiplayer]\nDemo Party Gold=-5\n", 0 },
        { "[Multiplayer]\nDemo Party Gold=lots\n", 0 },
        { "[Multiplayer]\nDemo Controllers=0,1\n", 0 },
        { "[Program Options]\nDemo Party Gold=100\n", 0 },
    };
    for (const auto& c : aCases) {
        TempDir dir;
        dir.WriteFile("Tavrel.ini", c.szIni);
        CDemoLobby lobby;
        lobby.Read((dir / "Tavrel.ini").c_str());
        EXPECT_EQ(lobby.PartyGoldToGive(), c.nGold) << c.szIni;
        lobby.GavePartyGold();
        EXPECT_EQ(lobby.PartyGoldToGive(), 0) << c.szIni;
    }
}

} // namespace
