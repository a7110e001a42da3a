// CMessageWire: the encodings inside a game message body (see the header).
#include "CMessageWire.h"

#include <cstring>
#include <new>
#include <thread>
#include <utility>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CMessage.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "Tessel/CResRef.h"
#include "TsLog.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// The length of a text as it travels: the field holds at most nMax.
DWORD TextLength(const CString& sText, DWORD nMax)
{
    DWORD n = static_cast<DWORD>(sText.GetLength());
    return n < nMax ? n : nMax;
}

// The characters of a resource name up to its first zero byte.
DWORD ResRefLength(const CResRef& cResRef)
{
    const BYTE* p = cResRef.GetBuffer();
    DWORD n = 0;
    while (n < CMessageWire::RESREF_LENGTH && p[n] != 0) {
        n++;
    }
    return n;
}

// A reference read: the null reference gives INVALID_INDEX, a mapped pair its local id.
BOOL MapReference(LONG remotePlayerId, LONG remoteObjectId, LONG& localId)
{
    if (remotePlayerId == CMessageWire::NULL_PLAYER_ID && remoteObjectId == CMessageWire::NULL_OBJECT_ID) {
        localId = CGameObjectArray::INVALID_INDEX;
        return TRUE;
    }
    return CMessageWire::FindLocalId(remotePlayerId, remoteObjectId, localId);
}

// A text of the body located, not yet copied: nLength bytes at p.
struct STextSpan {
    const BYTE* p = NULL;
    LONG nLength = 0;
};

// The text's bytes located after its length: FALSE for a negative length, a failed stream or
// bytes that are not all there.
BOOL ScanText(CReadStream& cIn, STextSpan& text, LONG nLength)
{
    if (nLength < 0 || cIn.Failed()) {
        return FALSE;
    }
    const BYTE* p = cIn.ReadSpan(static_cast<DWORD>(nLength));
    if (p == NULL && nLength != 0) {
        return FALSE;
    }
    text.p = p;
    text.nLength = nLength;
    return cIn.Good();
}

CString MakeText(const STextSpan& text)
{
    return text.nLength == 0 ? CString() : CString(reinterpret_cast<const char*>(text.p), static_cast<int>(text.nLength));
}

BOOL ReadText(CReadStream& cIn, CString& sText, LONG nLength)
{
    STextSpan text;
    if (!ScanText(cIn, text, nLength)) {
        return FALSE;
    }
    sText = MakeText(text);
    return TRUE;
}

// An object specifier located and checked (its instance reference mapped), not yet copied.
struct SObjectTypeSpan {
    STextSpan name;
    const BYTE* pTypes = NULL;
    LONG instanceId = CGameObjectArray::INVALID_INDEX;
    const BYTE* pSpecialCase = NULL;
};

BOOL ScanObjectType(CReadStream& cIn, SObjectTypeSpan& span)
{
    const LONG nLength = cIn.ReadInt16LE();
    if (!ScanText(cIn, span.name, nLength)) {
        return FALSE;
    }
    // The seven type bytes and the instance's reference in one bounded span, then the functions.
    span.pTypes = cIn.ReadSpan(7 + CMessageWire::REFERENCE_SIZE);
    if (span.pTypes == NULL) {
        return FALSE;
    }
    if (!MapReference(ReadInt32LE(span.pTypes + 7), ReadInt32LE(span.pTypes + 11), span.instanceId)) {
        return FALSE;
    }
    span.pSpecialCase = cIn.ReadSpan(CAIObjectType::SPECIAL_CASE_COUNT);
    return span.pSpecialCase != NULL;
}

// The specifier takes the located fields; only its name is copied (once, from the body).
void TakeObjectType(CAIObjectType& cType, const SObjectTypeSpan& span)
{
    cType.m_name = MakeText(span.name);
    cType.m_ea = span.pTypes[0];
    cType.m_general = span.pTypes[1];
    cType.m_race = span.pTypes[2];
    cType.m_class = span.pTypes[3];
    cType.m_specific = span.pTypes[4];
    cType.m_gender = span.pTypes[5];
    cType.m_align = span.pTypes[6];
    cType.m_instanceId = span.instanceId;
    std::memcpy(cType.m_specialCase, span.pSpecialCase, CAIObjectType::SPECIAL_CASE_COUNT);
}

// An action's specifier is the received one whole: no stand-in classes of a test either.
void TakeActionObjectType(CAIObjectType& cType, const SObjectTypeSpan& span)
{
    TakeObjectType(cType, span);
    cType.SetStandInClasses(0, 0, 0, 0);
}

} // namespace

