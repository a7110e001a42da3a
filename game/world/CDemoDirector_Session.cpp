// CDemoDirector: the multiplayer act ([Program Options] "Demo Session=1"), test support for the
// demo's end-to-end runs (see the header).
#include "CDemoDirector.h"
#include "CDemoDirectorWatch.h"

#include <vector>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageGiveItem.h"
#include "COmnGame.h"
#include "CProjectileLightning.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "win32/Ini.h"

using namespace DemoDirectorWatch;

namespace {

const char* const SESSION_AREA = "DMAR01";
const char* const SESSION_HERO = "DMHERO";
const char* const SESSION_MAGE = "DMMAGE";
const char* const SESSION_TARGET = "DMDUMMY";
const char* const SESSION_ITEM = "DMPOTN";
const char* const SESSION_SPELL = "DMBOLT";
// The ticks (3 s of game time) the host waits in the area before the act: every client has
// reported its load before the host's game starts, and its world screen is up by then.
constexpr int SESSION_DELAY_TICKS = 90;

// What the act has come to on this machine.
struct SSessionAct {
    BOOL bRead = FALSE; // the ini was read (once for each process)
    BOOL bEnabled = FALSE;
    LONG nHeroId = -1;
    LONG nMageId = -1;
    SHitPoints dummy;
    // The hero's slots that held the item at the first look; a new one is the item given.
    std::vector<BOOL> abHeld;
    BOOL bSlotsKnown = FALSE;
    BOOL bItemTold = FALSE;
    int nTicks = 0;
    BOOL bGiven = FALSE; // the host sent the item
    BOOL bCast = FALSE; // the host gave the mage her cast
    BOOL bBoltTold = FALSE;
    BOOL bBounceSeen = FALSE;
    BOOL bBounceGone = FALSE;
    BOOL bAttackGiven = FALSE; // the host sent the hero at the dummy
};
SSessionAct s_session;

void SendMessage(CMessage* pMessage)
{
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

} // namespace

void CDemoDirector::SessionAct(COmnGame* pGame)
{
    if (!s_session.bRead) {
        s_session.bRead = TRUE;
        s_session.bEnabled
            = GetPrivateProfileInt("Program Options", "Demo Session", 0, g_pTavrelTessel->GetIniFileName()) == 1;
    }
    if (!s_session.bEnabled || !SessionServices::InSession()) {
        return;
    }
    CGameArea* pArea = nullptr;
    s_session.nHeroId = FindMember(pGame, SESSION_HERO, &pArea);
    if (s_session.nHeroId == -1 || pArea == nullptr || !(pArea->m_resRef == CResRef(SESSION_AREA))) {
        return;
    }
    if (s_session.nMageId == -1 || s_session.dummy.nId == -1) {
        s_session.nMageId = FindMember(pGame, SESSION_MAGE, nullptr);
        s_session.dummy.nId = FindCreature(pGame, pArea, SESSION_TARGET);
        if (s_session.nMageId == -1 || s_session.dummy.nId == -1) {
            return;
        }
    }
    WatchHero(pGame);
    WatchSessionBolt(pGame, pArea);
    WatchHitPoints(pGame, s_session.dummy, SESSION_TARGET);
    // Each machine reads the death from its own creature: the host's from the one it controls, a
    // client's from its copy.
    const BOOL bDead = WatchDeath(pGame, s_session.dummy, SESSION_TARGET);
    SessionDoorAct(pGame, pArea, s_session.bBounceGone && bDead);
    if (!SessionServices::IsHost()) {
        return;
    }
    // The host's act: the item first, the cast once the item is in the hero's slot here.
    if (!s_session.bGiven && ++s_session.nTicks >= SESSION_DELAY_TICKS) {
        s_session.bGiven = TRUE;
        CItem item(CResRef(SESSION_ITEM), 0, 0, 0, 0, 0);
        SendMessage(new CMessageGiveItem(item, s_session.nHeroId, s_session.nHeroId));
    }
    if (s_session.bItemTold && !s_session.bCast) {
        CastSessionBolt(pGame);
    }
    // Once the bolt has done all it does, the hero finishes the dummy with his own blows.
    if (s_session.bBounceGone && !bDead && !s_session.bAttackGiven) {
        SendHeroAtDummy(pGame);
    }
}

void CDemoDirector::SendHeroAtDummy(COmnGame* pGame)
{
    CAIObjectType target;
    target.SetInstance(s_session.dummy.nId);
    if (!QueueAction(pGame, s_session.nHeroId, CAIAction(ACTION_ATTACK_OBJECT, target, 0, 0, 0))) {
        return;
    }
    s_session.bAttackGiven = TRUE;
    CString sLine;
    sLine.Format("TKMain: %s attacks %s\n", SESSION_HERO, SESSION_TARGET);
    LogLine(sLine);
}

void CDemoDirector::WatchHero(COmnGame* pGame)
{
    if (s_session.bItemTold) {
        return;
    }
    CGameObject* pObject = Share(pGame, s_session.nHeroId);
    if (pObject == nullptr) {
        return;
    }
    const CGameSpriteEquipment& equipment = static_cast<CGameSprite*>(pObject)->m_equipment;
    std::vector<BOOL> abHeld(CGameSpriteEquipment::NUM_SLOTS, FALSE);
    for (INT n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
        const CItem* pItem = equipment.m_items[n];
        abHeld[n] = pItem != nullptr && pItem->GetResRef() == CResRef(SESSION_ITEM);
    }
    Unshare(pGame, s_session.nHeroId);
    if (!s_session.bSlotsKnown) {
        s_session.bSlotsKnown = TRUE;
        s_session.abHeld = abHeld;
        return;
    }
    for (INT n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
        if (abHeld[n] && !s_session.abHeld[n]) {
            s_session.bItemTold = TRUE;
            CString sLine;
            sLine.Format("TKMain: %s slot %d %s\n", SESSION_HERO, static_cast<int>(n), SESSION_ITEM);
            LogLine(sLine);
            return;
        }
    }
    s_session.abHeld = abHeld;
}

void CDemoDirector::WatchSessionBolt(COmnGame* pGame, CGameArea* pArea)
{
    if (s_session.bBounceGone) {
        return;
    }
    BOOL bBolt = FALSE;
    BOOL bBounce = FALSE;
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        bBolt = bBolt || dynamic_cast<CProjectileLightningBolt*>(pObject) != nullptr;
        bBounce = bBounce || dynamic_cast<CProjectileLightningBounce*>(pObject) != nullptr;
        Unshare(pGame, id);
    }
    CString sLine;
    if (bBolt && !s_session.bBoltTold) {
        // A client's bolt is the copy the host's message fired.
        s_session.bBoltTold = TRUE;
        sLine.Format("TKMain: CProjectileLightningBolt in %s%s\n", SESSION_AREA,
            SessionServices::IsHost() ? "" : " (copy)");
        LogLine(sLine);
    }
    // The bolt goes on as a bounce bolt; once that has left the lists the cast has done all it does.
    if (bBounce) {
        s_session.bBounceSeen = TRUE;
    } else if (s_session.bBounceSeen) {
        s_session.bBounceGone = TRUE;
        LogLine("TKMain: CProjectileLightningBounce gone\n");
    }
}

void CDemoDirector::CastSessionBolt(COmnGame* pGame)
{
    if (!QueueSpell(pGame, s_session.nMageId, s_session.dummy.nId, SESSION_SPELL)) {
        return;
    }
    s_session.bCast = TRUE;
    CString sLine;
    sLine.Format("TKMain: %s casts %s\n", SESSION_MAGE, SESSION_SPELL);
    LogLine(sLine);
}
