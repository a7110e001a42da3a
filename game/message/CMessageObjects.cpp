// The messages of an area's passive objects: CMessageOpenDoor, CMessageDoorStatus,
// CMessageSetObjectEnabled, CMessageSetTrapHighlightTime, CMessageSetObjectFlags,
// CMessageSetSpawnActive, CMessageSpawnNow, CMessageSetStaticHidden, CMessageSetActive,
// CMessageSetStaticFrame and CMessageStaticAnimation. Each body starts with the target's
// reference; a target this machine does not know drops the message silently, a short body or
// bytes left over refuse it with one log line.
#include "CMessageDoorStatus.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetActive.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetSpawnActive.h"
#include "CMessageSetStaticFrame.h"
#include "CMessageSetStaticHidden.h"
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSpawnNow.h"
#include "CMessageStaticAnimation.h"

#include "CAIObjectType.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameSound.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CGameStatic.h"
#include "CGameTrigger.h"
#include "CMessageWire.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// Carries state changes of doors, statics, triggers, containers, spawn points, sounds and
// creatures between machines and applies them. Marshalling writes the target and then the payload;
// unmarshalling reads the same fields back in the same order into the members, and Run hands them
// to the object found from the target id. The RunOn helpers do that lookup, and the lambdas hold
// what is particular to each message. Messages share no state except the trap highlight flag,
// which is raised around the setters so that other code can ask whether a received highlight is
// being applied.
BYTE& RemoteTrapHighlight()
{
    return g_pTavrelTessel->m_cTavrelMessage.m_bRemoteTrapHighlight;
}

} // namespace

// ---- CMessageOpenDoor ----

void CMessageOpenDoor::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // A door or caller that cannot be reached travels as the null reference: the receiver drops
    // the message (door) or leaves the door alone (caller).
    CWriteStream out;
    WriteReference(out, m_targetId);
    WriteReference(out, m_callerId);
    // The open state is reduced to 0 or 1 here, so whichever nonzero value the field holds, the
    // receiver reads 1.
    out.WriteUint8(m_bOpen ? 1 : 0);
    Emit(out, pData, dwSize);
}

BOOL CMessageOpenDoor::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageOpenDoor";
    return UnmarshalFields(CLASS, pData, dwSize, m_targetId, [this](CReadStream& in) {
        // The caller travels as a pair of numbers, which FindLocal turns into an object id of this
        // machine. Both must be read before the lookup, and before the open byte that follows
        // them.
        const LONG nPlayer = in.ReadInt32LE();
        const LONG nObject = in.ReadInt32LE();
        // The message still runs when the caller is unknown here: the door then stays.
        if (!FindLocal(nPlayer, nObject, m_callerId)) {
            m_callerId = CGameObjectArray::INVALID_INDEX;
        }
        m_bOpen = in.ReadUint8();
        return TRUE;
    });
}

BOOL CMessageOpenDoor::Run()
{
    return RunOnType<CGameDoor>(m_targetId, CGameObject::TYPE_DOOR, [this](CGameDoor* pDoor) {
        // Both sides are reduced to truth values first: a door reporting 4 and a message holding 1
        // count as equal. SetOpenState below is not given m_bOpen, so this test is what ties the
        // call to the requested state; a repeated message finds the states equal and stops here.
        if ((pDoor->IsOpen() != FALSE) == (m_bOpen != FALSE)) {
            return;
        }
        CAIObjectType opener;
        // A door that opens itself (the knock effect) is its own opener: it is held here already.
        if (m_callerId == pDoor->GetId()) {
            opener = pDoor->GetAIType();
        } else {
            CGameObject* pCaller = NULL;
            // The invalid id left by UnmarshalMessage is tested first, so no share is asked for
            // it. Returning here needs no release, because no share was obtained.
            if (m_callerId == CGameObjectArray::INVALID_INDEX || !GetShare(m_callerId, &pCaller)) {
                return;
            }
            // The type is taken into a local while the share is held, and the share is given back
            // before the door is worked. After the release pCaller must not be used.
            opener = pCaller->GetAIType();
            ReleaseShare(m_callerId);
        }
        pDoor->SetOpenState(opener, FALSE);
    });
}

// ---- CMessageDoorStatus ----

CMessageDoorStatus::CMessageDoorStatus(const CGameDoor& door, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_bOpen(door.IsOpen())
    , m_dwFlags(door.m_dwFlags)
    , m_trapped(door.m_trapped)
    , m_trapDetected(door.m_trapDetected)
{
}

// The values sent are those the constructor took from the door, so a door that changes between
// construction and sending is still described as it was at construction.
void CMessageDoorStatus::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, [this](CWriteStream& out) {
        // The payload after the target is 9 bytes: 1 for the open state, 4 for the flags and 2 for
        // each trap value.
        out.WriteUint8(m_bOpen ? 1 : 0);
        out.WriteUint32LE(m_dwFlags);
        // Armed before detected on the wire.
        out.WriteUint16LE(m_trapped);
        out.WriteUint16LE(m_trapDetected);
    });
}