BOOL CMessageWire::GetReference(LONG id, LONG& remotePlayerId, LONG& remoteObjectId)
{
    remotePlayerId = NULL_PLAYER_ID;
    remoteObjectId = NULL_OBJECT_ID;
    COmnGame* pGame = Game();
    if (pGame == NULL || id == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameObject* pObject = NULL;
    BYTE result;
    while ((result = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1))
        == CGameObjectArray::SHARED) {
        std::this_thread::yield();
    }
    if (result != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    remotePlayerId = pObject->m_remotePlayerId;
    remoteObjectId = pObject->m_remoteObjectId;
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    return TRUE;
}

BOOL CMessageWire::FindLocalId(LONG remotePlayerId, LONG remoteObjectId, LONG& localId)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    LONG id = CGameObjectArray::INVALID_INDEX;
    if (!pGame->m_cRemoteObjectArray.Find(remotePlayerId, remoteObjectId, &id)) {
        return FALSE;
    }
    localId = id;
    return TRUE;
}

DWORD CMessageWire::TextSize(const CString& sText, DWORD nLengthBytes)
{
    return nLengthBytes + TextLength(sText, nLengthBytes == 1 ? 0xFF : 0x7FFF);
}

DWORD CMessageWire::ResRefTextSize(const CResRef& cResRef)
{
    return 1 + ResRefLength(cResRef);
}

DWORD CMessageWire::ObjectTypeSize(const CAIObjectType& cType)
{
    return OBJECT_TYPE_FIXED_SIZE + TextLength(cType.m_name, 0x7FFF);
}

DWORD CMessageWire::ActionSize(const CAIAction& cAction)
{
    return ACTION_FIXED_SIZE + TextLength(cAction.m_actor.m_name, 0x7FFF)
        + TextLength(cAction.m_target.m_name, 0x7FFF) + TextLength(cAction.m_target2.m_name, 0x7FFF)
        + TextLength(cAction.m_string1, 0x7FFF) + TextLength(cAction.m_string2, 0x7FFF);
}

void CMessageWire::WriteReference(CWriteStream& cOut, LONG id)
{
    LONG remotePlayerId;
    LONG remoteObjectId;
    GetReference(id, remotePlayerId, remoteObjectId);
    cOut.WriteInt32LE(remotePlayerId);
    cOut.WriteInt32LE(remoteObjectId);
}

BOOL CMessageWire::WriteTarget(CWriteStream& cOut, LONG targetId, BOOL bRequired)
{
    LONG remotePlayerId;
    LONG remoteObjectId;
    if (!GetReference(targetId, remotePlayerId, remoteObjectId) && bRequired) {
        return FALSE;
    }
    cOut.WriteInt32LE(remotePlayerId);
    cOut.WriteInt32LE(remoteObjectId);
    return TRUE;
}

void CMessageWire::WriteText8(CWriteStream& cOut, const CString& sText)
{
    DWORD n = TextLength(sText, 0xFF);
    cOut.WriteUint8(static_cast<BYTE>(n));
    cOut.WriteBytes(static_cast<const char*>(sText), n);
}

void CMessageWire::WriteText16(CWriteStream& cOut, const CString& sText)
{
    DWORD n = TextLength(sText, 0x7FFF);
    cOut.WriteInt16LE(static_cast<SHORT>(n));
    cOut.WriteBytes(static_cast<const char*>(sText), n);
}

void CMessageWire::WriteResRefText(CWriteStream& cOut, const CResRef& cResRef)
{
    DWORD n = ResRefLength(cResRef);
    cOut.WriteUint8(static_cast<BYTE>(n));
    cOut.WriteBytes(cResRef.GetBuffer(), n);
}

void CMessageWire::WriteResRefRaw(CWriteStream& cOut, const CResRef& cResRef)
{
    cOut.WriteBytes(cResRef.GetBuffer(), RESREF_LENGTH);
}

void CMessageWire::WriteObjectType(CWriteStream& cOut, const CAIObjectType& cType)
{
    WriteText16(cOut, cType.m_name);
    cOut.WriteUint8(cType.m_ea);
    cOut.WriteUint8(cType.m_general);
    cOut.WriteUint8(cType.m_race);
    cOut.WriteUint8(cType.m_class);
    cOut.WriteUint8(cType.m_specific);
    cOut.WriteUint8(cType.m_gender);
    cOut.WriteUint8(cType.m_align);
    WriteReference(cOut, cType.m_instanceId);
    cOut.WriteBytes(cType.m_specialCase, CAIObjectType::SPECIAL_CASE_COUNT);
}

