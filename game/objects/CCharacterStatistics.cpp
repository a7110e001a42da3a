// CCharacterStatistics (see the header).
#include "CCharacterStatistics.h"

#include <cstring>

#include "CGameSaveCharacter.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// The world clock of the application's game object (0 without one).
DWORD CurrentWorldTime()
{
    // The application object and its game can each be absent; either case gives time 0. The clock
    // value is narrowed to a DWORD, the type used for every stored party time.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? static_cast<DWORD>(pGame->m_worldTime.m_gameTime) : 0;
}

// SplitTime depends on the day being a whole number of hours: 24 * 4500 = 108000.
constexpr DWORD TICKS_PER_HOUR = 4500;
constexpr DWORD TICKS_PER_DAY = 108000;
constexpr DWORD TICKS_PER_MINUTE = 15 * 60;

} // namespace

// A count of 0 marks an unused slot: AddFavourite fills such a slot first, and GetFavourite never
// reports it.
CGameStatsRes::CGameStatsRes()
    : m_resRef {}
    , m_nCount(0)
{
}

// A best kill name of -1 stands for "no kill yet", the same value CopyFromRecord restores from a
// stored 0. The favourites need no line here because each entry's own constructor empties it.
CCharacterStatistics::CCharacterStatistics()
    : m_bestKillName(static_cast<STRREF>(-1))
    , m_bestKillXP(0)
    , m_timeInParty(0)
    , m_partyTimeStart(0)
    , m_bInParty(FALSE)
    , m_chapterKillXP(0)
    , m_chapterKills(0)
    , m_gameKillXP(0)
    , m_gameKills(0)
{
}

// ---- kills ----

void CCharacterStatistics::AddKill(CGameSprite* victim)
{
    // A null victim counts for nothing. The name comes from the base stats but the XP value from
    // the active stats.
    if (victim != nullptr) {
        AddKill(victim->m_baseStats.m_name, victim->GetActiveStats()->m_nXPValue);
    }
}

void CCharacterStatistics::AddKill(STRREF victimName, DWORD nXPValue)
{
    // Chapter and game totals grow together and differ only in when they are reset. A kill worth 0
    // XP raises both kill counts but can't become the best kill, since 0 > 0 fails.
    m_chapterKills++;
    m_gameKills++;
    m_chapterKillXP += nXPValue;
    m_gameKillXP += nXPValue;
    // An equal value keeps the earlier kill.
    if (nXPValue > m_bestKillXP) {
        m_bestKillName = victimName;
        m_bestKillXP = nXPValue;
    }
}

// Only the chapter totals restart; the game totals and the best kill carry on.
void CCharacterStatistics::ResetChapterKills()
{
    m_chapterKills = 0;
    m_chapterKillXP = 0;
}

// The best kill outlives this reset as well, and the chapter totals are left alone.
void CCharacterStatistics::ResetGameKills()
{
    m_gameKills = 0;
    m_gameKillXP = 0;
}

// ---- time in party ----

void CCharacterStatistics::StartPartyTime() { StartPartyTime(CurrentWorldTime()); }

void CCharacterStatistics::EndPartyTime() { EndPartyTime(CurrentWorldTime()); }

void CCharacterStatistics::StartPartyTime(DWORD nWorldTime)
{
    // A second start during a stay is ignored, so the stay keeps its first start time: starts at
    // 1000 and 5000 followed by an end at 9000 store 8000.
    if (m_bInParty) {
        return;
    }
    m_partyTimeStart = nWorldTime;
    m_bInParty = TRUE;
}

void CCharacterStatistics::EndPartyTime(DWORD nWorldTime)
{
    // Without a running stay there is no valid start to subtract, so the stored time is left as it
    // is.
    if (!m_bInParty) {
        return;
    }
    // The stay that just ended replaces the stored one.
    m_timeInParty = nWorldTime - m_partyTimeStart;
    // Clearing the flag stops GetTimeInParty from adding a running stay and lets the next
    // StartPartyTime take effect.
    m_bInParty = FALSE;
}

