// The dialog flow messages: CMessageNonControlledDialogStart, CMessageSetDialogStatus,
// CMessageStopDialogAction (the handshake that starts a conversation whose listener another
// machine controls), CMessageSetDialogWorldValue, CMessageDialogStart, CMessageLoadDialog,
// CMessageSetPlayerGameMode (its start on every machine), CMessageDialogReply,
// CMessageDialogTransitionUpdate (its turns) and CMessageUpdateDialog (its end).
//
// The machine whose player controls the listener conducts the conversation: it picks the replies,
// and its messages make every other machine show the same states, picked replies and end. All of
// it runs on the game-loop thread during the message dispatch.
#include "CMessageDialogReply.h"
#include "CMessageDialogStart.h"
#include "CMessageDialogTransitionUpdate.h"
#include "CMessageLoadDialog.h"
#include "CMessageNonControlledDialogStart.h"
#include "CMessageSetDialogStatus.h"
#include "CMessageSetDialogWorldValue.h"
#include "CMessageSetPlayerGameMode.h"
#include "CMessageStopDialogAction.h"
#include "CMessageUpdateDialog.h"

#include "CGameDialog.h"
#include "CGameDialogState.h"
#include "CGameObject.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CPlayerGameModes.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "GameDialogServices.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"

using namespace MessageFamilyWire;

namespace {

void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// A dialog name on the wire: a 16-bit length and the characters.
void WriteDialogName(CWriteStream& out, const CResRef& dialog)
{
    CMessageWire::WriteText16(out, dialog.GetResRefStr());
}

// A dialog name from a peer; a negative length or one above 8 characters is refused.
BOOL ReadDialogName(CReadStream& in, const char* szClass, CResRef& dialog)
{
    CString sName;
    if (!CMessageWire::ReadText16(in, sName)) {
        return Refuse(szClass, in.Good() ? "negative name length" : "read past the end");
    }
    if (static_cast<DWORD>(sName.GetLength()) > CMessageWire::RESREF_LENGTH) {
        return Refuse(szClass, "dialog name longer than 8 characters");
    }
    dialog = CResRef(sName);
    return TRUE;
}

// A second object reference: the null reference gives -1; any other reference this machine does
// not know drops the message silently (the object may have gone meanwhile).
BOOL ReadSecondReference(CReadStream& in, const char* szClass, LONG& id, BOOL& bKnown)
{
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    if (!in.Good()) {
        return Refuse(szClass, "read past the end");
    }
    bKnown = TRUE;
    if (nPlayer == NULL_PLAYER && nObject == NULL_OBJECT) {
        id = CGameObjectArray::INVALID_INDEX;
        return TRUE;
    }
    bKnown = FindLocal(nPlayer, nObject, id);
    return TRUE;
}

// The body of a class made of the target reference and one byte; the target reference is
// written as the null one when the target is gone and bNullWhenGone, else nothing is sent.
void MarshalTargetAndByte(LONG target, BYTE nValue, BOOL bNullWhenGone, BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!CMessageWire::WriteTarget(out, target, !bNullWhenGone)) {
        return;
    }
    out.WriteUint8(nValue);
    Emit(out, pData, dwSize);
}

// Its reading: an unmapped target drops the message when bRequired, and otherwise gives -1.
BOOL UnmarshalTargetAndByte(
    const char* szClass, BYTE* pData, DWORD dwSize, BOOL bRequired, LONG& target, BYTE& nValue)
{
    CReadStream in(pData, dwSize);
    if (bRequired ? !ReadTarget(in, szClass, target) : !ReadOptionalTarget(in, szClass, target)) {
        return FALSE;
    }
    nValue = in.ReadUint8();
    return Finish(in, szClass);
}

BOOL UnmarshalOptionalTargetOnly(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target)
{
    CReadStream in(pData, dwSize);
    return ReadOptionalTarget(in, szClass, target) && Finish(in, szClass);
}

} // namespace

// ---- CMessageNonControlledDialogStart ----

void CMessageNonControlledDialogStart::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        WriteDialogName(out, m_dialog);
        WriteReference(out, m_speakerId);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageNonControlledDialogStart::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageNonControlledDialogStart";
    CReadStream in(pData, dwSize);
    BOOL bKnown = TRUE;
    if (!ReadOptionalTarget(in, CLASS, m_targetId) || !ReadDialogName(in, CLASS, m_dialog)
        || !ReadSecondReference(in, CLASS, m_speakerId, bKnown) || !Finish(in, CLASS)) {
        return FALSE;
    }
    return bKnown;
}