BOOL CMessageDoorStatus::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    // Widths and order mirror MarshalMessage. A field added or widened on one side alone would
    // shift the later fields or leave the body short or too long.
    return UnmarshalFields("CMessageDoorStatus", pData, dwSize, m_targetId, [this](CReadStream& in) {
        m_bOpen = in.ReadUint8();
        m_dwFlags = in.ReadUint32LE();
        m_trapped = in.ReadUint16LE();
        m_trapDetected = in.ReadUint16LE();
        return TRUE;
    });
}

BOOL CMessageDoorStatus::Run()
{
    // The four values go over in one call, so the door receives the state as a set and not piece
    // by piece.
    return RunOnType<CGameDoor>(m_targetId, CGameObject::TYPE_DOOR,
        [this](CGameDoor* pDoor) { pDoor->SetDoorStatus(m_bOpen, m_dwFlags, m_trapped, m_trapDetected); });
}

// ---- CMessageSetObjectEnabled ----

void CMessageSetObjectEnabled::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // WriteField here and ReadField in UnmarshalMessage name the same member, which keeps the two
    // ends of a single-field message matched.
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_nValue));
}

BOOL CMessageSetObjectEnabled::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetObjectEnabled", pData, dwSize, m_targetId, ReadField(m_nValue));
}

BOOL CMessageSetObjectEnabled::Run()
{
    // The object's type is known only once it is found, so the choice is made here. Types without
    // a case are left untouched and the message has no effect on them.
    return RunOnObject(m_targetId, [this](CGameObject* pObject) {
        switch (pObject->GetObjectType()) {
        case CGameObject::TYPE_SPRITE:
            static_cast<CGameSprite*>(pObject)->SetEnabled(m_nValue);
            break;
        case CGameObject::TYPE_STATIC: {
            // Only the low 16 bits count for a static.
            CGameStatic* pStatic = static_cast<CGameStatic*>(pObject);
            const DWORD dwFlags = pStatic->GetFlags();
            // FLAG_SHOWN alone changes and the other flags are kept. A value of 0x10000 has zero
            // low bits and hides the static, while 0x10001 shows it; creatures and sounds above
            // and below get the value uncut.
            pStatic->SetFlags((m_nValue & 0xFFFF) != 0 ? dwFlags | CGameStatic::FLAG_SHOWN
                                                       : dwFlags & ~CGameStatic::FLAG_SHOWN);
            break;
        }
        case CGameObject::TYPE_SOUND:
            static_cast<CGameSound*>(pObject)->SetOn(m_nValue);
            break;
        default:
            break;
        }
    });
}

// ---- CMessageSetTrapHighlightTime ----

BOOL CMessageSetTrapHighlightTime::IsApplyingRemote()
{
    // The global is tested first because RemoteTrapHighlight dereferences it. Without it the
    // answer is FALSE.
    return g_pTavrelTessel != NULL && RemoteTrapHighlight() != 0;
}

void CMessageSetTrapHighlightTime::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_nTicks));
}

BOOL CMessageSetTrapHighlightTime::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetTrapHighlightTime", pData, dwSize, m_targetId, ReadField(m_nTicks));
}

BOOL CMessageSetTrapHighlightTime::Run()
{
    // Needed before the lookup, since the lambda reaches the flag through this global without a
    // test of its own.
    if (g_pTavrelTessel == NULL) {
        return FALSE;
    }
    return RunOnObject(m_targetId, [this](CGameObject* pObject) {
        // Raised before the setter and lowered after the switch, so IsApplyingRemote is true
        // during the setter. It is a plain flag and not a count: a case that returned early would
        // leave it raised, and later local highlights would look like received ones.
        RemoteTrapHighlight() = 1;
        switch (pObject->GetObjectType()) {
        case CGameObject::TYPE_DOOR:
            static_cast<CGameDoor*>(pObject)->SetTrapHighlightTime(m_nTicks);
            break;
        case CGameObject::TYPE_TRIGGER:
            // The trigger's time is cut to 16 bits, so values outside -32768 to 32767 do not
            // survive; the door and the container get the field as it is.
            static_cast<CGameTrigger*>(pObject)->SetTrapHighlightTime(static_cast<SHORT>(m_nTicks));
            break;
        case CGameObject::TYPE_CONTAINER:
            static_cast<CGameContainer*>(pObject)->SetTrapHighlightTime(m_nTicks);
            break;
        default:
            break;
        }
        RemoteTrapHighlight() = 0;
    });
}

// ---- CMessageSetObjectFlags ----

void CMessageSetObjectFlags::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_dwFlags));
}

BOOL CMessageSetObjectFlags::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetObjectFlags", pData, dwSize, m_targetId, ReadField(m_dwFlags));
}

