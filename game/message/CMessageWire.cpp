// CMessageWire: the encodings inside a game message body (see the header).
#include "CMessageWire.h"

#include <cstring>
#include <new>
#include <utility>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CItem.h"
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

// The unread bytes of a stream as a pointer range, so that a whole layout is located with plain
// bounded pointer steps and the stream is advanced once, past what was taken.
class CBodyCursor {
public:
    explicit CBodyCursor(const CReadStream& cIn)
        : m_pStart(cIn.Data() + cIn.Tell())
        , m_p(m_pStart)
        , m_pEnd(m_pStart + cIn.Remaining())
    {
    }
    // n bytes at the cursor, or NULL (nothing taken) when fewer are left.
    const BYTE* Take(DWORD n)
    {
        if (static_cast<size_t>(m_pEnd - m_p) < n) {
            return NULL;
        }
        const BYTE* p = m_p;
        m_p += n;
        return p;
    }
    // The stream moves past what was taken (it all fits: it was taken from the stream's bytes).
    void Commit(CReadStream& cIn) const { cIn.ReadSpan(static_cast<DWORD>(m_p - m_pStart)); }

private:
    const BYTE* m_pStart;
    const BYTE* m_p;
    const BYTE* m_pEnd;
};

// How locating a field ended: found, the body ends first (the stream then fails), or a value the
// layout does not allow (a negative length, an instance that maps nothing; the stream stays good).
enum EScan { SCAN_OK, SCAN_SHORT, SCAN_REFUSED };

// Ends a read that located nothing usable: a short body fails the stream.
BOOL Refused(CReadStream& cIn, EScan eScan)
{
    if (eScan == SCAN_SHORT) {
        cIn.SetError();
    }
    return FALSE;
}

// A text of the body located, not yet copied: nLength bytes at p.
struct STextSpan {
    const BYTE* p = NULL;
    LONG nLength = 0;
};

// The text's bytes after a length already read.
EScan ScanTextBytes(CBodyCursor& in, STextSpan& text, LONG nLength)
{
    if (nLength < 0) {
        return SCAN_REFUSED;
    }
    const BYTE* p = in.Take(static_cast<DWORD>(nLength));
    if (p == NULL) {
        return SCAN_SHORT;
    }
    text.p = p;
    text.nLength = nLength;
    return SCAN_OK;
}

// A text with a SHORT length.
EScan ScanText16(CBodyCursor& in, STextSpan& text)
{
    const BYTE* pLength = in.Take(2);
    if (pLength == NULL) {
        return SCAN_SHORT;
    }
    return ScanTextBytes(in, text, ReadInt16LE(pLength));
}

// The located characters become the text, copied once from the body.
void TakeText(CString& sText, const STextSpan& text)
{
    if (text.nLength == 0) {
        sText.Empty();
        return;
    }
    sText = CString(reinterpret_cast<const char*>(text.p), static_cast<int>(text.nLength));
}

BOOL ReadText(CReadStream& cIn, CString& sText, LONG nLength)
{
    if (cIn.Failed()) {
        return FALSE;
    }
    CBodyCursor in(cIn);
    STextSpan text;
    const EScan eScan = ScanTextBytes(in, text, nLength);
    if (eScan != SCAN_OK) {
        return Refused(cIn, eScan);
    }
    in.Commit(cIn);
    TakeText(sText, text);
    return TRUE;
}

// An object specifier located and checked (its instance reference mapped), not yet copied.
struct SObjectTypeSpan {
    STextSpan name;
    const BYTE* pTypes = NULL;
    LONG instanceId = CGameObjectArray::INVALID_INDEX;
};

// The fixed bytes of a specifier after its name: the seven type bytes, the instance reference and
// the five functions.
constexpr DWORD OBJECT_TYPE_TAIL_SIZE = 7 + CMessageWire::REFERENCE_SIZE + CAIObjectType::SPECIAL_CASE_COUNT;

EScan ScanObjectType(CBodyCursor& in, SObjectTypeSpan& span)
{
    const EScan eScan = ScanText16(in, span.name);
    if (eScan != SCAN_OK) {
        return eScan;
    }
    span.pTypes = in.Take(OBJECT_TYPE_TAIL_SIZE);
    if (span.pTypes == NULL) {
        return SCAN_SHORT;
    }
    if (!MapReference(ReadInt32LE(span.pTypes + 7), ReadInt32LE(span.pTypes + 11), span.instanceId)) {
        return SCAN_REFUSED;
    }
    return SCAN_OK;
}

// The specifier takes the located fields; only its name is copied (once, from the body).
void TakeObjectType(CAIObjectType& cType, const SObjectTypeSpan& span)
{
    TakeText(cType.m_name, span.name);
    const BYTE* p = span.pTypes;
    cType.m_ea = p[0];
    cType.m_general = p[1];
    cType.m_race = p[2];
    cType.m_class = p[3];
    cType.m_specific = p[4];
    cType.m_gender = p[5];
    cType.m_align = p[6];
    cType.m_instanceId = span.instanceId;
    std::memcpy(cType.m_specialCase, p + 7 + CMessageWire::REFERENCE_SIZE, CAIObjectType::SPECIAL_CASE_COUNT);
}

// An action's specifier is the received one whole.
void TakeActionObjectType(CAIObjectType& cType, const SObjectTypeSpan& span)
{
    TakeObjectType(cType, span);
}