void CCharacterStatistics::GetTimeInParty(DWORD* pOut) const { GetTimeInParty(CurrentWorldTime(), pOut); }

void CCharacterStatistics::GetTimeInParty(DWORD nWorldTime, DWORD* pOut) const
{
    *pOut = m_timeInParty + (m_bInParty ? nWorldTime - m_partyTimeStart : 0);
}

void CCharacterStatistics::GetTimeInPartySplit(BYTE* pMinutes, BYTE* pHours, SHORT* pDays) const
{
    // All three parts are cut from one total, read once from the clock, so they agree with each
    // other.
    DWORD t = 0;
    GetTimeInParty(&t);
    SplitTime(t, pMinutes, pHours, pDays);
}

// Each part is taken from what the larger unit leaves over. For days and hours, t = 121500 gives 1
// day, and the remaining 13500 ticks give 3 hours. The three pointers are written unchecked.
void CCharacterStatistics::SplitTime(DWORD t, BYTE* pMinutes, BYTE* pHours, SHORT* pDays)
{
    *pMinutes = static_cast<BYTE>((t % TICKS_PER_HOUR) / TICKS_PER_MINUTE);
    *pHours = static_cast<BYTE>((t % TICKS_PER_DAY) / TICKS_PER_HOUR);
    *pDays = static_cast<SHORT>(t / TICKS_PER_DAY);
}

// ---- favourites ----

void CCharacterStatistics::AddFavourite(CGameStatsRes* pEntries, INT nEntries, const BYTE* pRaw)
{
    // Stays -1 when no entry may be replaced. With counts 3, 1, 1 an unknown name takes index 1
    // and starts at 1, so the next unknown name replaces it again.
    INT nLeast = -1;
    for (INT i = 0; i < nEntries; i++) {
        CGameStatsRes& entry = pEntries[i];
        // All CResRef::SIZE bytes are compared, so names that differ in letter case or in the
        // bytes after a short name are separate entries.
        if (memcmp(entry.m_resRef, pRaw, CResRef::SIZE) == 0) {
            // The count stops at MAX_COUNT instead of overflowing the SHORT.
            if (entry.m_nCount < MAX_COUNT) {
                entry.m_nCount++;
            }
            return;
        }
        // An entry that has reached MAX_COUNT is never given up. The strict comparison picks the
        // first of equally low counts.
        if (entry.m_nCount < MAX_COUNT && (nLeast < 0 || entry.m_nCount < pEntries[nLeast].m_nCount)) {
            nLeast = i;
        }
    }
    // When every entry is at MAX_COUNT, the new name is dropped.
    if (nLeast >= 0) {
        memcpy(pEntries[nLeast].m_resRef, pRaw, CResRef::SIZE);
        pEntries[nLeast].m_nCount = 1;
    }
}

void CCharacterStatistics::GetFavourite(const CGameStatsRes* pEntries, INT nEntries, CResRef* pOut)
{
    *pOut = CResRef();
    // Starting at 0 skips unused slots, and an empty table leaves the default CResRef in pOut. On
    // a tie the lower index wins: counts 2, 5, 5 give index 1.
    SHORT nBest = 0;
    for (INT i = 0; i < nEntries; i++) {
        if (pEntries[i].m_nCount > nBest) {
            nBest = pEntries[i].m_nCount;
            *pOut = CResRef(pEntries[i].m_resRef);
        }
    }
}

void CCharacterStatistics::AddFavouriteSpell(CResRef spell) { AddFavouriteSpell(spell.GetBuffer()); }

void CCharacterStatistics::AddFavouriteWeapon(CResRef weapon) { AddFavouriteWeapon(weapon.GetBuffer()); }

// pRaw must point to at least CResRef::SIZE readable bytes, since the whole length is compared and
// copied.
void CCharacterStatistics::AddFavouriteSpell(const BYTE* pRaw) { AddFavourite(m_favouriteSpells, NUM_SPELLS, pRaw); }

