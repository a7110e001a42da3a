// CScreenCharacter: the statistics popup (panel 4): the character's most powerful vanquished foe,
// its time in the party, its favourite spell and weapon, and its kills and their experience in
// this chapter and in the whole game, each also as a share of the party's. The popup has no reset
// routine; this refresh runs when it opens and after every refresh of it. Its Done is always
// clickable.
#include "CScreenCharacter.h"

#include "CCharacterStatistics.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CTimerWorld.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr DWORD LABEL_NAME = 0x10000000;
constexpr DWORD LABEL_CLASS = 0x10000018;
constexpr DWORD LABEL_VANQUISHED = 0x10000005;
constexpr DWORD LABEL_TIME_IN_PARTY = 0x10000006;
constexpr DWORD LABEL_FAVOURITE_SPELL = 0x10000007;
constexpr DWORD LABEL_FAVOURITE_WEAPON = 0x10000008;
constexpr DWORD LABEL_CHAPTER_KILL_XP = 0x10000011;
constexpr DWORD LABEL_CHAPTER_KILLS = 0x10000012;
constexpr DWORD LABEL_GAME_KILL_XP = 0x10000015;
constexpr DWORD LABEL_GAME_KILLS = 0x10000016;
constexpr DWORD LABEL_CHAPTER_KILL_XP_SHARE = 0x1000000F;
constexpr DWORD LABEL_CHAPTER_KILLS_SHARE = 0x10000010;
constexpr DWORD LABEL_GAME_KILL_XP_SHARE = 0x10000013;
constexpr DWORD LABEL_GAME_KILLS_SHARE = 0x10000014;
constexpr DWORD CONTROL_DONE = 24;

constexpr STRREF STRREF_TIME_IN_PARTY = 16043;
// The favourite weapon's line by item type (any other type: the last).
constexpr WORD ITEM_TYPE_ARROWS = 5;
constexpr WORD ITEM_TYPE_BULLETS = 14;
constexpr WORD ITEM_TYPE_BOLTS = 31;
constexpr STRREF STRREF_WEAPON_ARROWS = 10476;
constexpr STRREF STRREF_WEAPON_BULLETS = 10478;
constexpr STRREF STRREF_WEAPON_BOLTS = 10477;
constexpr STRREF STRREF_WEAPON_OTHER = 10479;

// A value's share of the party's sum in whole percent: in 64 bits (a saved game may hold kill
// experience far above what a 32-bit product could take), 0 for a sum of 0.
INT PartyShare(DWORD nValue, ULONGLONG nSum)
{
    if (nSum == 0) {
        return 0;
    }
    const ULONGLONG nShare = static_cast<ULONGLONG>(nValue) * 100 / nSum;
    return nShare > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<INT>(nShare);
}

} // namespace

