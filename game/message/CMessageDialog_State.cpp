// The dialog state and interruption messages: CMessageSetDialogState,
// CMessageSetDialogStateValue, CMessageSetDialogWait, CMessageSetDialogTimer,
// CMessageSetDialogResRef, CMessageDialogInterrupt, CMessageDialogInterruptAll and
// CMessageReturnToWorld. They keep a creature's conversation state the same on every machine,
// break conversations off and end shared store visits. The dialog name and the store's return
// need no target; every other class is sent only for a target that exists and dropped on receipt
// when this machine does not know it.
#include "CMessageDialogInterrupt.h"
#include "CMessageDialogInterruptAll.h"
#include "CMessageReturnToWorld.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetDialogState.h"
#include "CMessageSetDialogStateValue.h"
#include "CMessageSetDialogTimer.h"
#include "CMessageSetDialogWait.h"

#include "CGameDialog.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageWire.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// The body of the classes that carry one byte after the target reference.
void MarshalByte(LONG target, BYTE nValue, BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    // Both outputs were cleared above, so a target that WriteTarget turns down leaves the caller
    // with a NULL buffer and size 0, meaning nothing to send.
    CWriteStream out;
    if (WriteTarget(out, target)) {
        out.WriteUint8(nValue);
        Emit(out, pData, dwSize);
    }
}

// Reads in the order MarshalByte writes. target and nValue refer to the message's own fields, so
// they can already be changed when the result is FALSE; use them only after TRUE.
BOOL UnmarshalByte(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target, BYTE& nValue)
{
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, szClass, target)) {
        return FALSE;
    }
    nValue = in.ReadUint8();
    // The byte just read is not tested on its own; the result of Finish decides for the whole
    // body.
    return Finish(in, szClass);
}

} // namespace

// ---- CMessageSetDialogState ----

void CMessageSetDialogState::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        // After the target come one byte for the value and two for m_nWhich. UnmarshalMessage has
        // to read the same widths in the same order.
        out.WriteUint8(m_nValue);
        out.WriteInt16LE(m_nWhich);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetDialogState::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetDialogState";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nValue = in.ReadUint8();
    m_nWhich = in.ReadInt16LE();
    return Finish(in, CLASS);
}

BOOL CMessageSetDialogState::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        // The state is set first, so CheckSeenByParty already runs on the new one. A value of 0
        // skips that check.
        pSprite->SetDialogState(m_nValue, m_nWhich);
        if (m_nValue != 0) {
            pSprite->CheckSeenByParty();
        }
    });
}

// ---- CMessageSetDialogStateValue ----

void CMessageSetDialogStateValue::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // The layout is the same as that of CMessageDialogInterrupt, one byte after the target, so a
    // change to MarshalByte alters both classes.
    MarshalByte(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetDialogStateValue::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalByte("CMessageSetDialogStateValue", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetDialogStateValue::Run()
{
    // Sets the value alone: unlike CMessageSetDialogState, it passes no m_nWhich and makes no
    // CheckSeenByParty call.
    return RunOnCreature(
        m_targetId, [this](CGameSprite* pSprite) { pSprite->SetDialogStateValue(m_nValue); });
}

// ---- CMessageSetDialogWait ----

void CMessageSetDialogWait::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        // The wait travels as signed 16 bits, so it ranges from -32768 to 32767; the timer message
        // below uses 32 bits.
        out.WriteInt16LE(m_nWait);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetDialogWait::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetDialogWait";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nWait = in.ReadInt16LE();
    return Finish(in, CLASS);
}

BOOL CMessageSetDialogWait::Run()
{
    // Writes m_nDialogWaitTicks, a different field from the m_nDialogWait that
    // CMessageSetDialogTimer sets.
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) { pSprite->m_nDialogWaitTicks = m_nWait; });
}

// ---- CMessageSetDialogTimer ----

