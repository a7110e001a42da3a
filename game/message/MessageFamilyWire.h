// What the action, movement and effect messages share beyond the message base: object access on
// the game-loop thread, the object references of their bodies, the action and object-specifier
// layouts, and the single log line with which a body from a peer is refused.
//
// Bodies are written with CWriteStream and read with CReadStream (bounds-checked). A reader that
// meets a refusal logs one line naming the class and the reason and answers FALSE; the message is
// then dropped by the dispatch without running.
#pragma once

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameObject.h"
#include "CGameSprite.h"
#include "PlTypes.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

class CGameArea;
class CResRef;
class CMessage;
class CGameObject;
class COmnGame;

namespace MessageFamilyWire {

// Bytes of an object reference: controlling player id, then the object's id on that machine.
constexpr DWORD REFERENCE_SIZE = 8;
// Bytes of an object specifier without its name, and of an action without its names and strings.
constexpr DWORD SPECIFIER_FIXED_SIZE = 22;
constexpr DWORD ACTION_FIXED_SIZE = 92;
// The null reference: no object.
constexpr LONG NULL_PLAYER = 0;
constexpr LONG NULL_OBJECT = -1;

// The game object, or NULL before a game exists.
COmnGame* Game();

// Exclusive (deny) or shared access to an object on the game-loop thread, retried while another
// logical thread holds it. TRUE with the object on success; FALSE when the object is gone.
BOOL GetDeny(LONG id, CGameObject** ppObject);
void ReleaseDeny(LONG id);
BOOL GetShare(LONG id, CGameObject** ppObject);
void ReleaseShare(LONG id);

// The object's controlling player id and remote id, read under shared access. FALSE when the
// object is gone (both then hold the null reference).
BOOL GetRemoteIds(LONG id, LONG& nPlayer, LONG& nObject);
// Writes the object's reference, the null reference when it is gone.
void WriteReference(CWriteStream& out, LONG id);
// The local id of a remote object through the game's remote object table. FALSE when unknown.
BOOL FindLocal(LONG nPlayer, LONG nObject, LONG& nLocal);

// TRUE when this machine runs the object's changes: no session open, or the object's controlling
// player is this machine's player.
BOOL IsControlledHere(const CGameObject* pObject);
// A multiplayer session is open (through the handler's network).
BOOL IsSessionOpen();

// The player id of the machine whose packet is being run (0 while a message of this machine's own
// queue runs). Set by the handler around the run of a received message; game-loop thread.
DWORD DispatchSender();
void SetDispatchSender(DWORD dwPlayerId);

// One log line "<class>::Unmarshal: <reason>" (the body is dropped). Always answers FALSE.
BOOL Refuse(const char* szClass, const char* szReason);
// Reads the target reference and maps it. A reference this machine does not know is dropped
// silently (FALSE, no log line): the object may have gone meanwhile; a short body is refused.
BOOL ReadTarget(CReadStream& in, const char* szClass, LONG& nTarget);
// Reads the target reference of a class whose target is optional: a reference this machine does
// not know gives INVALID_INDEX; only a short body is refused.
BOOL ReadOptionalTarget(CReadStream& in, const char* szClass, LONG& nTarget);
// Reads a resource name in the text form; a name longer than 8 characters or a short body refuses
// the message.
BOOL ReadName(CReadStream& in, const char* szClass, CResRef& name);
// Writes the target reference; FALSE (nothing to send) when the target is gone.
BOOL WriteTarget(CWriteStream& out, LONG target);
// Runs fn on the target held exclusively when it is a creature; FALSE when the target is gone.
template <class F> BOOL RunOnCreature(LONG id, F fn)
{
    CGameObject* pObject = NULL;
    if (!GetDeny(id, &pObject)) {
        return FALSE;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        fn(static_cast<CGameSprite*>(pObject));
    }
    ReleaseDeny(id);
    return TRUE;
}
// Runs fn on the target held exclusively when it is a scripted object; FALSE when the target is
// gone.
template <class F> BOOL RunOnScripted(LONG id, F fn)
{
    CGameObject* pObject = NULL;
    if (!GetDeny(id, &pObject)) {
        return FALSE;
    }
    if ((pObject->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        fn(static_cast<CGameAIBase*>(pObject));
    }
    ReleaseDeny(id);
    return TRUE;
}
// The body of a class that carries the target reference alone (nothing to send when the target
// is gone), and its reading.
void MarshalTargetOnly(LONG target, BYTE** pData, DWORD* dwSize);
BOOL UnmarshalTargetOnly(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target);
// The end of a body: a read past the end or bytes left over refuse the message.
BOOL Finish(const CReadStream& in, const char* szClass);
// Hands the written body to the caller of MarshalMessage (new[]; size 0 and NULL when the writer
// failed).
void Emit(const CWriteStream& out, BYTE** pData, DWORD* dwSize);
// Runs fn on the target held exclusively, whatever its kind; FALSE when the target is gone.
template <class F> BOOL RunOnObject(LONG id, F fn)
{
    CGameObject* pObject = NULL;
    if (!GetDeny(id, &pObject)) {
        return FALSE;
    }
    fn(pObject);
    ReleaseDeny(id);
    return TRUE;
}
// Runs fn on the target held exclusively when it is of the object type nType (T its class); FALSE
// when the target is gone.
template <class T, class F> BOOL RunOnType(LONG id, BYTE nType, F fn)
{
    return RunOnObject(id, [&](CGameObject* pObject) {
        if (pObject->GetObjectType() == nType) {
            fn(static_cast<T*>(pObject));
        }
    });
}
// The body of a class whose fields follow the target reference: fields(out) writes them. Nothing
// is sent when the target is gone.
template <class F> void MarshalFields(LONG target, BYTE** pData, DWORD* dwSize, F fields)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, target)) {
        fields(out);
        Emit(out, pData, dwSize);
    }
}
// Reads the target reference (an unknown one drops the message silently), then the fields
// (fields(in) answers FALSE, having logged its refusal, for values it refuses); the body must end
// there.
template <class F>
BOOL UnmarshalFields(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target, F fields)
{
    CReadStream in(pData, dwSize);
    return ReadTarget(in, szClass, target) && fields(in) && Finish(in, szClass);
}
// The reader and the writer of one number of a fixed body (1, 2 or 4 bytes by its type), for
// MarshalFields and UnmarshalFields; Finish refuses a short body.
template <class T> auto ReadField(T& value)
{
    return [&value](CReadStream& in) {
        if (sizeof(T) == 1) {
            value = static_cast<T>(in.ReadUint8());
        } else if (sizeof(T) == 2) {
            value = static_cast<T>(in.ReadUint16LE());
        } else {
            value = static_cast<T>(in.ReadUint32LE());
        }
        return TRUE;
    };
}
template <class T> auto WriteField(T value)
{
    return [value](CWriteStream& out) {
        if (sizeof(T) == 1) {
            out.WriteUint8(static_cast<BYTE>(value));
        } else if (sizeof(T) == 2) {
            out.WriteUint16LE(static_cast<WORD>(value));
        } else {
            out.WriteUint32LE(static_cast<DWORD>(value));
        }
    };
}
// The body of a class that carries one number of 1, 2 or 4 bytes (by the size of T) after the
// target reference (nothing to send when the target is gone), and its reading.
template <class T> void MarshalNumber(LONG target, T value, BYTE** pData, DWORD* dwSize)
{
    MarshalFields(target, pData, dwSize, WriteField(value));
}
template <class T>
BOOL UnmarshalNumber(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target, T& value)
{
    return UnmarshalFields(szClass, pData, dwSize, target, ReadField(value));
}

