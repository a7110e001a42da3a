// The trigger, remembered-object and script-state messages: CMessageSetTrigger,
// CMessageSetLastAttacker, CMessageSetLastObject, CMessageSetAIFlag, CMessageSetAIValue,
// CMessageTriggerStatus, CMessageSetAIUpdateMask, CMessageSetPeriodicFlag, CMessageSetScript,
// CMessageClearTriggers and CMessageSetTarget. Every one needs its target when it is sent; on
// receipt only the trigger status runs without one (it then changes nothing).
#include "CMessageClearTriggers.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetAIUpdateMask.h"
#include "CMessageSetAIValue.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetLastObject.h"
#include "CMessageSetPeriodicFlag.h"
#include "CMessageSetScript.h"
#include "CMessageSetTarget.h"
#include "CMessageSetTrigger.h"
#include "CMessageTriggerStatus.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "CAIScript.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CSearchRequest.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// The seven type bytes of a specifier, between its name and its instance.
constexpr DWORD SPECIFIER_TYPE_BYTES = 7;

// A text read with its 2-byte length; a short body or a negative length refuses the message.
BOOL ReadString16(CReadStream& in, const char* szClass, CString& sText)
{
    if (!CMessageWire::ReadText16(in, sText)) {
        // A stream that is still good had enough bytes, so the fault lies in the length itself.
        return Refuse(szClass, in.Good() ? "negative text length" : "read past the end");
    }
    return TRUE;
}

// A reference read where an unknown object is no error: the local id, or -1.
LONG ReadLenientReference(CReadStream& in)
{
    // Both halves are read before anything is tested, so an unknown object still uses up its full
    // reference and the fields after it stay in place.
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    LONG nLocal = CGameObjectArray::INVALID_INDEX;
    // A short body gives -1 here as well. The caller cannot tell the two cases apart and relies on
    // its later Finish to refuse the body.
    if (!in.Good() || !FindLocal(nPlayer, nObject, nLocal)) {
        return CGameObjectArray::INVALID_INDEX;
    }
    return nLocal;
}

// n references read into the ids of the objects this machine knows, in their order; the others
// are left out.
std::vector<LONG> ReadKnownIds(CReadStream& in, BYTE n)
{
    // The result can be shorter than n: three references with the second one unknown give two ids.
    // Callers must therefore take the count from the vector and not from the body.
    std::vector<LONG> ids;
    ids.reserve(n);
    for (BYTE i = 0; i < n; i++) {
        const LONG id = ReadLenientReference(in);
        if (id != CGameObjectArray::INVALID_INDEX) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The name of the area the object stands in; empty when it is gone or stands in none.
CString AreaNameOf(LONG id)
{
    CString sName;
    CGameObject* pObject = NULL;
    if (GetShare(id, &pObject)) {
        if (pObject->GetArea() != NULL) {
            // The name is copied into sName while the share is held; after the release neither the
            // object nor its area may be touched through pObject.
            sName = pObject->GetArea()->m_resRef.GetResRefStr();
        }
        ReleaseShare(id);
    }
    return sName;
}

} // namespace

// ---- CMessageSetTrigger ----

void CMessageSetTrigger::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    out.WriteInt16LE(m_trigger.m_triggerID);
    // The specific ids travel as plain numbers and are not mapped between machines. The cause goes
    // out as an object specifier instead.
    out.WriteInt32LE(m_trigger.m_specificID);
    CMessageWire::WriteObjectType(out, m_trigger.m_triggerCause);
    out.WriteInt32LE(m_trigger.m_flags);
    out.WriteInt32LE(m_trigger.m_specificID2);
    out.WriteInt32LE(m_trigger.m_specificID3);
    CMessageWire::WriteText16(out, m_trigger.m_string1);
    CMessageWire::WriteText16(out, m_trigger.m_string2);
    Emit(out, pData, dwSize);
}

