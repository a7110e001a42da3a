// CMessageWire: the encodings inside a game message body, shared by every message class.
//
// Writing: the fields go one after another into a CWriteStream, little-endian, unpadded; Finish
// hands the bytes over as the exact new[] buffer that MarshalMessage answers. Reading: BeginBody
// places a bounded CReadStream on the body (offset CMessage::HEADER_LENGTH of the packet), each
// Read answers FALSE for a read past the end or a value out of range, and EndBody answers FALSE for
// a failed stream or trailing bytes. A body that fails is dropped with one log line (Drop).
//
// Object references: an object travels as 8 bytes, the DirectPlay id of the player whose machine
// controls it, then its id on that machine; (0, -1) is the null reference. Local ids never travel.
// Texts: a length (BYTE or SHORT, as the class says) and the characters, no terminator. Resource
// names: the text form (a BYTE length 0 to 8 and the characters up to the first zero) or the raw
// form (the 8 bytes as stored).
//
// Item layout (13 + n bytes, one item): the name in the text form, the use counts of abilities 0,
// 1 and 2 (2 bytes each), the wear (2) and the item's own flags (4). A receiver builds the item as
// one read from a creature file (random names resolved, stack counts of 0 made 1, a wear in days
// made an expiry time).
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

class CAIAction;
class CAIObjectType;
class CCreatureFileItem;
class CItem;
class CResRef;

class CMessageWire {
public:
    // The null reference.
    static constexpr LONG NULL_PLAYER_ID = 0;
    static constexpr LONG NULL_OBJECT_ID = -1;
    static constexpr DWORD REFERENCE_SIZE = 8;
    // Fixed bytes of an object specifier (22 + name) and of an action (92 + names and strings).
    static constexpr DWORD OBJECT_TYPE_FIXED_SIZE = 22;
    static constexpr DWORD ACTION_FIXED_SIZE = 92;
    // The longest resource name.
    static constexpr DWORD RESREF_LENGTH = 8;
    // Bytes of an item without its name characters.
    static constexpr DWORD ITEM_FIXED_SIZE = 13;

    // ---- object references ----
    // The remote pair of object id under shared THREAD_ASYNCH access; FALSE (pair left null) when the
    // object cannot be accessed.
    static BOOL GetReference(LONG id, LONG& remotePlayerId, LONG& remoteObjectId);
    // The local id of a remote pair in the game's remote object table; FALSE when it maps nothing.
    static BOOL FindLocalId(LONG remotePlayerId, LONG remoteObjectId, LONG& localId);

    // ---- sizes ----
    // A text with a length field of nLengthBytes (1 or 2).
    static DWORD TextSize(const CString& sText, DWORD nLengthBytes);
    // A resource name in the text form: 1 + its length.
    static DWORD ResRefTextSize(const CResRef& cResRef);
    // An object specifier: 22 + its name.
    static DWORD ObjectTypeSize(const CAIObjectType& cType);
    // An action: 92 + its three specifiers' names + its two strings.
    static DWORD ActionSize(const CAIAction& cAction);
    // An item: 13 + its name.
    static DWORD ItemSize(const CItem& cItem);

    // ---- writing ----
    // The reference of object id; the null reference when it cannot be accessed.
    static void WriteReference(CWriteStream& cOut, LONG id);
    // The target reference: FALSE (nothing written) when the target cannot be accessed and
    // bRequired; the null reference for an optional target that cannot be accessed.
    static BOOL WriteTarget(CWriteStream& cOut, LONG targetId, BOOL bRequired);
    static void WriteText8(CWriteStream& cOut, const CString& sText);
    static void WriteText16(CWriteStream& cOut, const CString& sText);
    static void WriteResRefText(CWriteStream& cOut, const CResRef& cResRef);
    static void WriteResRefRaw(CWriteStream& cOut, const CResRef& cResRef);
    // The object-specifier layout (its instance as a reference).
    static void WriteObjectType(CWriteStream& cOut, const CAIObjectType& cType);
    // The action layout (its internal flags do not travel).
    static void WriteAction(CWriteStream& cOut, const CAIAction& cAction);
    // The same layout written at p, which must have room for ActionSize(cAction) bytes; answers
    // the byte after the last one written (p + ActionSize(cAction)).
    static BYTE* PutAction(BYTE* p, const CAIAction& cAction);
    // The item layout (the use counts as the item answers them).
    static void WriteItem(CWriteStream& cOut, CItem& cItem);
    // Hands what cOut holds over as a new[] buffer of exactly its size; *dwSize 0 and *pData NULL
    // when the stream failed or is empty.
    static void Finish(const CWriteStream& cOut, BYTE** pData, DWORD* dwSize);

    // ---- reading ----
    // Places cIn on the body of the packet; FALSE for a packet shorter than its header.
    static BOOL BeginBody(CReadStream& cIn, const BYTE* pData, DWORD dwSize);
    // Reads a reference: the null reference gives INVALID_INDEX, a mapped pair the local id; FALSE
    // for a pair that maps nothing or a short body.
    static BOOL ReadReference(CReadStream& cIn, LONG& localId);
    // Reads the target reference: an unmapped target fails when bRequired, and otherwise gives
    // INVALID_INDEX.
    static BOOL ReadTarget(CReadStream& cIn, LONG& targetId, BOOL bRequired);
    // Texts; a negative length fails.
    static BOOL ReadText8(CReadStream& cIn, CString& sText);
    static BOOL ReadText16(CReadStream& cIn, CString& sText);
    // A resource name in the text form; a length above 8 fails.
    static BOOL ReadResRefText(CReadStream& cIn, CResRef& cResRef);
    static BOOL ReadResRefRaw(CReadStream& cIn, CResRef& cResRef);
    // The object-specifier layout; an instance reference that maps nothing fails.
    static BOOL ReadObjectType(CReadStream& cIn, CAIObjectType& cType);
    // The action layout; the action's internal flags become 0.
    static BOOL ReadAction(CReadStream& cIn, CAIAction& cAction);
    // The item layout into the record an item is built from; FALSE for a short body or a name
    // length above 8 (szReason then says which).
    static BOOL ReadItem(CReadStream& cIn, CCreatureFileItem& cRecord, const char** pszReason);
    // The same, and the item built from it (new; NULL when the read failed).
    static CItem* ReadNewItem(CReadStream& cIn, const char** pszReason);
    // The same, the built item's name (requested), use counts, wear and flags copied into cItem.
    static BOOL ReadItemInto(CReadStream& cIn, CItem& cItem, const char** pszReason);
    // TRUE when cIn has not failed and the body has been read to its end.
    static BOOL EndBody(const CReadStream& cIn);

    // The one log line of a dropped message: "<class>::Unmarshal: <reason>".
    static void Drop(const char* szClass, const char* szReason);
};
