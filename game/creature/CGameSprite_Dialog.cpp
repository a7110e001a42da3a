// CGameSprite: the actions that begin a conversation, and the one that changes the dialog.
//
// Each handler decides who listens and whose dialog is used, whether the two must first come
// near each other (within their half-sizes plus one search cell, the listener's position in
// sight), whether the start waits for the listener's controlling player to leave a dialog mode,
// and which machine of a session starts it. A real-time dialog whose listener another machine
// controls is started there: the action waits in m_dialogStartStatus (1) for the answer (2
// started, 3 failed). A started conversation counts on both sides and tells both scripts
// (trigger 7).
//
// Threads: the game-loop thread, inside the creature's AI pass; the target is shared by the
// dispatch. Everything other machines must see goes through the message handler.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameEffect.h"
#include "CMessageAddEffect.h"
#include "CMessageNonControlledDialogStart.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetSpriteLong.h"
#include "CMessageSetTrigger.h"
#include "CMessageStopDialogAction.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// The remembered-object slot of the object last talked to (trigger 7's slot).
constexpr INT SLOT_LAST_TALKED_TO = 9;
constexpr SHORT TRIGGER_TALKED_TO = 7;
// The dialog of a creature flagged 0x800 outside the party that has none.
constexpr const char* MULTIG = "multig";
constexpr DWORD CREATURE_FLAG_MULTIG = 0x800;
// State bits.
constexpr DWORD STATE_BERSERK = 0x2;
constexpr DWORD STATE_PANIC = 0x4;
constexpr DWORD STATE_STUNNED = 0x8;
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_CHARMED = 0x2000;
constexpr DWORD STATE_NO_TALK_A = 0x100000;
constexpr DWORD STATE_NO_TALK_B = 0x80000000u;
// The effects an invisible talker (136) and one with statistic 63 (160) gets.
constexpr WORD EFFECT_END_INVISIBILITY = 136;
constexpr WORD EFFECT_END_STAT63 = 160;
// Feedback and texts of the player's conversation.
constexpr WORD FEEDBACK_CANNOT_TALK = 67;
constexpr STRREF STRREF_DIALOG_TAKEN = 10945;
constexpr STRREF STRREF_NO_ANSWER = 32092;
constexpr BYTE EA_PARTY = 2;

BOOL Usable(CGameSprite* pTarget) { return pTarget != nullptr && pTarget->TakesPart(); }

COmnGame* DialogGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

BOOL IsRealTime(const CResRef& dialog)
{
    COmnGame* pGame = DialogGame();
    const BOOL bForcePause = pGame != nullptr && pGame->GetOptions().m_bForceDialogPause != 0;
    return (CGameDialog::GetDialogFlags(dialog) & 0x7) != 0 && !bForcePause;
}

BOOL ControllerFree(CGameSprite* pTarget)
{
    COmnGame* pGame = DialogGame();
    return pGame == nullptr || pGame->m_playerGameModes.IsObjectControllerFree(pTarget->m_id);
}

BYTE HalfSize(CGameSprite& sprite)
{
    CAnimationBase* pAnimation = sprite.GetAnimation();
    const BYTE nSize = pAnimation != nullptr ? pAnimation->GetSize() : 1;
    return static_cast<BYTE>(nSize > 0 ? (nSize - 1) / 2 : 0);
}

void TraceLine(CGameSprite& sprite, CGameSprite* pTarget)
{
    if (g_bLoggingOn && sprite.m_actionCount == 0) {
        const CString sTarget = pTarget != nullptr ? pTarget->GetScriptName() : CString();
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetScriptName()),
            static_cast<int>(sprite.m_curAction.m_actionID), sTarget.IsEmpty() ? "-" : static_cast<const char*>(sTarget));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// The speech test: the creature may speak, its speech permission forced for the test.
BOOL CanSpeak(CGameSprite& sprite)
{
    const BYTE nSaved = sprite.m_bInterruptible;
    sprite.m_bInterruptible = 1;
    STRREF nError = STRREF_NOSTRREF;
    const BOOL bCan = sprite.CanPlaySoundSet(FALSE, &nError);
    sprite.m_bInterruptible = nSaved;
    return bCan;
}

// The line of sight from the listener to the speaker, within the speaker's visual range.
BOOL TalkSight(CGameSprite& sprite, CGameSprite* pTarget)
{
    return sprite.m_pArea != nullptr
        && sprite.m_pArea->CheckLOS(pTarget->m_pos, sprite.m_pos, sprite.GetTerrainTable(), FALSE, sprite.GetVisualRange());
}