BOOL CMessageNonControlledDialogStart::Run()
{
    CGameObject* pSpeaker = NULL;
    if (!GetDeny(m_speakerId, &pSpeaker)) {
        return FALSE;
    }
    if (pSpeaker->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameObject* pListener = NULL;
        if (GetShare(m_targetId, &pListener)) {
            CScreenWorld* pWorld = GameDialogWorld();
            if (pListener->GetObjectType() == CGameObject::TYPE_SPRITE && pWorld != NULL) {
                const BOOL bStarted = pWorld->StartDialog(static_cast<CGameSprite*>(pListener),
                    static_cast<CGameSprite*>(pSpeaker), FALSE, FALSE, CString(), 0, 0);
                Send(new CMessageSetDialogStatus(bStarted ? 1 : 0, m_targetId, m_speakerId));
            }
            ReleaseShare(m_targetId);
        }
    }
    ReleaseDeny(m_speakerId);
    return TRUE;
}

// ---- CMessageSetDialogStatus ----

void CMessageSetDialogStatus::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetAndByte(m_targetId, m_bStarted, TRUE, pData, dwSize);
}

BOOL CMessageSetDialogStatus::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetAndByte("CMessageSetDialogStatus", pData, dwSize, FALSE, m_targetId, m_bStarted);
}

BOOL CMessageSetDialogStatus::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSpeaker) {
        pSpeaker->m_dialogStartStatus = m_bStarted != 0 ? STATUS_STARTED : STATUS_REFUSED;
    });
}

// ---- CMessageStopDialogAction ----

void CMessageStopDialogAction::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageStopDialogAction::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageStopDialogAction", pData, dwSize, m_targetId);
}

BOOL CMessageStopDialogAction::Run()
{
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) { pSprite->StopDialogAction(); });
}

// ---- CMessageSetDialogWorldValue ----

void CMessageSetDialogWorldValue::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetAndByte(m_targetId, m_nValue, FALSE, pData, dwSize);
}

BOOL CMessageSetDialogWorldValue::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetAndByte("CMessageSetDialogWorldValue", pData, dwSize, TRUE, m_targetId, m_nValue);
}

BOOL CMessageSetDialogWorldValue::Run()
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL) {
        return FALSE;
    }
    pWorld->m_bDialogNoPause = m_nValue;
    return TRUE;
}

// ---- CMessageDialogStart ----

void CMessageDialogStart::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageDialogStart::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalOptionalTargetOnly("CMessageDialogStart", pData, dwSize, m_targetId);
}

BOOL CMessageDialogStart::Run()
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL) {
        return FALSE;
    }
    pWorld->WatchDialog(m_targetId);
    return TRUE;
}

// ---- CMessageLoadDialog ----

void CMessageLoadDialog::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        WriteDialogName(out, m_dialog);
        out.WriteInt32LE(m_nExtra);
        WriteReference(out, m_speakerId);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageLoadDialog::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageLoadDialog";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId) || !ReadDialogName(in, CLASS, m_dialog)) {
        return FALSE;
    }
    m_nExtra = in.ReadInt32LE();
    BOOL bKnown = TRUE;
    if (!ReadSecondReference(in, CLASS, m_speakerId, bKnown) || !Finish(in, CLASS)) {
        return FALSE;
    }
    return bKnown;
}

BOOL CMessageLoadDialog::Run()
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL || m_targetId == CGameObjectArray::INVALID_INDEX
        || m_speakerId == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    CGameObject* pListener = NULL;
    if (!GetDeny(m_targetId, &pListener)) {
        return FALSE;
    }
    CGameObject* pSpeaker = NULL;
    if (!GetDeny(m_speakerId, &pSpeaker)) {
        ReleaseDeny(m_targetId);
        return FALSE;
    }
    if ((pListener->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        static_cast<CGameAIBase*>(pListener)->m_dialogPartner = pSpeaker->GetAIType();
    }
    if ((pSpeaker->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        static_cast<CGameAIBase*>(pSpeaker)->m_dialogPartner = pListener->GetAIType();
    }
    CGameSprite* pSprite
        = pSpeaker->GetObjectType() == CGameObject::TYPE_SPRITE ? static_cast<CGameSprite*>(pSpeaker) : NULL;
    pWorld->m_pGameDialog = pWorld->LoadDialogFor(m_dialog, m_targetId, m_speakerId, pSprite);
    ReleaseDeny(m_speakerId);
    ReleaseDeny(m_targetId);
    return TRUE;
}

// ---- CMessageDialogReply ----

void CMessageDialogReply::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt32LE(m_nState);
        out.WriteUint8(m_bFirstState);
        out.WriteInt32LE(m_nItemSpeaker);
        out.WriteInt32LE(m_nNoSpeakerName);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageDialogReply::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageDialogReply";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nState = in.ReadInt32LE();
    m_bFirstState = in.ReadUint8();
    m_nItemSpeaker = in.ReadInt32LE();
    m_nNoSpeakerName = in.ReadInt32LE();
    return Finish(in, CLASS);
}

BOOL CMessageDialogReply::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSpeaker) {
        CScreenWorld* pWorld = GameDialogWorld();
        if (pWorld != NULL && pWorld->m_pGameDialog != NULL) {
            // An index outside the dialog's states shows nothing (and no state is current).
            pWorld->m_pGameDialog->ShowState(m_nState, pSpeaker, m_nNoSpeakerName, m_nItemSpeaker);
        }
    });
}

