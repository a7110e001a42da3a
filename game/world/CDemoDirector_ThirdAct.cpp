// CDemoDirector: the multiplayer third act ([Program Options] "Demo Session=1"), test support for
// the demo's end-to-end runs (see the header): once the second act is over on the host (the
// bolt gone and the dummy dead), the switch DM_SESSION is set there, whose door script
// (DMDoor1's) opens the door, rings the bell, shakes the view and makes the spark effect at the
// door; every machine watches and tells. Then
// the host's leader talks to the lamplighter (DMLAMP), the host picks the first reply of each of
// her states, and once the conversation has ended the host saves the game under its quick name.
#include "CDemoDirector.h"
#include "CDemoDirectorWatch.h"

#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSaveGame.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVisualEffect.h"
#include "SessionServices.h"

using namespace DemoDirectorWatch;

namespace {

const char* const DOOR_NAME = "DMDoor1";
const char* const DOOR_SWITCH = "DM_SESSION";
const char* const DOOR_BELL = "DM_BELL";
const char* const DOOR_EFFECT = "DMSPARKE";
// The ticks (2 s of game time) between the second act's end on the host and the switch.
constexpr int DOOR_DELAY_TICKS = 60;
const char* const DIALOG_SPEAKER = "DMLAMP";
// The ticks the host's player reads a state before picking its first reply (key 1).
constexpr int DIALOG_READ_TICKS = 30;

struct SDoorAct {
    LONG nDoorId = -1;
    BOOL bDoorKnown = FALSE;
    DWORD nDoorSwitches = 0; // at the first look
    CPoint aDoorPoints[3]; // where the door stands, open and shut
    BOOL bDoorTold = FALSE;
    BOOL bBellKnown = FALSE;
    LONG nBell = 0;
    BOOL bShakeKnown = FALSE;
    DWORD nShakes = 0;
    BOOL bShakeTold = FALSE;
    BOOL bEffectTold = FALSE;
    int nTicks = 0;
    BOOL bSwitched = FALSE;
    // The conversation and the save (the host's).
    BOOL bTalkStarted = FALSE;
    BOOL bDialogSeen = FALSE;
    LONG nPickedState = -1;
    int nReadTicks = 0;
    BOOL bSaveSent = FALSE;
};
SDoorAct s_door;

LONG Global(COmnGame* pGame, const char* szName)
{
    CVariable* pVariable = pGame->GetVariables().FindKey(CString(szName));
    return pVariable != nullptr ? pVariable->m_nValue : 0;
}

BOOL IsDoorPoint(const CPoint& pt)
{
    for (const CPoint& ptDoor : s_door.aDoorPoints) {
        if (pt == ptDoor) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

void CDemoDirector::SessionDoorAct(COmnGame* pGame, CGameArea* pArea, BOOL bSecondActOver)
{
    WatchSessionDoor(pGame, pArea);
    WatchSessionBell(pGame, pArea);
    SessionDialog(pGame, pArea);
    if (!SessionServices::IsHost() || s_door.bSwitched || !bSecondActOver) {
        return;
    }
    if (++s_door.nTicks >= DOOR_DELAY_TICKS) {
        // Here only: the door's script runs on the host, and what it does reaches the others.
        s_door.bSwitched = ThrowSwitch(pGame->GetVariables(), DOOR_SWITCH);
        CString sLine;
        sLine.Format("TKMain: %s 1\n", DOOR_SWITCH);
        LogLine(sLine);
    }
}

void CDemoDirector::SessionDialog(COmnGame* pGame, CGameArea* pArea)
{
    if (!SessionServices::IsHost() || !s_door.bEffectTold || s_door.nBell != 7 || s_door.bSaveSent) {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld == nullptr) {
        return;
    }
    if (!s_door.bTalkStarted) {
        // The world screen opens her conversation with the leader where they stand. (A player's
        // talk order waits for the session's dialog lock, which the session's requests do not
        // grant yet.)
        const LONG nLeaderId = pGame->GetCharacterId(0);
        const LONG nSpeakerId = FindCreature(pGame, pArea, DIALOG_SPEAKER);
        if (nLeaderId == -1 || nSpeakerId == -1) {
            return;
        }
        CGameObject* pLeader = Share(pGame, nLeaderId);
        CGameObject* pSpeaker = pLeader != nullptr ? Share(pGame, nSpeakerId) : nullptr;
        if (pSpeaker != nullptr) {
            // Once: a conversation that does not open is told, not tried again.
            s_door.bTalkStarted = TRUE;
            if (!pWorld->StartDialog(static_cast<CGameSprite*>(pLeader), static_cast<CGameSprite*>(pSpeaker), FALSE)) {
                LogLine("TKMain: DMLAMP's conversation did not open\n");
            }
            Unshare(pGame, nSpeakerId);
        }
        if (pLeader != nullptr) {
            Unshare(pGame, nLeaderId);
        }
        return;
    }
    const DWORD nMode = pGame->GetGameSave().m_mode;
    const BOOL bDialog = nMode == CGameSave::INPUT_MODE_DIALOG || nMode == CGameSave::INPUT_MODE_DIALOG_WATCH;
    CGameDialog* pDialog = pWorld->m_pGameDialog;
    if (bDialog && pDialog != nullptr && pDialog->m_resRef == CResRef(DIALOG_SPEAKER)) {
        s_door.bDialogSeen = TRUE;
        // Each state shown is read a while, then its first reply picked.
        if (pDialog->m_bStateShown && pDialog->m_nCurrentState != s_door.nPickedState
            && ++s_door.nReadTicks >= DIALOG_READ_TICKS) {
            s_door.nReadTicks = 0;
            s_door.nPickedState = pDialog->m_nCurrentState;
            pWorld->OnDialogKey('1');
        }
        return;
    }
    if (s_door.bDialogSeen && !bDialog) {
        // The conversation is over: the game saved under its quick name, on every machine's word.
        s_door.bSaveSent = TRUE;
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessageSaveGame(pGame->m_bExpansion != 0 ? 4 : 1, -1, -1), FALSE);
    }
}

void CDemoDirector::WatchSessionDoor(COmnGame* pGame, CGameArea* pArea)
{
    if (s_door.bDoorTold && s_door.bEffectTold) {
        return;
    }
    CString sLine;
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_DOOR
            && static_cast<CGameDoor*>(pObject)->m_scriptName.CompareNoCase(DOOR_NAME) == 0) {
            const CGameDoor* pDoor = static_cast<CGameDoor*>(pObject);
            s_door.aDoorPoints[0] = pDoor->m_pos;
            s_door.aDoorPoints[1] = pDoor->m_ptOpen;
            s_door.aDoorPoints[2] = pDoor->m_ptClosed;
            if (!s_door.bDoorKnown) {
                // The first look only remembers how often it had moved.
                s_door.bDoorKnown = TRUE;
                s_door.nDoorSwitches = pDoor->m_nShapeSwitches;
            } else if (!s_door.bDoorTold && pDoor->m_nShapeSwitches != s_door.nDoorSwitches && pDoor->IsOpen()) {
                s_door.bDoorTold = TRUE;
                sLine.Format("TKMain: door %s open\n", DOOR_NAME);
                LogLine(sLine);
            }
        } else if (!s_door.bEffectTold && s_door.bDoorKnown) {
            const auto* pEffect = dynamic_cast<CVisualEffect*>(pObject);
            if (pEffect != nullptr && pEffect->m_resRef == CResRef(DOOR_EFFECT) && IsDoorPoint(pEffect->m_pos)) {
                s_door.bEffectTold = TRUE;
                sLine.Format("TKMain: VEF %s at %s\n", DOOR_EFFECT, DOOR_NAME);
                LogLine(sLine);
            }
        }
        Unshare(pGame, id);
    }
}

void CDemoDirector::WatchSessionBell(COmnGame* pGame, CGameArea* pArea)
{
    CString sLine;
    const LONG nBell = Global(pGame, DOOR_BELL);
    if (s_door.bBellKnown && nBell != s_door.nBell) {
        sLine.Format("TKMain: global %s %d\n", DOOR_BELL, static_cast<int>(nBell));
        LogLine(sLine);
    }
    s_door.bBellKnown = TRUE;
    s_door.nBell = nBell;
    // The shakes of the area seen; the first look only remembers how many it had.
    const DWORD nShakes = pArea->m_cOmnara.nShakesStarted.load();
    if (s_door.bShakeKnown && !s_door.bShakeTold && nShakes != s_door.nShakes) {
        s_door.bShakeTold = TRUE;
        LogLine("TKMain: the view shakes\n");
    }
    s_door.bShakeKnown = TRUE;
    s_door.nShakes = nShakes;
}