// A whole action located and checked, not yet copied.
struct SActionSpan {
    const BYTE* pActionId = NULL;
    SObjectTypeSpan aTypes[3];
    const BYTE* pNumbers = NULL;
    STextSpan string1;
    STextSpan string2;
    const BYTE* pDest = NULL;
};

EScan ScanAction(CBodyCursor& in, SActionSpan& span)
{
    span.pActionId = in.Take(2);
    if (span.pActionId == NULL) {
        return SCAN_SHORT;
    }
    for (SObjectTypeSpan& type : span.aTypes) {
        const EScan eScan = ScanObjectType(in, type);
        if (eScan != SCAN_OK) {
            return eScan;
        }
    }
    span.pNumbers = in.Take(12);
    if (span.pNumbers == NULL) {
        return SCAN_SHORT;
    }
    EScan eScan = ScanText16(in, span.string1);
    if (eScan == SCAN_OK) {
        eScan = ScanText16(in, span.string2);
    }
    if (eScan != SCAN_OK) {
        return eScan;
    }
    span.pDest = in.Take(8);
    return span.pDest != NULL ? SCAN_OK : SCAN_SHORT;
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
    // Asked again while another thread holds the object, a bounded number of times: a hold that
    // never ends writes the null reference rather than stopping the game loop.
    const BYTE result = objects.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject);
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

DWORD CMessageWire::ItemSize(const CItem& cItem)
{
    return ITEM_FIXED_SIZE + ResRefLength(cItem.GetResRef());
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

void CMessageWire::WriteItem(CWriteStream& cOut, CItem& cItem)
{
    WriteResRefText(cOut, cItem.GetResRef());
    for (int n = 0; n < 3; n++) {
        cOut.WriteUint16LE(cItem.GetUsageCount(n));
    }
    cOut.WriteUint16LE(cItem.GetWear());
    cOut.WriteUint32LE(cItem.GetFlags());
}

BOOL CMessageWire::ReadItem(CReadStream& cIn, CCreatureFileItem& cRecord, const char** pszReason)
{
    static const char SHORT_BODY[] = "read past the end";
    *pszReason = SHORT_BODY;
    const DWORD n = cIn.ReadUint8();
    if (cIn.Failed()) {
        return FALSE;
    }
    if (n > RESREF_LENGTH) {
        *pszReason = "item name longer than 8";
        return FALSE;
    }
    // The characters into a zero-filled buffer with room for a terminator.
    BYTE aName[RESREF_LENGTH + 1] = {};
    if (!cIn.ReadBytes(aName, n)) {
        return FALSE;
    }
    cRecord.m_itemId = reinterpret_cast<const char*>(aName);
    for (int i = 0; i < 3; i++) {
        cRecord.m_usageCount[i] = cIn.ReadUint16LE();
    }
    cRecord.m_wear = cIn.ReadUint16LE();
    cRecord.m_dynamicFlags = cIn.ReadUint32LE();
    return !cIn.Failed();
}

CItem* CMessageWire::ReadNewItem(CReadStream& cIn, const char** pszReason)
{
    CCreatureFileItem record;
    if (!ReadItem(cIn, record, pszReason)) {
        return NULL;
    }
    return new CItem(record);
}

BOOL CMessageWire::ReadItemInto(CReadStream& cIn, CItem& cItem, const char** pszReason)
{
    CItem* pBuilt = ReadNewItem(cIn, pszReason);
    if (pBuilt == NULL) {
        return FALSE;
    }
    cItem.Set(*pBuilt);
    delete pBuilt;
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
    if (cIn.Failed()) {
        return FALSE;
    }
    CBodyCursor in(cIn);
    SObjectTypeSpan span;
    const EScan eScan = ScanObjectType(in, span);
    if (eScan != SCAN_OK) {
        return Refused(cIn, eScan);
    }
    in.Commit(cIn);
    TakeObjectType(cType, span);
    return TRUE;
}

BOOL CMessageWire::ReadAction(CReadStream& cIn, CAIAction& cAction)
{
    // The whole layout is located and checked first, so that a refused body leaves the action as
    // it was; then each text is copied once, straight from the body into the action.
    if (cIn.Failed()) {
        return FALSE;
    }
    CBodyCursor in(cIn);
    SActionSpan span;
    const EScan eScan = ScanAction(in, span);
    if (eScan != SCAN_OK) {
        return Refused(cIn, eScan);
    }
    in.Commit(cIn);
    cAction.m_actionID = ReadInt16LE(span.pActionId);
    TakeActionObjectType(cAction.m_actor, span.aTypes[0]);
    TakeActionObjectType(cAction.m_target, span.aTypes[1]);
    TakeActionObjectType(cAction.m_target2, span.aTypes[2]);
    cAction.m_specificID = ReadInt32LE(span.pNumbers);
    cAction.m_specificID2 = ReadInt32LE(span.pNumbers + 4);
    cAction.m_specificID3 = ReadInt32LE(span.pNumbers + 8);
    TakeText(cAction.m_string1, span.string1);
    TakeText(cAction.m_string2, span.string2);
    cAction.m_dest.x = ReadInt32LE(span.pDest);
    cAction.m_dest.y = ReadInt32LE(span.pDest + 4);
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