// ---- CMessageDialogTransitionUpdate ----

void CMessageDialogTransitionUpdate::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        CMessageWire::WriteText16(out, m_listenerName);
        out.WriteInt32LE(m_nState);
        out.WriteInt32LE(m_nReply);
        out.WriteUint32LE(m_nameColor);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageDialogTransitionUpdate::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageDialogTransitionUpdate";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    if (!CMessageWire::ReadText16(in, m_listenerName)) {
        return Refuse(CLASS, in.Good() ? "negative name length" : "read past the end");
    }
    m_nState = in.ReadInt32LE();
    m_nReply = in.ReadInt32LE();
    m_nameColor = in.ReadUint32LE();
    return Finish(in, CLASS);
}

BOOL CMessageDialogTransitionUpdate::Run()
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL || pWorld->m_pGameDialog == NULL) {
        return FALSE;
    }
    CGameDialogState* pState = pWorld->m_pGameDialog->GetState(m_nState);
    if (pState == NULL) {
        return FALSE;
    }
    // The reply index comes from the conducting machine. One that the state does not have (no
    // pick, leaving, or a selection that ends the conversation) takes the listed replies away
    // without echoing any (the chosen-reply line is never reached); other than the two selection
    // words it is named in one log line.
    const BOOL bListed = m_nReply >= 0 && m_nReply < pState->GetSize();
    if (!bListed && m_nReply != CGameDialog::SELECTION_NONE && m_nReply != CGameDialog::SELECTION_LEAVE) {
        CMessageWire::Drop("CMessageDialogTransitionUpdate", "reply index outside the state's replies");
    }
    pState->RemoveReplies(bListed ? m_nReply : CGameDialog::SELECTION_NONE, m_nameColor, m_listenerName);
    return TRUE;
}

// ---- CMessageUpdateDialog ----

void CMessageUpdateDialog::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // Always the null reference: the end concerns no object.
    CWriteStream out;
    out.WriteInt32LE(NULL_PLAYER);
    out.WriteInt32LE(NULL_OBJECT);
    out.WriteUint8(m_bReplyPicked);
    Emit(out, pData, dwSize);
}

BOOL CMessageUpdateDialog::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetAndByte("CMessageUpdateDialog", pData, dwSize, FALSE, m_targetId, m_bReplyPicked);
}

BOOL CMessageUpdateDialog::Run()
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL) {
        return FALSE;
    }
    pWorld->m_bDialogContinue = 0;
    pWorld->UpdateDialog(TRUE, TRUE);
    return TRUE;
}

// ---- CMessageSetPlayerGameMode ----

void CMessageSetPlayerGameMode::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt32LE(m_nMode);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetPlayerGameMode::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetPlayerGameMode";
    if (dwSize != PACKET_SIZE) {
        return Refuse(CLASS, dwSize < PACKET_SIZE ? "read past the end" : "trailing bytes");
    }
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nMode = in.ReadInt32LE();
    return Finish(in, CLASS);
}

void CMessageSetPlayerGameMode::SetPlayerWord(DWORD dwPlayerId, LONG nMode)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    if (!IsSessionOpen()) {
        pGame->m_playerGameModes.SetMode(0, static_cast<DWORD>(nMode));
        return;
    }
    CMessageHandler::INetwork& network = g_pTavrelTessel->m_cMessageHandler.Network();
    const INT nSlot = network.FindPlayerLocationByID(dwPlayerId, FALSE);
    if (nSlot >= 0) {
        pGame->m_playerGameModes.SetMode(nSlot, static_cast<DWORD>(nMode));
        // The session's words as each machine keeps them, the host's marked.
        CString sLine;
        sLine.Format("TKMain: player slot %d game mode %ld%s", nSlot, static_cast<long>(nMode),
            nSlot == network.GetHostPlayerLocation() ? " (host)" : "");
        LogLineEndedWhenOn(&g_logFile, sLine);
    }
}

void CMessageSetPlayerGameMode::SetLocalWord(LONG nMode)
{
    SetPlayerWord(
        IsSessionOpen() ? g_pTavrelTessel->m_cMessageHandler.Network().GetLocalPlayerID() : 0, nMode);
}

BOOL CMessageSetPlayerGameMode::Run()
{
    if (Game() == NULL) {
        return FALSE;
    }
    if (!IsSessionOpen()) {
        SetLocalWord(m_nMode);
        return TRUE;
    }
    CGameObject* pTarget = NULL;
    if (!GetShare(m_targetId, &pTarget)) {
        return FALSE;
    }
    ReleaseShare(m_targetId);
    // The word is the sending player's own: the player the packet came from, or this machine's
    // player for a message of its own queue. The object the message names does not choose the
    // slot.
    const DWORD dwSender = DispatchSender();
    if (dwSender != 0) {
        SetPlayerWord(dwSender, m_nMode);
    } else {
        SetLocalWord(m_nMode);
    }
    return TRUE;
}