void CCharacterStatistics::AddFavouriteWeapon(const BYTE* pRaw)
{
    AddFavourite(m_favouriteWeapons, NUM_WEAPONS, pRaw);
}

void CCharacterStatistics::GetFavouriteSpell(CResRef* pOut) const { GetFavourite(m_favouriteSpells, NUM_SPELLS, pOut); }

void CCharacterStatistics::GetFavouriteWeapon(CResRef* pOut) const
{
    GetFavourite(m_favouriteWeapons, NUM_WEAPONS, pOut);
}

// ---- the character record ----

void CCharacterStatistics::CopyToRecord(CGameSaveCharacter& r) const
{
    r.m_strStrongestKillName = static_cast<DWORD>(m_bestKillName);
    r.m_nStrongestKillXPValue = m_bestKillXP;
    // A running stay is saved as its start time and flag, not as elapsed time, so after loading it
    // goes on counting against the world clock.
    r.m_nPreviousTimeWithParty = m_timeInParty;
    r.m_nJoinPartyTime = m_partyTimeStart;
    r.m_bWithParty = m_bInParty ? 1 : 0;
    r.m_nChapterKillsXPValue = m_chapterKillXP;
    r.m_nChapterKillsNumber = m_chapterKills;
    r.m_nGameKillsXPValue = m_gameKillXP;
    r.m_nGameKillsNumber = m_gameKills;
    // The loops below index the record's arrays with this class's sizes, so a mismatch has to stop
    // the build. CopyFromRecord relies on the same two checks.
    static_assert(CGameSaveCharacter::NUM_STATS_SPELLS == NUM_SPELLS, "index < CGAMESAVECHARACTER_NUM_STATS_SPELLS");
    static_assert(
        CGameSaveCharacter::NUM_STATS_WEAPONS == NUM_WEAPONS, "index < CGAMESAVECHARACTER_NUM_STATS_WEAPONS");
    for (INT i = 0; i < NUM_SPELLS; i++) {
        memcpy(r.m_favouriteSpells[i], m_favouriteSpells[i].m_resRef, CResRef::SIZE);
        r.m_favouriteSpellsCount[i] = static_cast<WORD>(m_favouriteSpells[i].m_nCount);
    }
    for (INT i = 0; i < NUM_WEAPONS; i++) {
        memcpy(r.m_favouriteWeapons[i], m_favouriteWeapons[i].m_resRef, CResRef::SIZE);
        r.m_favouriteWeaponsCount[i] = static_cast<WORD>(m_favouriteWeapons[i].m_nCount);
    }
}

void CCharacterStatistics::CopyFromRecord(const CGameSaveCharacter& r)
{
    // A stored name of 0 also means "no kill", so it becomes the -1 that the constructor uses.
    m_bestKillName = r.m_strStrongestKillName == 0 ? static_cast<STRREF>(-1) : static_cast<STRREF>(r.m_strStrongestKillName);
    m_bestKillXP = r.m_nStrongestKillXPValue;
    m_timeInParty = r.m_nPreviousTimeWithParty;
    m_partyTimeStart = r.m_nJoinPartyTime;
    m_bInParty = r.m_bWithParty != 0;
    m_chapterKillXP = r.m_nChapterKillsXPValue;
    m_chapterKills = r.m_nChapterKillsNumber;
    m_gameKillXP = r.m_nGameKillsXPValue;
    m_gameKills = r.m_nGameKillsNumber;
    for (INT i = 0; i < NUM_SPELLS; i++) {
        memcpy(m_favouriteSpells[i].m_resRef, r.m_favouriteSpells[i], CResRef::SIZE);
        m_favouriteSpells[i].m_nCount = static_cast<SHORT>(r.m_favouriteSpellsCount[i]);
    }
    for (INT i = 0; i < NUM_WEAPONS; i++) {
        memcpy(m_favouriteWeapons[i].m_resRef, r.m_favouriteWeapons[i], CResRef::SIZE);
        m_favouriteWeapons[i].m_nCount = static_cast<SHORT>(r.m_favouriteWeaponsCount[i]);
    }
}