// Writes the action in the action layout; instance ids travel as references.
void WriteAction(CWriteStream& out, const CAIAction& action);
// Reads an object specifier in the object-specifier layout. FALSE, with one log line, for a short
// body, a negative length or an instance reference that is neither null nor known here.
BOOL ReadSpecifier(CReadStream& in, const char* szClass, CAIObjectType& type);
// Reads an action in the action layout into a fresh action (internal flags 0). FALSE, with one log
// line, for a short body, a negative length or an instance reference that is neither the null
// reference nor known here ("Bogus Instance object").
BOOL ReadAction(CReadStream& in, const char* szClass, CAIAction& action);

// The character-slot-0 redirect of a familiar's move: when id is on the game's familiars list and
// the creature of character slot 0 (another one) stands in an area whose name differs (any case)
// from sArea, sArea and pt become that area's name and that creature's position.
void FollowLeaderIfFamiliar(LONG id, CString& sArea, CPoint& pt);

// The empty received form of an action, movement, effect, script-state, projectile, item, screen,
// container, store, dialog flow, variable, area, world-state or global-list message by subtype;
// NULL for a subtype of another family.
CMessage* CreateMessage(BYTE nSubtype);

// The cell of a path node, and whether a node lies in the 320 x 320 search grid.
constexpr LONG GRID_X = 320;
constexpr LONG GRID_Y = 320;
constexpr DWORD MAX_NODE = GRID_X * GRID_Y;
// A point's cell in the area: (x / 16, y / 12), with floor division for negative points.
BOOL PointInArea(const CGameArea* pArea, LONG x, LONG y);
// Brings a point into the pixels of the area's search map (the map's first pixel for an area
// without one).
CPoint ClampToArea(const CGameArea* pArea, const CPoint& pt);
// The search-map cell of a path node, and the cell of a point (x / 16, y / 12).
CPoint NodeCell(DWORD nNode);
CPoint PointCell(const CPoint& pt);

} // namespace MessageFamilyWire