BOOL CMessageSetTrigger::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetTrigger";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_trigger.m_triggerID = in.ReadInt16LE();
    m_trigger.m_specificID = in.ReadInt32LE();
    // The fields go straight into m_trigger, so a refusal from here on leaves it partly filled.
    // Only a message whose body was accepted may run.
    if (!ReadSpecifier(in, CLASS, m_trigger.m_triggerCause)) {
        return FALSE;
    }
    m_trigger.m_flags = in.ReadInt32LE();
    m_trigger.m_specificID2 = in.ReadInt32LE();
    m_trigger.m_specificID3 = in.ReadInt32LE();
    return ReadString16(in, CLASS, m_trigger.m_string1) && ReadString16(in, CLASS, m_trigger.m_string2)
        && Finish(in, CLASS);
}

BOOL CMessageSetTrigger::Run()
{
    return RunOnScripted(m_targetId, [this](CGameAIBase* pObject) { pObject->SetTrigger(m_trigger); });
}

// ---- CMessageSetLastAttacker ----

void CMessageSetLastAttacker::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        CMessageWire::WriteObjectType(out, m_object);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetLastAttacker::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetLastAttacker";
    CReadStream in(pData, dwSize);
    return ReadTarget(in, CLASS, m_targetId) && ReadSpecifier(in, CLASS, m_object) && Finish(in, CLASS);
}

BOOL CMessageSetLastAttacker::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        // Just this one slot is written; there is no mirror copy as in CMessageSetLastObject.
        pSprite->GetRememberedObject(CGameAIBase::SLOT_LAST_ATTACKER) = m_object;
    });
}

// ---- CMessageSetLastObject ----

CMessageSetLastObject::CMessageSetLastObject(
    const CAIObjectType& object, SHORT nTrigger, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_object(object)
    , m_nTrigger(nTrigger)
{
}

// Maps a trigger id to the slot in which the object is remembered. Trigger 47 gives slot 10, and
// an id without a case of its own, such as 100, gives 7. The result lies between 0 and 11 for any
// id, so a value read from a peer is fit to be used as a slot.
INT CMessageSetLastObject::SlotOfTrigger(SHORT nTrigger)
{
    switch (nTrigger) {
    case 2:
        return 0;
    case 6:
        return 1;
    case 32:
        return 5;
    case 3:
        return 6;
    case 0x401C:
        return 8;
    case 7:
        return 9;
    case 47:
        return 10;
    case 151:
        return 11;
    default:
        return 7;
    }
}

void CMessageSetLastObject::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    // The object-specifier layout with the trigger id between the type bytes and the instance.
    CMessageWire::WriteText16(out, m_object.m_name);
    // The order of the seven bytes is part of the wire format: UnmarshalMessage puts them back by
    // position, from m_ea at 0 to m_align at 6.
    const BYTE aTypes[SPECIFIER_TYPE_BYTES] = { m_object.m_ea, m_object.m_general, m_object.m_race,
        m_object.m_class, m_object.m_specific, m_object.m_gender, m_object.m_align };
    out.WriteBytes(aTypes, SPECIFIER_TYPE_BYTES);
    out.WriteInt16LE(m_nTrigger);
    WriteReference(out, m_object.m_instanceId);
    out.WriteBytes(m_object.m_specialCase, CAIObjectType::SPECIAL_CASE_COUNT);
    Emit(out, pData, dwSize);
}

BOOL CMessageSetLastObject::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetLastObject";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId) || !ReadString16(in, CLASS, m_object.m_name)) {
        return FALSE;
    }
    // The type bytes and the instance wait in locals until Finish has accepted the body. The name,
    // the trigger id and the special-case bytes are written to the members at once.
    BYTE aTypes[SPECIFIER_TYPE_BYTES] = {};
    in.ReadBytes(aTypes, SPECIFIER_TYPE_BYTES);
    m_nTrigger = in.ReadInt16LE();
    LONG nInstance = CGameObjectArray::INVALID_INDEX;
    if (!CMessageWire::ReadReference(in, nInstance)) {
        // The null reference passes and leaves the instance at -1. Unlike the lenient reads of a
        // search request, a named object that this machine does not know refuses the body.
        return Refuse(CLASS, in.Good() ? "Bogus Instance object." : "read past the end");
    }
    in.ReadBytes(m_object.m_specialCase, CAIObjectType::SPECIAL_CASE_COUNT);
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    m_object.m_ea = aTypes[0];
    m_object.m_general = aTypes[1];
    m_object.m_race = aTypes[2];
    m_object.m_class = aTypes[3];
    m_object.m_specific = aTypes[4];
    m_object.m_gender = aTypes[5];
    m_object.m_align = aTypes[6];
    m_object.m_instanceId = nInstance;
    return TRUE;
}