void CScreenCharacter::GetPartyKillTotals(ULONGLONG& nChapterKillsXP, ULONGLONG& nChapterKillsCount,
    ULONGLONG& nGameKillsXP, ULONGLONG& nGameKillsCount)
{
    nChapterKillsXP = 0;
    nChapterKillsCount = 0;
    nGameKillsXP = 0;
    nGameKillsCount = 0;
    COmnGame* pGame = ScreenStoreSupport::Game();
    TESSEL_ASSERT(pGame != NULL);
    for (SHORT nMember = 0; nMember < pGame->m_nCharacters; nMember++) {
        ScreenStoreSupport::CObjectAccess access(
            ScreenStoreSupport::PortraitId(nMember), CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (CGameSprite* pMember = access.Sprite()) {
            const CCharacterStatistics& statistics = *pMember->GetCharacterStats();
            nChapterKillsXP += statistics.m_chapterKillXP;
            nChapterKillsCount += statistics.m_chapterKills;
            nGameKillsXP += statistics.m_gameKillXP;
            nGameKillsCount += statistics.m_gameKills;
        }
    }
}

void CScreenCharacter::UpdateStatisticsPanel(CGameSprite* pSprite)
{
    // 1.
    ULONGLONG aSums[4] = {};
    GetPartyKillTotals(aSums[0], aSums[1], aSums[2], aSums[3]);
    const CCharacterStatistics& statistics = *pSprite->GetCharacterStats();
    DWORD nTimeInParty = 0;
    statistics.GetTimeInParty(&nTimeInParty);
    STRREF strVanquished = static_cast<STRREF>(-1);
    statistics.GetBestKillName(&strVanquished);
    CUIPanel* pPanel = GetPanelLogged(PANEL_STATISTICS);
    if (pPanel == NULL) {
        return;
    }
    // The texts first, then the labels under the render lock.
    // A data set without a calendar (no month of a day or more) shows no time: the time text
    // would stop the game on it.
    CString sTime;
    COmnGame* pGame = ScreenStoreSupport::Game();
    TESSEL_ASSERT(pGame != NULL);
    ULONGLONG nDaysPerYear = 0;
    if (CTimerWorld::CountMonths(pGame->GetRuleTables().m_tMONTHS, &nDaysPerYear) > 0 && nDaysPerYear > 0) {
        CTimerWorld::GetCurrentTimeString(nTimeInParty, STRREF_TIME_IN_PARTY, sTime);
    }
    // 3. The favourite spell.
    CString sSpell;
    CResRef cResSpell;
    statistics.GetFavouriteSpell(&cResSpell);
    if (!cResSpell.IsEmpty()) {
        CSpell cSpell(cResSpell);
        if (cSpell.Demand()) {
            sSpell = FetchString(cSpell.GetNameStrRef());
            cSpell.Release();
        } else {
            sSpell = "Bad spell resref";
        }
    }
    // 4. The favourite weapon.
    CString sWeapon;
    CResRef cResWeapon;
    statistics.GetFavouriteWeapon(&cResWeapon);
    if (!cResWeapon.IsEmpty()) {
        CItem cItem(cResWeapon, 0, 0, 0, 0, 0);
        TESSEL_WARNING(cItem.GetRes() != NULL);
        if (cItem.GetRes() != NULL) {
            CRuleTables::SetToken(WEAPONNAME, FetchString(cItem.GetNameStrRef()));
            STRREF strLine = STRREF_WEAPON_OTHER;
            switch (cItem.GetItemType()) {
            case ITEM_TYPE_ARROWS:
                strLine = STRREF_WEAPON_ARROWS;
                break;
            case ITEM_TYPE_BULLETS:
                strLine = STRREF_WEAPON_BULLETS;
                break;
            case ITEM_TYPE_BOLTS:
                strLine = STRREF_WEAPON_BOLTS;
                break;
            default:
                break;
            }
            sWeapon = FetchString(strLine);
        }
    }
    CSingleLock render(&GetRenderLock(), TRUE);
    // 2.
    SetLabelLogged(pPanel, LABEL_NAME, GetCharacterName(pSprite));
    SetLabelLogged(pPanel, LABEL_CLASS, GetClassDescriptionText(pSprite));
    SetLabelLogged(pPanel, LABEL_VANQUISHED, FetchString(strVanquished));
    SetLabelLogged(pPanel, LABEL_TIME_IN_PARTY, sTime);
    SetLabelLogged(pPanel, LABEL_FAVOURITE_SPELL, sSpell);
    SetLabelLogged(pPanel, LABEL_FAVOURITE_WEAPON, sWeapon);
    // 5. The values and their shares of the party's sums.
    const struct {
        DWORD nValueLabel;
        DWORD nShareLabel;
        DWORD nValue;
        ULONGLONG nSum;
    } KILLS[] = {
        { LABEL_CHAPTER_KILL_XP, LABEL_CHAPTER_KILL_XP_SHARE, statistics.m_chapterKillXP, aSums[0] },
        { LABEL_CHAPTER_KILLS, LABEL_CHAPTER_KILLS_SHARE, statistics.m_chapterKills, aSums[1] },
        { LABEL_GAME_KILL_XP, LABEL_GAME_KILL_XP_SHARE, statistics.m_gameKillXP, aSums[2] },
        { LABEL_GAME_KILLS, LABEL_GAME_KILLS_SHARE, statistics.m_gameKills, aSums[3] },
    };
    for (const auto& kill : KILLS) {
        SetLabelLogged(pPanel, kill.nValueLabel, FormatNumber("%d", static_cast<INT>(kill.nValue)));
        SetLabelLogged(pPanel, kill.nShareLabel, FormatNumber("%d%%", PartyShare(kill.nValue, kill.nSum)));
    }
    // 6.
    EnableButtonLogged(PANEL_STATISTICS, CONTROL_DONE, IsDoneButtonClickable(pSprite));
}
