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
#include "TsLog.h"
#include "Tessel/CResRef.h"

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

BOOL ReadText(CReadStream& cIn, CString& sText, LONG nLength)
{
    if (nLength < 0 || cIn.Failed()) {
        return FALSE;
    }
    const BYTE* p = cIn.ReadSpan(static_cast<DWORD>(nLength));
    if (p == NULL && nLength != 0) {
        return FALSE;
    }
    sText = nLength == 0 ? CString() : CString(reinterpret_cast<const char*>(p), static_cast<int>(nLength));
    return cIn.Good();
}

// dst becomes src; src's name is moved, not copied (src is left with an empty name).
void TakeObjectType(CAIObjectType& dst, CAIObjectType& src)
{
    CString sName = std::move(src.m_name);
    dst = src;
    dst.m_name = std::move(sName);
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
    LONG remotePlayerId = cIn.ReadInt32LE();
    LONG remoteObjectId = cIn.ReadInt32LE();
    if (cIn.Failed()) {
        return FALSE;
    }
    if (remotePlayerId == NULL_PLAYER_ID && remoteObjectId == NULL_OBJECT_ID) {
        localId = CGameObjectArray::INVALID_INDEX;
        return TRUE;
    }
    return FindLocalId(remotePlayerId, remoteObjectId, localId);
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
    CString sName;
    if (!ReadText16(cIn, sName)) {
        return FALSE;
    }
    BYTE aTypes[7];
    if (!cIn.ReadBytes(aTypes, sizeof(aTypes))) {
        return FALSE;
    }
    LONG instanceId = CGameObjectArray::INVALID_INDEX;
    if (!ReadReference(cIn, instanceId)) {
        return FALSE;
    }
    BYTE aSpecialCase[CAIObjectType::SPECIAL_CASE_COUNT];
    if (!cIn.ReadBytes(aSpecialCase, sizeof(aSpecialCase))) {
        return FALSE;
    }
    cType.m_name = std::move(sName);
    cType.m_ea = aTypes[0];
    cType.m_general = aTypes[1];
    cType.m_race = aTypes[2];
    cType.m_class = aTypes[3];
    cType.m_specific = aTypes[4];
    cType.m_gender = aTypes[5];
    cType.m_align = aTypes[6];
    cType.m_instanceId = instanceId;
    std::memcpy(cType.m_specialCase, aSpecialCase, sizeof(aSpecialCase));
    return TRUE;
}

BOOL CMessageWire::ReadAction(CReadStream& cIn, CAIAction& cAction)
{
    CAIAction cRead;
    cRead.m_actionID = cIn.ReadInt16LE();
    if (cIn.Failed() || !ReadObjectType(cIn, cRead.m_actor) || !ReadObjectType(cIn, cRead.m_target)
        || !ReadObjectType(cIn, cRead.m_target2)) {
        return FALSE;
    }
    cRead.m_specificID = cIn.ReadInt32LE();
    cRead.m_specificID2 = cIn.ReadInt32LE();
    cRead.m_specificID3 = cIn.ReadInt32LE();
    if (cIn.Failed() || !ReadText16(cIn, cRead.m_string1) || !ReadText16(cIn, cRead.m_string2)) {
        return FALSE;
    }
    cRead.m_dest.x = cIn.ReadInt32LE();
    cRead.m_dest.y = cIn.ReadInt32LE();
    if (cIn.Failed()) {
        return FALSE;
    }
    // The read action's texts are handed over rather than copied.
    cAction.m_actionID = cRead.m_actionID;
    TakeObjectType(cAction.m_actor, cRead.m_actor);
    TakeObjectType(cAction.m_target, cRead.m_target);
    TakeObjectType(cAction.m_target2, cRead.m_target2);
    cAction.m_specificID = cRead.m_specificID;
    cAction.m_specificID2 = cRead.m_specificID2;
    cAction.m_specificID3 = cRead.m_specificID3;
    cAction.m_string1 = std::move(cRead.m_string1);
    cAction.m_string2 = std::move(cRead.m_string2);
    cAction.m_dest = cRead.m_dest;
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