BOOL CMessageSetLastObject::Run()
{
    // The slot is worked out on the receiving side; only the trigger id travels.
    const INT nSlot = SlotOfTrigger(m_nTrigger);
    return RunOnScripted(m_targetId, [this, nSlot](CGameAIBase* pObject) {
        // The object goes into the slot and into its mirror SLOT_MIRROR_OFFSET further on, so both
        // copies agree. For trigger 47 these are 10 and 10 + SLOT_MIRROR_OFFSET.
        pObject->GetRememberedObject(nSlot) = m_object;
        pObject->GetRememberedObject(nSlot + CGameAIBase::SLOT_MIRROR_OFFSET) = m_object;
    });
}

// ---- CMessageSetAIFlag ----

void CMessageSetAIFlag::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_bValue, pData, dwSize);
}

BOOL CMessageSetAIFlag::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetAIFlag", pData, dwSize, m_targetId, m_bValue);
}

BOOL CMessageSetAIFlag::Run()
{
    // The value is stored as it came; any reader of the flag that compares it with 1 would miss
    // other non-zero values.
    return RunOnScripted(
        m_targetId, [this](CGameAIBase* pObject) { pObject->m_bForceScriptPass = m_bValue; });
}

// ---- CMessageSetAIValue ----

void CMessageSetAIValue::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetAIValue::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetAIValue", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetAIValue::Run()
{
    // In spite of the general name of the class, the value has one use: it sets whether the
    // object's scripts are suspended.
    return RunOnScripted(
        m_targetId, [this](CGameAIBase* pObject) { pObject->m_bScriptsSuspended = m_nValue; });
}

// ---- CMessageTriggerStatus ----

void CMessageTriggerStatus::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteUint32LE(m_dwFlags);
        out.WriteUint16LE(m_nTrapped);
        out.WriteUint16LE(m_nTrapDetected);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageTriggerStatus::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageTriggerStatus";
    CReadStream in(pData, dwSize);
    // A region this machine does not know: the message goes on without a target.
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    // The fields are read even when there is no target, because Finish refuses a body with bytes
    // left over.
    m_dwFlags = in.ReadUint32LE();
    m_nTrapped = in.ReadUint16LE();
    m_nTrapDetected = in.ReadUint16LE();
    return Finish(in, CLASS);
}

BOOL CMessageTriggerStatus::Run()
{
    if (m_targetId == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    CGameObject* pObject = NULL;
    // From here the object is held for this thread, and each way out has to pass ReleaseDeny
    // below.
    if (!GetDeny(m_targetId, &pObject)) {
        return FALSE;
    }
    // Only a region has these fields.
    if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
        // The type is compared as a whole and not by a bit, so the cast holds. An object of
        // another type keeps its state, and the message still counts as run.
        CGameTrigger* pRegion = static_cast<CGameTrigger*>(pObject);
        pRegion->m_dwFlags = m_dwFlags;
        pRegion->m_trapped = m_nTrapped;
        pRegion->m_trapDetected = m_nTrapDetected;
    }
    // Reached for regions and for other objects alike; a return added above this line would leave
    // the object held.
    ReleaseDeny(m_targetId);
    return TRUE;
}

// ---- CMessageSetAIUpdateMask ----

void CMessageSetAIUpdateMask::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nMask, pData, dwSize);
}

BOOL CMessageSetAIUpdateMask::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetAIUpdateMask", pData, dwSize, m_targetId, m_nMask);
}

BOOL CMessageSetAIUpdateMask::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) { pSprite->m_nUpdateMask = m_nMask; });
}

