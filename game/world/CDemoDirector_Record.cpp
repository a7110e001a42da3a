// CDemoDirector: the hero's record of deeds ([Program Options] "Demo Record", default 1), test
// support for the demo's end-to-end runs (see the header).
#include "CDemoDirector.h"
#include "CDemoDirectorWatch.h"

#include "CCharacterStatistics.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CTavrelTessel.h"
#include "win32/Ini.h"

using namespace DemoDirectorWatch;

namespace {

const char* const RECORD_HERO = "DMHERO";
// The deeds: three kills of the hedge bandit's kind (its name's text, its experience value) and
// seven blows of the hero's long sword.
constexpr STRREF RECORD_FOE_NAME = 30200;
constexpr DWORD RECORD_FOE_XP = 15;
constexpr int RECORD_KILLS = 3;
const char* const RECORD_WEAPON = "DMLSWORD";
constexpr int RECORD_BLOWS = 7;

// The hero this game's record was given to (-1: not yet).
LONG s_nRecordHeroId = -1;

} // namespace

void CDemoDirector::HeroRecord(COmnGame* pGame)
{
    const LONG idHero = FindMember(pGame, RECORD_HERO, nullptr);
    if (idHero == -1 || idHero == s_nRecordHeroId) {
        return;
    }
    s_nRecordHeroId = idHero;
    if (GetPrivateProfileInt("Program Options", "Demo Record", 1, g_pTavrelTessel->GetIniFileName()) == 0) {
        return;
    }
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetDeny(idHero, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    CCharacterStatistics* pStats = static_cast<CGameSprite*>(pObject)->GetCharacterStats();
    STRREF bestKill = -1;
    pStats->GetBestKillName(&bestKill);
    // A game that already holds a record (a loaded one, or the record given before a save) keeps it.
    const BOOL bBlank = bestKill == static_cast<STRREF>(-1);
    if (bBlank) {
        for (int n = 0; n < RECORD_KILLS; n++) {
            pStats->AddKill(RECORD_FOE_NAME, RECORD_FOE_XP);
        }
        for (int n = 0; n < RECORD_BLOWS; n++) {
            pStats->AddFavouriteWeapon(CResRef(RECORD_WEAPON));
        }
    }
    pGame->m_cObjectArray.ReleaseDeny(idHero, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    if (bBlank) {
        CString sLine;
        sLine.Format(
            "TKMain: %s's record: %d kills, favourite weapon %s\n", RECORD_HERO, RECORD_KILLS, RECORD_WEAPON);
        LogLine(sLine);
    }
}