BOOL NearEnough(CGameSprite& sprite, CGameSprite* pTarget)
{
    const LONG dx = std::abs(sprite.m_pos.x / 16 - pTarget->m_pos.x / 16);
    const LONG dy = std::abs(sprite.m_pos.y / 12 - pTarget->m_pos.y / 12);
    return std::max(dx, dy) <= HalfSize(sprite) + HalfSize(*pTarget) + 1 && TalkSight(sprite, pTarget);
}

void RecordTalk(CGameSprite& sprite, CGameSprite* pTarget)
{
    sprite.m_rememberedObjects[SLOT_LAST_TALKED_TO] = pTarget->GetAIType();
    pTarget->m_rememberedObjects[SLOT_LAST_TALKED_TO] = sprite.GetAIType();
}

void SendSelf(CGameSprite& sprite, WORD nEffect)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, nEffect);
    record.timing = 1;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, sprite.m_pos, sprite.m_id, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        SessionServices::SendGameMessage(new CMessageAddEffect(sprite.m_id, sprite.m_id, pEffect, 0));
    }
}

// The messages of a conversation that began.
void Bookkeeping(CGameSprite& sprite, CGameSprite* pTarget)
{
    SessionServices::SendGameMessage(new CMessageStopDialogAction(pTarget->m_id, pTarget->m_id));
    const BOOL bCharmed = (sprite.GetActiveStats()->m_generalState & STATE_CHARMED) != 0;
    if (sprite.GetAIType().m_ea != EA_PARTY && !bCharmed) {
        SessionServices::SendGameMessage(
            new CMessageSetSpriteLong(static_cast<LONG>(sprite.m_nTimesTalkedTo) + 1, sprite.m_id, sprite.m_id));
    }
    if (pTarget->GetAIType().m_ea != EA_PARTY && !bCharmed) {
        SessionServices::SendGameMessage(
            new CMessageSetSpriteLong(static_cast<LONG>(pTarget->m_nTimesTalkedTo) + 1, sprite.m_id, pTarget->m_id));
    }
    SessionServices::SendGameMessage(
        new CMessageSetTrigger(CAITrigger(TRIGGER_TALKED_TO, pTarget->GetAIType(), 0), sprite.m_id, sprite.m_id));
    SessionServices::SendGameMessage(
        new CMessageSetTrigger(CAITrigger(TRIGGER_TALKED_TO, sprite.GetAIType(), 0), sprite.m_id, pTarget->m_id));
}

// The start status of a conversation another machine starts: 0 go on, else the handler's answer
// (bookkeeping done for a start made there).
SHORT StartStatus(CGameSprite& sprite, CGameSprite* pTarget, BOOL& bGoOn)
{
    bGoOn = FALSE;
    switch (sprite.m_dialogStartStatus) {
    case 1:
        return CGameAIBase::ACTION_NORMAL;
    case 3:
        return CGameAIBase::ACTION_ERROR;
    case 2:
        Bookkeeping(sprite, pTarget);
        return CGameAIBase::ACTION_DONE;
    default:
        bGoOn = TRUE;
        return CGameAIBase::ACTION_NORMAL;
    }
}

// The session's part of a start, on the creature's dialog: bGoOn when this machine starts it.
SHORT SessionStart(CGameSprite& sprite, CGameSprite* pTarget, BOOL& bGoOn)
{
    bGoOn = TRUE;
    if (!SessionServices::InSession()) {
        return CGameAIBase::ACTION_NORMAL;
    }
    if (IsRealTime(sprite.m_dialog)) {
        if (pTarget->IsControlledHere()) {
            return CGameAIBase::ACTION_NORMAL;
        }
        SessionServices::SendGameMessage(
            new CMessageNonControlledDialogStart(sprite.m_dialog, sprite.m_id, sprite.m_id, pTarget->m_id));
        sprite.m_dialogStartStatus = 1;
        bGoOn = FALSE;
        return CGameAIBase::ACTION_NORMAL;
    }
    switch (g_pTavrelTessel->m_cTavrelMessage.RequestDialog(0)) {
    case 1:
        return CGameAIBase::ACTION_NORMAL;
    case 2:
        bGoOn = FALSE;
        return CGameAIBase::ACTION_NORMAL;
    default:
        bGoOn = FALSE;
        return CGameAIBase::ACTION_ERROR;
    }
}