// ---- CMessageSetPeriodicFlag ----

void CMessageSetPeriodicFlag::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetPeriodicFlag::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetPeriodicFlag", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetPeriodicFlag::Run()
{
    // Only the low byte is kept, since the field is a BYTE: a value of 300 is stored as 44. The
    // field it sets is the creature's reaction base.
    return RunOnCreature(m_targetId,
        [this](CGameSprite* pSprite) { pSprite->m_nReactionBase = static_cast<BYTE>(m_nValue & 0xFF); });
}

// ---- CMessageSetScript ----

void CMessageSetScript::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        CMessageWire::WriteResRefRaw(out, m_script);
        out.WriteInt16LE(m_nLevel);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetScript::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetScript";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    // Neither of these reads is tested by itself; a body too short for them is caught by Finish.
    CMessageWire::ReadResRefRaw(in, m_script);
    m_nLevel = in.ReadInt16LE();
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    // The level picks the script slot in Run, so a value from a peer must lie within 0 to 7. The
    // test waits for Finish so that a short body is reported as such.
    if (m_nLevel < 0 || m_nLevel > MAX_LEVEL) {
        return Refuse(CLASS, "script level outside 0 to 7");
    }
    return TRUE;
}

BOOL CMessageSetScript::Run()
{
    return RunOnScripted(m_targetId, [this](CGameAIBase* pObject) {
        // The script is made inside the lambda, so nothing is allocated unless the object was
        // found. It is filled before the hand-over, and after SetScript it belongs to the object.
        CAIScript* pScript = new CAIScript();
        pScript->Read(m_script, TRUE);
        // SetScript deletes the script it replaces.
        pObject->SetScript(m_nLevel, pScript);
    });
}

// ---- CMessageClearTriggers ----

void CMessageClearTriggers::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageClearTriggers::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageClearTriggers", pData, dwSize, m_targetId);
}

BOOL CMessageClearTriggers::Run()
{
    return RunOnScripted(m_targetId, [](CGameAIBase* pObject) { pObject->ClearTriggers(); });
}

// ---- CMessageSetTarget ----

namespace {

// The request's fixed bytes after its area name, before its lists (terrain table, move type,
// first-point flag, delay, retry, the searching creature, the start point), and after them (the
// five node settings).
constexpr DWORD REQUEST_MIDDLE_SIZE = 16 + 4 + 4 + 1 + 4 + REFERENCE_SIZE + 8;
// These are five numbers of 4 bytes, 20 in all. A field added to the request on the wire must be
// added to one of the two sizes too, or the size test in UnmarshalMessage refuses the requests.
constexpr DWORD REQUEST_TAIL_SIZE = 5 * 4;

// A list's count as it travels: 0 when the list has no array.
template <class T> BYTE Count(BYTE n, const T* p)
{
    // Keeps the count sent and the loops that write the lists in step: a count of 3 with a null
    // array goes out as 0, and the loop does not touch the pointer.
    return p != nullptr ? n : 0;
}

} // namespace

CMessageSetTarget::CMessageSetTarget()
    : CMessage()
{
}

