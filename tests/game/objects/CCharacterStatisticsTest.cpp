// CCharacterStatistics: kills and the best kill, the in-party clock and its split, favourites
// with replacement, case and saturation, and the copy into and out of the character record.
#include "CCharacterStatistics.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSaveCharacter.h"

namespace {

std::string Name(const CResRef& r) { return std::string(r.GetTerminated().c_str()); }

std::string RawName(const CGameStatsRes& entry)
{
    return std::string(reinterpret_cast<const char*>(entry.m_resRef), strnlen(reinterpret_cast<const char*>(entry.m_resRef), 8));
}

// Raw 8-byte name fields, as records and data give them (case kept).
std::vector<BYTE> Raw(const char* sz)
{
    std::vector<BYTE> a(8, 0);
    memcpy(a.data(), sz, strnlen(sz, 8));
    return a;
}

TEST(CCharacterStatisticsTest, NewRecordKillsAndBestKill)
{
    CCharacterStatistics stats;
    STRREF name = 0;
    stats.GetBestKillName(&name);
    EXPECT_EQ(name, static_cast<STRREF>(-1));
    CResRef fav("X");
    stats.GetFavouriteSpell(&fav);
    EXPECT_TRUE(fav.IsEmpty());
    stats.GetFavouriteWeapon(&fav);
    EXPECT_TRUE(fav.IsEmpty());
    DWORD t = 1;
    stats.GetTimeInParty(500, &t);
    EXPECT_EQ(t, 0u);

    // (name, value) -> best kill after it.
    struct {
        STRREF name;
        DWORD xp;
        STRREF best;
        DWORD bestXp;
    } const aKills[] = { { 10, 0, static_cast<STRREF>(-1), 0 }, { 11, 300, 11, 300 }, { 12, 300, 11, 300 }, { 13, 0xF0000000u, 13, 0xF0000000u },
        { 14, 500, 13, 0xF0000000u } };
    DWORD nSum = 0;
    for (const auto& k : aKills) {
        stats.AddKill(k.name, k.xp);
        nSum += k.xp;
        stats.GetBestKillName(&name);
        EXPECT_EQ(name, k.best) << k.name;
        EXPECT_EQ(stats.m_bestKillXP, k.bestXp) << k.name;
    }
    EXPECT_EQ(stats.m_chapterKills, 5u);
    EXPECT_EQ(stats.m_gameKills, 5u);
    EXPECT_EQ(stats.m_chapterKillXP, nSum);
    stats.ResetChapterKills();
    EXPECT_EQ(stats.m_chapterKills, 0u);
    EXPECT_EQ(stats.m_chapterKillXP, 0u);
    EXPECT_EQ(stats.m_gameKillXP, nSum);
    stats.ResetGameKills();
    EXPECT_EQ(stats.m_gameKills, 0u);
}

// Joins at 1000, leaves at 5500, rejoins at 9000: 5,500 at 10,000; leaving at 12,000 stores 3,000
// (the stay replaces the stored time). Starting or stopping twice keeps the first.
TEST(CCharacterStatisticsTest, PartyClockStoresTheLastStay)
{
    CCharacterStatistics stats;
    struct {
        const char* szStep;
        DWORD nTime;
        DWORD nExpected;
    } const aSteps[] = { { "start", 1000, 0 }, { "start", 1200, 200 }, { "end", 5500, 4500 }, { "end", 6000, 4500 },
        { "start", 9000, 4500 }, { "ask", 10000, 5500 }, { "end", 12000, 3000 }, { "ask", 20000, 3000 } };
    for (const auto& s : aSteps) {
        const std::string sStep = s.szStep;
        if (sStep == "start") {
            stats.StartPartyTime(s.nTime);
        } else if (sStep == "end") {
            stats.EndPartyTime(s.nTime);
        }
        DWORD t = 0;
        stats.GetTimeInParty(s.nTime, &t);
        EXPECT_EQ(t, s.nExpected) << s.szStep << " at " << s.nTime;
    }
    EXPECT_EQ(stats.m_partyTimeStart, 9000u);

    struct {
        DWORD t;
        int nMinutes, nHours, nDays;
    } const aSplits[] = { { 108000 + 4500, 0, 1, 1 }, { 6300, 2, 1, 0 }, { 5399, 0, 1, 0 }, { 112500, 0, 1, 1 } };
    for (const auto& s : aSplits) {
        BYTE nMinutes = 9;
        BYTE nHours = 9;
        SHORT nDays = 9;
        CCharacterStatistics::SplitTime(s.t, &nMinutes, &nHours, &nDays);
        EXPECT_EQ(nMinutes, s.nMinutes) << s.t;
        EXPECT_EQ(nHours, s.nHours) << s.t;
        EXPECT_EQ(nDays, s.nDays) << s.t;
    }
}

// A x3, B x2, C, D, then E replaces C; names differing in case are two entries; counts saturate
// at 32,767 and with all four there a new name replaces nothing. Weapons work alike.
TEST(CCharacterStatisticsTest, FavouritesReplaceTheLeastUsed)
{
    CCharacterStatistics stats;
    for (const char* sz : { "SPA", "SPB", "SPA", "SPC", "SPB", "SPD", "SPA", "SPE" }) {
        stats.AddFavouriteSpell(CResRef(sz));
    }
    std::vector<std::string> aNames;
    std::vector<int> aCounts;
    for (const CGameStatsRes& e : stats.m_favouriteSpells) {
        aNames.push_back(RawName(e));
        aCounts.push_back(e.m_nCount);
    }
    EXPECT_EQ(aNames, (std::vector<std::string> { "SPA", "SPB", "SPE", "SPD" }));
    EXPECT_EQ(aCounts, (std::vector<int> { 3, 2, 1, 1 }));
    CResRef fav;
    stats.GetFavouriteSpell(&fav);
    EXPECT_EQ(Name(fav), "SPA");

    CCharacterStatistics cased;
    cased.AddFavouriteWeapon(Raw("Sword1").data());
    cased.AddFavouriteWeapon(Raw("SWORD1").data());
    cased.AddFavouriteWeapon(Raw("SWORD1").data());
    EXPECT_EQ(RawName(cased.m_favouriteWeapons[0]), "Sword1");
    EXPECT_EQ(RawName(cased.m_favouriteWeapons[1]), "SWORD1");
    EXPECT_EQ(cased.m_favouriteWeapons[1].m_nCount, 2);
    cased.GetFavouriteWeapon(&fav);
    EXPECT_EQ(Name(fav), "SWORD1");

    CCharacterStatistics full;
    for (int n = 0; n < 4; n++) {
        full.AddFavouriteSpell(CResRef(("SPF" + std::to_string(n)).c_str()));
        full.m_favouriteSpells[n].m_nCount = 32767;
    }
    full.AddFavouriteSpell(CResRef("SPF0"));
    EXPECT_EQ(full.m_favouriteSpells[0].m_nCount, 32767) << "saturates";
    full.AddFavouriteSpell(CResRef("SPNEW"));
    for (int n = 0; n < 4; n++) {
        EXPECT_EQ(RawName(full.m_favouriteSpells[n]), "SPF" + std::to_string(n)) << "nothing replaced";
    }
}

// The record's fields take the statistics and give them back; names keep their bytes, a stored
// best kill of 0 reads as none.
TEST(CCharacterStatisticsTest, RecordRoundTrip)
{
    CCharacterStatistics stats;
    stats.AddKill(4321, 650);
    stats.StartPartyTime(70);
    stats.AddFavouriteSpell(Raw("spWiz1").data());
    stats.AddFavouriteWeapon(CResRef("AXE01"));
    stats.AddFavouriteWeapon(CResRef("AXE01"));
    CGameSaveCharacter record {};
    stats.CopyToRecord(record);
    EXPECT_EQ(record.m_strStrongestKillName, 4321u);
    EXPECT_EQ(record.m_nStrongestKillXPValue, 650u);
    EXPECT_EQ(record.m_nJoinPartyTime, 70u);
    EXPECT_EQ(record.m_bWithParty, 1);
    EXPECT_EQ(record.m_nGameKillsNumber, 1u);
    EXPECT_EQ(std::vector<BYTE>(record.m_favouriteSpells[0], record.m_favouriteSpells[0] + 8), Raw("spWiz1"));
    EXPECT_EQ(record.m_favouriteWeaponsCount[0], 2);

    CCharacterStatistics back;
    back.CopyFromRecord(record);
    CGameSaveCharacter again {};
    back.CopyToRecord(again);
    EXPECT_EQ(memcmp(&record.m_strStrongestKillName, &again.m_strStrongestKillName, 4 * 4), 0);
    EXPECT_EQ(memcmp(record.m_favouriteSpells, again.m_favouriteSpells, sizeof(record.m_favouriteSpells)), 0);
    EXPECT_EQ(memcmp(record.m_favouriteWeaponsCount, again.m_favouriteWeaponsCount, sizeof(record.m_favouriteWeaponsCount)), 0);
    EXPECT_TRUE(back.m_bInParty);

    record.m_strStrongestKillName = 0;
    back.CopyFromRecord(record);
    STRREF name = 0;
    back.GetBestKillName(&name);
    EXPECT_EQ(name, static_cast<STRREF>(-1));
}

} // namespace