void CMessageWire::WriteAction(CWriteStream& cOut, const CAIAction& cAction)
{
    cOut.WriteInt16LE(cAction.m_actionID);
    WriteObjectType(cOut, cAction.m_actor);
    WriteObjectType(cOut, cAction.m_target);
    WriteObjectType(cOut, cAction.m_target2);
    cOut.WriteInt32LE(cAction.m_specificID);
    cOut.WriteInt32LE(cAction.m_specificID2);
    cOut.WriteInt32LE(cAction.m_specificID3);
    WriteText16(cOut, cAction.m_string1);
    WriteText16(cOut, cAction.m_string2);
    cOut.WriteInt32LE(cAction.m_dest.x);
    cOut.WriteInt32LE(cAction.m_dest.y);
}

namespace {

BYTE* PutText16(BYTE* p, const CString& sText)
{
    const DWORD n = TextLength(sText, 0x7FFF);
    WriteUint16LE(p, static_cast<WORD>(n));
    std::memcpy(p + 2, static_cast<const char*>(sText), n);
    return p + 2 + n;
}

BYTE* PutObjectType(BYTE* p, const CAIObjectType& cType)
{
    p = PutText16(p, cType.m_name);
    p[0] = cType.m_ea;
    p[1] = cType.m_general;
    p[2] = cType.m_race;
    p[3] = cType.m_class;
    p[4] = cType.m_specific;
    p[5] = cType.m_gender;
    p[6] = cType.m_align;
    LONG remotePlayerId;
    LONG remoteObjectId;
    CMessageWire::GetReference(cType.m_instanceId, remotePlayerId, remoteObjectId);
    WriteUint32LE(p + 7, static_cast<DWORD>(remotePlayerId));
    WriteUint32LE(p + 11, static_cast<DWORD>(remoteObjectId));
    std::memcpy(p + 15, cType.m_specialCase, CAIObjectType::SPECIAL_CASE_COUNT);
    return p + 15 + CAIObjectType::SPECIAL_CASE_COUNT;
}

// The fixed bytes of a specifier after its name: the seven type bytes, the reference, the functions.
static_assert(CMessageWire::OBJECT_TYPE_FIXED_SIZE == 2 + 7 + CMessageWire::REFERENCE_SIZE + 5);

} // namespace

BYTE* CMessageWire::PutAction(BYTE* p, const CAIAction& cAction)
{
    WriteUint16LE(p, static_cast<WORD>(cAction.m_actionID));
    p = PutObjectType(p + 2, cAction.m_actor);
    p = PutObjectType(p, cAction.m_target);
    p = PutObjectType(p, cAction.m_target2);
    WriteUint32LE(p, static_cast<DWORD>(cAction.m_specificID));
    WriteUint32LE(p + 4, static_cast<DWORD>(cAction.m_specificID2));
    WriteUint32LE(p + 8, static_cast<DWORD>(cAction.m_specificID3));
    p = PutText16(p + 12, cAction.m_string1);
    p = PutText16(p, cAction.m_string2);
    WriteUint32LE(p, static_cast<DWORD>(cAction.m_dest.x));
    WriteUint32LE(p + 4, static_cast<DWORD>(cAction.m_dest.y));
    return p + 8;
}

void CMessageWire::Finish(const CWriteStream& cOut, BYTE** pData, DWORD* dwSize)
{
    if (pData == NULL || dwSize == NULL) {
        return;
    }
    *pData = NULL;
    *dwSize = 0;
    if (cOut.Failed() || cOut.Size() == 0) {
        return;
    }
    BYTE* p = new (std::nothrow) BYTE[cOut.Size()];
    if (p == NULL) {
        return;
    }
    std::memcpy(p, cOut.Data(), cOut.Size());
    *pData = p;
    *dwSize = cOut.Size();
}

BOOL CMessageWire::BeginBody(CReadStream& cIn, const BYTE* pData, DWORD dwSize)
{
    if (pData == NULL || dwSize < CMessage::HEADER_LENGTH) {
        cIn.Reset(NULL, 0);
        cIn.SetError();
        return FALSE;
    }
    cIn.Reset(pData + CMessage::HEADER_LENGTH, dwSize - CMessage::HEADER_LENGTH);
    return TRUE;
}

BOOL CMessageWire::ReadReference(CReadStream& cIn, LONG& localId)
{
    const BYTE* p = cIn.ReadSpan(REFERENCE_SIZE);
    if (p == NULL) {
        return FALSE;
    }
    return MapReference(ReadInt32LE(p), ReadInt32LE(p + 4), localId);
}