// The message owns pRequest from here on, until Run hands it to a creature or the destructor
// deletes it. With a null request the message stands for a plain walk to the point.
CMessageSetTarget::CMessageSetTarget(
    const CPoint& point, CSearchRequest* pRequest, BYTE bFront, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_point(point)
    , m_request(pRequest)
    , m_bFront(bFront)
{
}

CMessageSetTarget::~CMessageSetTarget()
{
    // A request that no creature took.
    delete m_request;
}

void CMessageSetTarget::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    out.WriteUint8(m_bFront);
    // This byte selects the form of the rest: 0 is followed by one point, anything else by a whole
    // request.
    out.WriteUint8(m_request != nullptr ? 1 : 0);
    if (m_request == nullptr) {
        out.WriteInt32LE(m_point.x);
        out.WriteInt32LE(m_point.y);
        Emit(out, pData, dwSize);
        return;
    }
    const CSearchRequest& r = *m_request;
    // The counts go out ahead of the lists, so the reader can work out the size of the body before
    // it reads any element.
    const BYTE nGroup = Count(r.m_nGroupIds, r.m_pGroupIds);
    const BYTE nTargets = Count(r.m_nTargetIds, r.m_pTargetIds);
    const BYTE nPoints = Count(r.m_nTargetPoints, r.m_pTargetPoints);
    out.WriteUint8(r.m_nEA);
    out.WriteUint8(nGroup);
    out.WriteUint8(nTargets);
    out.WriteUint8(nPoints);
    out.WriteInt32LE(r.m_bRemoveSelf);
    out.WriteUint8(r.m_nPriority);
    // The request has just a pointer to its search map, which means nothing on another machine, so
    // the area travels by name, taken from where the target stands. A target in no area gives an
    // empty name, which the reader refuses.
    const CString sArea = AreaNameOf(m_targetId);
    // A longer name is cut, because the reader refuses a length above MAX_AREA_NAME.
    const INT nName = sArea.GetLength() < MAX_AREA_NAME ? sArea.GetLength() : MAX_AREA_NAME;
    out.WriteUint8(static_cast<BYTE>(nName));
    out.WriteBytes(static_cast<LPCTSTR>(sArea), static_cast<DWORD>(nName));
    out.WriteBytes(r.m_terrainTable, sizeof(r.m_terrainTable));
    out.WriteInt32LE(r.m_bSmooth);
    out.WriteInt32LE(r.m_bFirstPointOnly);
    out.WriteUint8(r.m_nDelay);
    out.WriteInt32LE(r.m_bRetry);
    WriteReference(out, r.m_sourceId);
    out.WriteInt32LE(r.m_startPoint.x);
    out.WriteInt32LE(r.m_startPoint.y);
    // The lists go out in the order of their counts: group, targets, points. The reader depends on
    // this order, since nothing marks where one list ends.
    for (BYTE i = 0; i < nGroup; i++) {
        WriteReference(out, r.m_pGroupIds[i]);
    }
    for (BYTE i = 0; i < nTargets; i++) {
        WriteReference(out, r.m_pTargetIds[i]);
    }
    for (BYTE i = 0; i < nPoints; i++) {
        out.WriteInt32LE(r.m_pTargetPoints[i].x);
        out.WriteInt32LE(r.m_pTargetPoints[i].y);
    }
    out.WriteInt32LE(r.m_nMinNodes);
    out.WriteInt32LE(r.m_nMaxNodes);
    out.WriteInt32LE(r.m_nMinNodesBack);
    out.WriteInt32LE(r.m_nMaxNodesBack);
    out.WriteInt32LE(r.m_bBumpableCost);
    Emit(out, pData, dwSize);
}