// The world screen's start, then the bookkeeping.
SHORT Start(CGameSprite& sprite, CGameSprite* pListener, CGameSprite* pOwner, BOOL bCheckHostile, BOOL bInteraction,
    const CString& sOverride, LONG nOption, LONG nNumber, CGameSprite* pTarget)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld == nullptr
        || !pWorld->StartDialog(pListener, pOwner, bCheckHostile, bInteraction, sOverride, nOption, nNumber)) {
        return CGameAIBase::ACTION_ERROR;
    }
    Bookkeeping(sprite, pTarget);
    return CGameAIBase::ACTION_DONE;
}

} // namespace

SHORT CGameSprite::Dialog(CGameSprite* pTarget)
{
    TraceLine(*this, pTarget);
    // 1.
    if (!Usable(pTarget) || m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    // 2.
    COmnGame* pGame = DialogGame();
    const BOOL bMultig = m_dialog.IsEmpty() && (m_baseStats.m_flags & CREATURE_FLAG_MULTIG) != 0 && pGame != nullptr
        && pGame->GetCharacterPortraitNum(m_id) == -1;
    const CResRef dialog = bMultig ? CResRef(MULTIG) : m_dialog;
    const BOOL bForce = m_curAction.m_actionID == 265 || !IsRealTime(dialog);
    // 3.
    if (!bForce && !ControllerFree(pTarget)) {
        return ACTION_NORMAL;
    }
    // 4.
    if (!CanSpeak(*this)) {
        return ACTION_ERROR;
    }
    // 5.
    BOOL bGoOn = FALSE;
    const SHORT nStatus = StartStatus(*this, pTarget, bGoOn);
    if (!bGoOn) {
        return nStatus;
    }
    // 6.
    if (bMultig) {
        m_dialog = CResRef(MULTIG);
    }
    if (NearEnough(*this, pTarget)) {
        // 8.
        RecordTalk(*this, pTarget);
    } else {
        // 7.
        const SHORT nWalk = MoveToObject(pTarget);
        if (nWalk != ACTION_ERROR) {
            return nWalk == ACTION_DONE ? ACTION_INTERRUPTABLE : nWalk;
        }
        if (!TalkSight(*this, pTarget)) {
            return ACTION_ERROR;
        }
    }
    // 9.
    const SHORT nSession = SessionStart(*this, pTarget, bGoOn);
    if (!bGoOn) {
        return nSession;
    }
    // 10.
    return Start(*this, pTarget, this, FALSE, FALSE, CString(), 0, 0, pTarget);
}

SHORT CGameSprite::PlayerDialog(CGameSprite* pTarget)
{
    TraceLine(*this, pTarget);
    // 1.
    if (!Usable(pTarget)) {
        return ACTION_ERROR;
    }
    if (!pTarget->CheckDialogWait()) {
        FeedBack(FEEDBACK_CANNOT_TALK, 0, 0, 0, pTarget->GetNameRef(), 0, CString());
        return ACTION_ERROR;
    }
    // 2.
    STRREF nRefusal = STRREF_NOSTRREF;
    const BOOL bSelf = CanSpeak(*this);
    const BOOL bOther = bSelf && pTarget->CanPlaySoundSet(FALSE, &nRefusal);
    if (!bSelf || !bOther) {
        if (bSelf && nRefusal != STRREF_NOSTRREF) {
            DisplayTextRef(-2, nRefusal, 255, 255);
        }
        return ACTION_ERROR;
    }
    // 3.
    const DWORD dwState = pTarget->GetActiveStats()->m_generalState;
    if (pTarget->m_bMoraleBroken
        || (dwState & (STATE_PANIC | STATE_STUNNED | STATE_NO_TALK_A | STATE_NO_TALK_B)) != 0
        || ((dwState & STATE_BERSERK) != 0 && m_bBerserkActive)) {
        return ACTION_ERROR;
    }
    // 4-6.
    BOOL bNear = NearEnough(*this, pTarget);
    if (!bNear) {
        const SHORT nWalk = MoveToObject(pTarget);
        if (nWalk != ACTION_ERROR) {
            return nWalk == ACTION_DONE ? ACTION_INTERRUPTABLE : nWalk;
        }
        if (!TalkSight(*this, pTarget)) {
            return ACTION_ERROR;
        }
    }
    if (bNear) {
        SessionServices::SendGameMessage(new CMessageStopMoving(m_id, m_id));
    }
    const CDerivedStats* pOwn = GetActiveStats();
    if ((pOwn->m_generalState & STATE_INVISIBLE) != 0) {
        SendSelf(*this, EFFECT_END_INVISIBILITY);
    }
    if (pOwn->m_nStat63 != 0) {
        SendSelf(*this, EFFECT_END_STAT63);
    }
    if (bNear) {
        RecordTalk(*this, pTarget);
    }
    // 7.
    if (SessionServices::InSession() && !IsRealTime(pTarget->m_dialog)) {
        switch (g_pTavrelTessel->m_cTavrelMessage.RequestDialog(1)) {
        case 1:
            break;
        case 2:
            return ACTION_NORMAL;
        case 3:
            DisplayTextRef(-2, STRREF_DIALOG_TAKEN, 255, 255);
            return ACTION_ERROR;
        default:
            return ACTION_ERROR;
        }
    }
    // 8.
    const SHORT nResult = Start(*this, this, pTarget, TRUE, FALSE, CString(), 0, 0, pTarget);
    if (nResult == ACTION_ERROR) {
        pTarget->DisplayTextRef(-2, STRREF_NO_ANSWER, 255, 255);
    }
    return nResult;
}

SHORT CGameSprite::DialogInPlace(CGameSprite* pTarget)
{
    TraceLine(*this, pTarget);
    const SHORT nId = m_curAction.m_actionID;
    // 1.
    if (!Usable(pTarget) || !CanSpeak(*this)) {
        return ACTION_ERROR;
    }
    // 2.
    const BOOL bNamed = nId == 137 || nId == 266 || nId == 334 || nId == 293 || nId == 294;
    const CResRef dialog = bNamed ? CResRef(m_curAction.m_string1) : m_dialog;
    const BOOL bForce = nId == 266 || nId == 267 || nId == 294 || !IsRealTime(dialog);
    if (!bForce && !ControllerFree(pTarget)) {
        return ACTION_NORMAL;
    }
    // 3.
    BOOL bGoOn = FALSE;
    const SHORT nStatus = StartStatus(*this, pTarget, bGoOn);
    if (!bGoOn) {
        return nStatus;
    }
    // 4.
    if (nId == 137 || nId == 266 || nId == 334) {
        m_dialog = CResRef(m_curAction.m_string1);
    }
    // 5.
    RecordTalk(*this, pTarget);
    const SHORT nSession = SessionStart(*this, pTarget, bGoOn);
    if (!bGoOn) {
        return nSession;
    }
    const BOOL bOverride = nId == 293 || nId == 294;
    return Start(*this, pTarget, this, FALSE, FALSE, bOverride ? m_curAction.m_string1 : CString(), nId == 334 ? 1 : 0,
        bOverride ? m_curAction.m_specificID3 : 0, pTarget);
}

SHORT CGameSprite::Interact(CGameSprite* pTarget)
{
    TraceLine(*this, pTarget);
    // 1.
    if (!Usable(pTarget)) {
        return ACTION_ERROR;
    }
    // 2.
    COmnGame* pGame = DialogGame();
    if (m_interactionDialog.IsEmpty() && pGame != nullptr) {
        m_interactionDialog = CResRef(pGame->GetRuleTables().GetInteractionDialogFile(GetScriptName()));
    }
    // 3.
    if (!ControllerFree(pTarget)) {
        return ACTION_NORMAL;
    }
    // 4.
    m_interactionPartner = pTarget->GetAIType();
    RecordTalk(*this, pTarget);
    // 5.
    BOOL bGoOn = FALSE;
    const SHORT nStatus = StartStatus(*this, pTarget, bGoOn);
    if (!bGoOn) {
        return nStatus;
    }
    const SHORT nSession = SessionStart(*this, pTarget, bGoOn);
    if (!bGoOn) {
        return nSession;
    }
    // The world screen reads an interaction's dialog from the name it is given.
    return Start(*this, pTarget, this, FALSE, TRUE, m_interactionDialog.GetResRefStr(), 0, 0, pTarget);
}

SHORT CGameSprite::SetDialog()
{
    TraceLine(*this, nullptr);
    m_dialog = CResRef(m_curAction.m_string1);
    if (SessionServices::InSession()) {
        SessionServices::SendGameMessage(new CMessageSetDialogResRef(m_dialog, m_id, m_id));
    }
    return ACTION_DONE;
}