BOOL CMessageSetObjectFlags::Run()
{
    return RunOnObject(m_targetId, [this](CGameObject* pObject) {
        switch (pObject->GetObjectType()) {
        case CGameObject::TYPE_DOOR: {
            CGameDoor* pDoor = static_cast<CGameDoor*>(pObject);
            // The whole flag word is replaced, not merged: bits missing from the message are
            // cleared. The announcement comes after the write so that it can reflect the new
            // flags.
            pDoor->m_dwFlags = m_dwFlags;
            pDoor->AnnounceStatus();
            break;
        }
        case CGameObject::TYPE_CONTAINER: {
            CGameContainer* pContainer = static_cast<CGameContainer*>(pObject);
            // Same replacement and order as for the door, but through the container's setter.
            pContainer->SetFlags(m_dwFlags);
            pContainer->AnnounceStatus();
            break;
        }
        default:
            break;
        }
    });
}

// ---- CMessageSetSpawnActive ----

void CMessageSetSpawnActive::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_bActive));
}

BOOL CMessageSetSpawnActive::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetSpawnActive", pData, dwSize, m_targetId, ReadField(m_bActive));
}

BOOL CMessageSetSpawnActive::Run()
{
    // The type is fixed for this message, so RunOnType does the check and the cast that the
    // switches above do by hand.
    return RunOnType<CGameSpawning>(m_targetId, CGameObject::TYPE_SPAWNING,
        [this](CGameSpawning* pSpawning) { pSpawning->SetEnabled(m_bActive); });
}

// ---- CMessageSpawnNow ----

void CMessageSpawnNow::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, [this](CWriteStream& out) {
        // Two signed 32-bit values, x before y, 8 bytes after the target; UnmarshalMessage relies
        // on that order.
        out.WriteInt32LE(m_pt.x);
        out.WriteInt32LE(m_pt.y);
    });
}

BOOL CMessageSpawnNow::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSpawnNow", pData, dwSize, m_targetId, [this](CReadStream& in) {
        m_pt.x = in.ReadInt32LE();
        m_pt.y = in.ReadInt32LE();
        return TRUE;
    });
}

BOOL CMessageSpawnNow::Run()
{
    return RunOnType<CGameSpawning>(m_targetId, CGameObject::TYPE_SPAWNING,
        [this](CGameSpawning* pSpawning) { pSpawning->SpawnCreatures(m_pt, 0); });
}

// ---- CMessageSetStaticHidden ----

void CMessageSetStaticHidden::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_bShow));
}

BOOL CMessageSetStaticHidden::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetStaticHidden", pData, dwSize, m_targetId, ReadField(m_bShow));
}

BOOL CMessageSetStaticHidden::Run()
{
    return RunOnType<CGameStatic>(m_targetId, CGameObject::TYPE_STATIC, [this](CGameStatic* pStatic) {
        // The sense is inverted: a nonzero m_bShow clears FLAG_FROZEN and zero sets it. This is a
        // different bit from the FLAG_SHOWN that CMessageSetObjectEnabled changes, so the two
        // messages do not undo each other. The other flags are carried over from the value read
        // here.
        const DWORD dwFlags = pStatic->GetFlags();
        pStatic->SetFlags(
            m_bShow != 0 ? dwFlags & ~CGameStatic::FLAG_FROZEN : dwFlags | CGameStatic::FLAG_FROZEN);
    });
}

// ---- CMessageSetActive ----

void CMessageSetActive::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_bActive));
}

BOOL CMessageSetActive::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetActive", pData, dwSize, m_targetId, ReadField(m_bActive));
}

BOOL CMessageSetActive::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) { pSprite->SetActive(m_bActive); });
}

// ---- CMessageSetStaticFrame ----

void CMessageSetStaticFrame::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalFields(m_targetId, pData, dwSize, WriteField(m_nSequence));
}

BOOL CMessageSetStaticFrame::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageSetStaticFrame", pData, dwSize, m_targetId, ReadField(m_nSequence));
}

BOOL CMessageSetStaticFrame::Run()
{
    return RunOnType<CGameStatic>(m_targetId, CGameObject::TYPE_STATIC,
        [this](CGameStatic* pStatic) { pStatic->SetSequence(m_nSequence); });
}

// ---- CMessageStaticAnimation ----

CMessageStaticAnimation::CMessageStaticAnimation(const CString& sPalette, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_palette(sPalette)
{
}

void CMessageStaticAnimation::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // The palette name is written by WriteResRefRaw and must be read by its counterpart
    // ReadResRefRaw, as both ends have to agree on the form of the name.
    MarshalFields(m_targetId, pData, dwSize,
        [this](CWriteStream& out) { CMessageWire::WriteResRefRaw(out, m_palette); });
}

BOOL CMessageStaticAnimation::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalFields("CMessageStaticAnimation", pData, dwSize, m_targetId, [this](CReadStream& in) {
        CMessageWire::ReadResRefRaw(in, m_palette);
        return TRUE;
    });
}

BOOL CMessageStaticAnimation::Run()
{
    return RunOnType<CGameStatic>(m_targetId, CGameObject::TYPE_STATIC,
        [this](CGameStatic* pStatic) { pStatic->SetPalette(m_palette); });
}