BOOL CMessageSetTarget::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetTarget";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_bFront = in.ReadUint8();
    const BYTE bRequest = in.ReadUint8();
    if (bRequest == 0) {
        m_point.x = in.ReadInt32LE();
        m_point.y = in.ReadInt32LE();
        return Finish(in, CLASS);
    }
    const BYTE nEA = in.ReadUint8();
    const BYTE nGroup = in.ReadUint8();
    const BYTE nTargets = in.ReadUint8();
    const BYTE nPoints = in.ReadUint8();
    const LONG bRemoveSelf = in.ReadInt32LE();
    const BYTE nPriority = in.ReadUint8();
    const BYTE nName = in.ReadUint8();
    // Tested before the counts are used, so the size below is not worked out from failed reads.
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    if (nName > MAX_AREA_NAME) {
        return Refuse(CLASS, "area name longer than 8 characters");
    }
    // The counts must give the body's size exactly.
    const DWORD nExpected
        = nName + REQUEST_MIDDLE_SIZE + REFERENCE_SIZE * (nGroup + nTargets + nPoints) + REQUEST_TAIL_SIZE;
    // A point is two numbers of 4 bytes and so as long as a reference, which lets the three counts
    // share one factor. A 6-letter name, 2 group ids, 1 target and 1 point need 6 + 45 + 8 * 4 +
    // 20 = 103 bytes. The counts are single bytes, so the sum cannot overflow, and once it fits,
    // the reads below cannot run short.
    if (in.Remaining() != nExpected) {
        return Refuse(CLASS, "the request's counts do not give the body's size");
    }
    char aName[MAX_AREA_NAME + 1] = {};
    in.ReadBytes(aName, nName);
    COmnGame* pGame = Game();
    // The area is looked up but not loaded. An empty name skips the lookup and is refused in the
    // same way as an unknown one.
    CGameArea* pArea = pGame != NULL && nName > 0 ? pGame->GetArea(CString(aName)) : NULL;
    if (pArea == NULL) {
        return Refuse(CLASS, "the request's area is not loaded");
    }
    // Held by a unique_ptr so that each refusal further down frees the request. The nothrow form
    // gives null when memory runs out, which the next test turns into a refusal.
    std::unique_ptr<CSearchRequest> pRequest(new (std::nothrow) CSearchRequest());
    if (pRequest == nullptr) {
        return Refuse(CLASS, "Can't create new search request.");
    }
    CSearchRequest& r = *pRequest;
    r.m_nEA = nEA;
    r.m_bRemoveSelf = bRemoveSelf;
    r.m_nPriority = nPriority;
    // The request points into the area of this machine and does not own the map, so the area has
    // to outlive any search that uses it.
    r.m_pSearchBitmap = &pArea->m_search;
    in.ReadBytes(r.m_terrainTable, sizeof(r.m_terrainTable));
    r.m_bSmooth = in.ReadInt32LE();
    r.m_bFirstPointOnly = in.ReadInt32LE();
    r.m_nDelay = in.ReadUint8();
    r.m_bRetry = in.ReadInt32LE();
    // An unknown searching creature becomes -1 and does not refuse the body.
    r.m_sourceId = ReadLenientReference(in);
    r.m_startPoint.x = in.ReadInt32LE();
    r.m_startPoint.y = in.ReadInt32LE();
    // Objects this machine does not know are left out; the lists keep the others in their order.
    const std::vector<LONG> group = ReadKnownIds(in, nGroup);
    const std::vector<LONG> targets = ReadKnownIds(in, nTargets);
    // Points need no mapping, so none is left out and nPoints remains their count.
    std::vector<CPoint> points(nPoints);
    for (CPoint& pt : points) {
        pt.x = in.ReadInt32LE();
        pt.y = in.ReadInt32LE();
    }
    r.m_nMinNodes = in.ReadInt32LE();
    r.m_nMaxNodes = in.ReadInt32LE();
    r.m_nMinNodesBack = in.ReadInt32LE();
    r.m_nMaxNodesBack = in.ReadInt32LE();
    r.m_bBumpableCost = in.ReadInt32LE();
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    // The sizes come from the vectors because unknown objects may have dropped out. The casts lose
    // nothing, as each vector holds at most the 255 entries that a BYTE count allows.
    if (!r.SetGroupIds(group.data(), static_cast<BYTE>(group.size()))
        || !r.SetTargetIds(targets.data(), static_cast<BYTE>(targets.size()))
        || !r.SetTargetPoints(points.data(), nPoints)) {
        return Refuse(CLASS, "Can't create new search request.");
    }
    // The old request is replaced only when the new one is complete; a refusal before this point
    // leaves it in place. Deleting a null pointer does nothing, so a first request needs no test.
    delete m_request;
    m_request = pRequest.release();
    return TRUE;
}

BOOL CMessageSetTarget::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        if (m_request != nullptr) {
            // The creature takes the request and queues it for the path-search thread under the
            // game's search lock.
            CSearchRequest* pRequest = m_request;
            // Cleared before the hand-over, so the destructor cannot delete a request that the
            // creature now has. A second Run would find no request and take the walking branch
            // with m_point, so a message with a request is good for one run.
            m_request = nullptr;
            pSprite->SubmitSearchRequest(pRequest, FALSE, m_bFront);
        } else {
            // The plain form: the creature gets just the point, and m_bFront has no effect here.
            pSprite->StartWalking(m_point, FALSE);
        }
    });
}