void CMessageSetDialogTimer::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt32LE(m_nTimer);
        // The second object goes out as a player and object pair, because a local id means nothing
        // on another machine.
        WriteReference(out, m_timerObjectId);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetDialogTimer::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetDialogTimer";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    // Stored before the reference is resolved, so a refused message may already hold the new
    // timer.
    m_nTimer = in.ReadInt32LE();
    // The null reference is no object; any other pair must be known here.
    if (!CMessageWire::ReadReference(in, m_timerObjectId)) {
        // ReadReference fails for two reasons, and the stream tells them apart: still good means
        // the pair names no object known here, otherwise the data was too short.
        return Refuse(CLASS, in.Good() ? "Bogus Instance object." : "read past the end");
    }
    return Finish(in, CLASS);
}

BOOL CMessageSetDialogTimer::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        // The timer and the talker it belongs to are set in one pass, so the creature never keeps
        // a new timer with an old talker.
        pSprite->m_nDialogWait = m_nTimer;
        pSprite->m_idDialogWaitTalker = m_timerObjectId;
    });
}

// ---- CMessageSetDialogResRef ----

void CMessageSetDialogResRef::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // The result is not tested and Emit runs in every case, so the name is sent even when there is
    // no target.
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    CMessageWire::WriteResRefText(out, m_dialog);
    Emit(out, pData, dwSize);
}

BOOL CMessageSetDialogResRef::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetDialogResRef";
    CReadStream in(pData, dwSize);
    // The chain stops at the first step that fails, and its order is the wire order: target, name,
    // end of data.
    return ReadOptionalTarget(in, CLASS, m_targetId) && ReadName(in, CLASS, m_dialog) && Finish(in, CLASS);
}

BOOL CMessageSetDialogResRef::Run()
{
    // A message without a target is valid on the wire but has no creature to change, so it ends
    // here.
    if (m_targetId == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) { pSprite->m_dialog = m_dialog; });
}

// ---- CMessageDialogInterrupt ----

void CMessageDialogInterrupt::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalByte(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageDialogInterrupt::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalByte("CMessageDialogInterrupt", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageDialogInterrupt::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) { pSprite->OnDialogInterrupt(m_nValue); });
}

// ---- CMessageDialogInterruptAll ----

void CMessageDialogInterruptAll::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // No interrupt value is sent; Run supplies a fixed 1.
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageDialogInterruptAll::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageDialogInterruptAll", pData, dwSize, m_targetId);
}

// Does not act on m_targetId itself. It finds the owner of the dialog open on this machine and
// passes m_targetId along in a new CMessageDialogInterrupt for that owner.
BOOL CMessageDialogInterruptAll::Run()
{
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;
    if (pWorld == NULL || pWorld->m_pGameDialog == NULL) {
        return FALSE;
    }
    const LONG speakerId = pWorld->m_pGameDialog->m_ownerId;
    // The dialog object can exist without an owner, and then there is nobody to interrupt.
    if (speakerId == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    // The interrupt goes through the message handler instead of calling OnDialogInterrupt from
    // here.
    g_pTavrelTessel->m_cMessageHandler.AddMessage(
        new CMessageDialogInterrupt(1, m_targetId, speakerId), FALSE);
    return TRUE;
}

// ---- CMessageReturnToWorld ----

void CMessageReturnToWorld::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // The null pair fills the place of a target, which lets the receiver parse the body with
    // ReadOptionalTarget.
    out.WriteInt32LE(CMessageWire::NULL_PLAYER_ID);
    out.WriteInt32LE(CMessageWire::NULL_OBJECT_ID);
    Emit(out, pData, dwSize);
}

BOOL CMessageReturnToWorld::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageReturnToWorld";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    // The target was read only to move past its bytes. Whatever it named is dropped, since Run
    // works on the world screen alone.
    m_targetId = CGameObjectArray::INVALID_INDEX;
    return Finish(in, CLASS);
}

BOOL CMessageReturnToWorld::Run()
{
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;
    if (pWorld == NULL) {
        return FALSE;
    }
    CEngine* pActive = g_pTavrelTessel->m_pActiveEngine;
    // The switch is made only when another engine is active; selecting the world from itself is
    // avoided.
    if (pActive != NULL && pActive != pWorld) {
        pActive->SelectEngine(pWorld);
    }
    // Runs whether or not a switch was needed, so the store is also stopped when the world screen
    // is already active.
    pWorld->StopStore();
    return TRUE;
}