BOOL CMessageWire::ReadTarget(CReadStream& cIn, LONG& targetId, BOOL bRequired)
{
    LONG remotePlayerId = cIn.ReadInt32LE();
    LONG remoteObjectId = cIn.ReadInt32LE();
    if (cIn.Failed()) {
        return FALSE;
    }
    LONG id = CGameObjectArray::INVALID_INDEX;
    if (FindLocalId(remotePlayerId, remoteObjectId, id)) {
        targetId = id;
        return TRUE;
    }
    if (bRequired) {
        return FALSE;
    }
    targetId = CGameObjectArray::INVALID_INDEX;
    return TRUE;
}

BOOL CMessageWire::ReadText8(CReadStream& cIn, CString& sText)
{
    LONG n = cIn.ReadUint8();
    return ReadText(cIn, sText, n);
}

BOOL CMessageWire::ReadText16(CReadStream& cIn, CString& sText)
{
    LONG n = cIn.ReadInt16LE();
    return ReadText(cIn, sText, n);
}

BOOL CMessageWire::ReadResRefText(CReadStream& cIn, CResRef& cResRef)
{
    DWORD n = cIn.ReadUint8();
    if (cIn.Failed() || n > RESREF_LENGTH) {
        return FALSE;
    }
    BYTE aName[RESREF_LENGTH + 1] = {};
    if (!cIn.ReadBytes(aName, n)) {
        return FALSE;
    }
    cResRef = reinterpret_cast<const char*>(aName);
    return TRUE;
}

BOOL CMessageWire::ReadResRefRaw(CReadStream& cIn, CResRef& cResRef)
{
    BYTE aName[RESREF_LENGTH] = {};
    if (!cIn.ReadBytes(aName, RESREF_LENGTH)) {
        return FALSE;
    }
    cResRef = static_cast<const BYTE*>(aName);
    return TRUE;
}

BOOL CMessageWire::ReadObjectType(CReadStream& cIn, CAIObjectType& cType)
{
    SObjectTypeSpan span;
    if (!ScanObjectType(cIn, span)) {
        return FALSE;
    }
    TakeObjectType(cType, span);
    return TRUE;
}

BOOL CMessageWire::ReadAction(CReadStream& cIn, CAIAction& cAction)
{
    // The whole layout is located and checked first, so that a refused body leaves the action as
    // it was; then each text is copied once, straight from the body into the action.
    const SHORT nActionID = cIn.ReadInt16LE();
    if (cIn.Failed()) {
        return FALSE;
    }
    SObjectTypeSpan actor;
    SObjectTypeSpan target;
    SObjectTypeSpan target2;
    if (!ScanObjectType(cIn, actor) || !ScanObjectType(cIn, target) || !ScanObjectType(cIn, target2)) {
        return FALSE;
    }
    const BYTE* pNumbers = cIn.ReadSpan(12);
    if (pNumbers == NULL) {
        return FALSE;
    }
    STextSpan string1;
    STextSpan string2;
    LONG nLength = cIn.ReadInt16LE();
    if (!ScanText(cIn, string1, nLength)) {
        return FALSE;
    }
    nLength = cIn.ReadInt16LE();
    if (!ScanText(cIn, string2, nLength)) {
        return FALSE;
    }
    const BYTE* pDest = cIn.ReadSpan(8);
    if (pDest == NULL) {
        return FALSE;
    }
    cAction.m_actionID = nActionID;
    TakeActionObjectType(cAction.m_actor, actor);
    TakeActionObjectType(cAction.m_target, target);
    TakeActionObjectType(cAction.m_target2, target2);
    cAction.m_specificID = ReadInt32LE(pNumbers);
    cAction.m_specificID2 = ReadInt32LE(pNumbers + 4);
    cAction.m_specificID3 = ReadInt32LE(pNumbers + 8);
    cAction.m_string1 = MakeText(string1);
    cAction.m_string2 = MakeText(string2);
    cAction.m_dest.x = ReadInt32LE(pDest);
    cAction.m_dest.y = ReadInt32LE(pDest + 4);
    cAction.m_internalFlags = 0;
    return TRUE;
}

BOOL CMessageWire::EndBody(const CReadStream& cIn)
{
    return cIn.Good() && cIn.Remaining() == 0;
}

void CMessageWire::Drop(const char* szClass, const char* szReason)
{
    if (g_bLoggingOn) {
        g_logLine.Format("%s::Unmarshal: %s\n", szClass, szReason);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}
