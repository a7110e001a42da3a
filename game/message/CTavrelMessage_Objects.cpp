// CTavrelMessage: objects between the machines of a session - the announcement of an object made
// at run time ('O','A'), the moves of control ('O','s', 'O','c', 'O','C'), the deletions
// ('O','d', 'O','D') and the host's order to empty the object table ('O','P'). See the header.
//
// Every body comes from a peer: it is read through the bounded reader; a body of the wrong
// length, a length that runs past the body, a position outside the area's search map or a sender
// that may not send the kind is dropped with one log line and changes nothing. The host's kinds
// are taken only from the host's slot; an announcement only for objects the sender controls.
//
// Bodies (after the 3 header bytes; sizes count the header):
//   'O','A'  16+n  DWORD remote player id, DWORD remote object id, BYTE kind (0x11 container,
//                  0x31 creature), DWORD n, n bytes of the object's data
//   'O','s'  11    DWORD controlling player id, DWORD remote object id
//   'O','c'  19    DWORD old controller, DWORD remote object id, DWORD new controller, DWORD the
//                  object's id on the sender's machine
//   'O','C'        the remote object table's control changes
//   'O','d'  11    DWORD controlling player id, DWORD remote object id
//   'O','D'  5+8n  WORD n, n times (DWORD controlling player id, DWORD remote object id)
//   'O','P'  3     no body
//
// A creature's data: BYTE c (the CRE name's length, 255 for a copy), c name characters or, for a
// copy, DWORD remote object id and DWORD remote player id of the copied creature; BYTE k, k area
// name characters; LONG x, LONG y; BYTE allegiance.
#include "CTavrelMessage.h"

#include "TsLog.h"

#include <cstring>
#include <vector>

#include "CAnimationBase.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CKeyTable.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "MessageFamilyWire.h"
#include "TavrelResTypes.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"
#include "win32/Time.h"

namespace {

using MessageFamilyWire::Game;

// Object kinds of 'O','A'.
constexpr BYTE KIND_CONTAINER = 0x11;
constexpr BYTE KIND_CREATURE = 0x31;
// The c of a copy of another creature.
constexpr BYTE CREATURE_COPY = 255;
// The creature resource type.
constexpr WORD RES_CRE = 1009;
// The creature built when the announced name is not in the key table.
const char* const FALLBACK_CREATURE = "DIALOGMO";
// The script name of a copy.
const char* const COPY_SCRIPT_NAME = "COPY";
// Allegiances up to this join the allies (3 the familiars).
constexpr BYTE EA_LAST_ALLY = 15;
// This value lies within the ally range, so it is tested inside that branch, before the general
// case.
constexpr BYTE EA_FAMILIAR = 3;
// Sizes of the fixed bodies.
constexpr DWORD OBJECT_REFERENCE_SIZE = 3 + 8;
// The handler asks for exactly this size: 3 header bytes and four DWORDs make 19.
constexpr DWORD CONTROL_TAKEN_SIZE = 3 + 16;

CGameRemoteObjectArray* RemoteObjects()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? &pGame->m_cRemoteObjectArray : nullptr;
}

// The object's remote ids, or FALSE when it is gone.
BOOL ReadRemote(LONG id, LONG& nPlayer, LONG& nObject)
{
    return MessageFamilyWire::GetRemoteIds(id, nPlayer, nObject);
}

// Deletes this machine's copy of an object under the caller's exclusive access: an object in an
// area leaves it (which disposes of it), another is taken out of the table and destroyed.
void DeleteCopy(COmnGame& game, CGameObject* pObject, LONG id)
{
    // After RemoveFromArea the pointer must not be used again, so this branch returns at once and
    // leaves the table alone.
    if (pObject->GetArea() != nullptr) {
        pObject->RemoveFromArea();
        return;
    }
    CGameObject* pTaken = nullptr;
    // The object is destroyed only when the table has really given it up; on another result it
    // stays as it is.
    if (game.m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pTaken, INFINITE)
        == CGameObjectArray::SUCCESS) {
        delete pTaken;
    }
}

// A new creature from its CRE resource (the fallback name when the key table lacks it), or
// nullptr.
CGameSprite* BuildNamedCreature(const CResRef& name)
{
    CResRef cre = name;
    // The fallback is also taken when there is no application object, because the && and || order
    // skips the key table then.
    if (g_pTessel == nullptr || g_pTessel->cDimm.GetKeyTable()->FindKey(cre, RES_CRE, TRUE) == nullptr) {
        cre = CResRef(FALLBACK_CREATURE);
    }
    CGameSprite* pSprite = nullptr;
    {
        // The inner block ends the resource helper's life before the validity check. The
        // constructor reads the raw bytes, so they are released only after the creature is built.
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(cre, TRUE, TRUE);
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData == nullptr) {
            return nullptr;
        }
        pSprite = new CGameSprite(pData, static_cast<LONG>(res.GetDataSize()));
        res.ReleaseData();
    }
    if (!pSprite->IsValid()) {
        COmnGame* pGame = Game();
        // An invalid creature may already have an entry in the object table. The entry is removed
        // first, otherwise the table would keep a pointer to the object deleted below.
        if (pSprite->m_id != CGameObjectArray::INVALID_INDEX && pGame != nullptr) {
            pGame->m_cObjectArray.Delete(pSprite->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        }
        delete pSprite;
        return nullptr;
    }
    // The name actually loaded is recorded: a creature announced under an unknown name carries
    // "DIALOGMO" here.
    pSprite->SetResRef(cre);
    return pSprite;
}

} // namespace

// ---- 'O','A': objects made at run time ---------------------------------------------------------

BOOL CTavrelMessage::SendObjectAdd(LONG id, BYTE nObjectType, const BYTE* pData, DWORD nSize)
{
    CNetworkPort& net = Network();
    // While OnObjectAdd builds a peer's object, the flag is set and this call does nothing.
    // Without it, the building of a copy could announce that copy again as a new object.
    if (!net.GetSessionOpen() || m_bCreatingRemoteObject) {
        return FALSE;
    }
    LONG nPlayer = 0;
    LONG nObject = 0;
    // The announcement carries the remote ids and not the local id, since the same object has
    // another local id on each machine.
    if (!ReadRemote(id, nPlayer, nObject)) {
        LogLine("FALSE: SendObjectAdd: object %ld is gone", static_cast<long>(id));
        return FALSE;
    }
    CWriteStream out;
    out.WriteUint32LE(static_cast<DWORD>(nPlayer));
    out.WriteUint32LE(static_cast<DWORD>(nObject));
    out.WriteUint8(nObjectType);
    // The length is written as 0 when there are no bytes, whatever nSize says, so that length and
    // content agree. With n bytes the whole message is 3 + 4 + 4 + 1 + 4 + n = 16 + n.
    out.WriteUint32LE(pData != nullptr ? nSize : 0);
    if (pData != nullptr && nSize != 0) {
        out.WriteBytes(pData, nSize);
    }
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_OBJECT,
            MSG_SUBTYPE_OBJECT_ADD, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the announcement of object %ld was not sent", static_cast<long>(id));
    }
    // TRUE means that the announcement was built and handed to the port; a send that fails is only
    // logged.
    return TRUE;
}

// Works in two stages: the data are read to the end and checked, then the creature is built, given
// its allegiance and placed. A refusal in the first stage therefore has nothing to undo. The
// caller, OnObjectAdd, enters the result in the remote object table and holds
// m_bCreatingRemoteObject during the call.
CGameObject* CTavrelMessage::CreateAnnouncedCreature(INT nPlayerSlot, const BYTE* pData, DWORD nSize)
{
    COmnGame* pGame = Game();
    CReadStream in(pData, nSize);
    const BYTE c = in.ReadUint8();
    LONG copyObject = 0;
    LONG copyPlayer = 0;
    CString sCre;
    if (c == CREATURE_COPY) {
        copyObject = in.ReadInt32LE();
        copyPlayer = in.ReadInt32LE();
    } else {
        // The length byte is compared with the limit before any name byte is read. A length that
        // is too long, and is not the copy mark 255, puts the stream in error, and the common
        // check below rejects the data.
        const BYTE* pName = c <= MAX_RESREF_LENGTH ? in.ReadSpan(c) : nullptr;
        if (pName != nullptr) {
            sCre = CString(reinterpret_cast<const char*>(pName), c);
        } else {
            in.SetError();
        }
    }
    const BYTE k = in.ReadUint8();
    // A length of 0 or one above the limit leaves pArea null, which the check below treats like a
    // short body.
    const BYTE* pArea = k != 0 && k <= MAX_RESREF_LENGTH ? in.ReadSpan(k) : nullptr;
    const LONG x = in.ReadInt32LE();
    const LONG y = in.ReadInt32LE();
    const BYTE nAllegiance = in.ReadUint8();
    // One check covers all the reads above, so none of the values is used before it. With a
    // 4-letter creature name and a 6-letter area name the data must be exactly 1 + 4 + 1 + 6 + 4 +
    // 4 + 1 = 21 bytes; one byte more or less is refused.
    if (!in.Good() || pArea == nullptr || in.Remaining() != 0 || pGame == nullptr) {
        LogLine("OnObjectAdd: a creature's data of %lu bytes from slot %d do not add up", static_cast<unsigned long>(nSize),
            nPlayerSlot);
        return nullptr;
    }
    // The name has no terminator in the message, so the string is made with its length k.
    CGameArea* pGameArea = pGame->GetArea(CString(reinterpret_cast<const char*>(pArea), k));
    if (pGameArea == nullptr) {
        LogLine("FALSE: Created a sprite in an area that doesn't exist.");
        return nullptr;
    }
    const CSearchBitmap& search = pGameArea->m_search;
    const CPoint cell(x / CSearchBitmap::GRID_SQUARE_SIZEX, y / CSearchBitmap::GRID_SQUARE_SIZEY);
    // The sign is tested on the raw position, because integer division rounds towards zero: a
    // slightly negative x would give cell 0 and look as if it were inside the map.
    if (x < 0 || y < 0 || !search.IsInside(cell.x, cell.y)) {
        LogLine("OnObjectAdd: a creature at %ld.%ld from slot %d is outside the area's search map",
            static_cast<long>(x), static_cast<long>(y), nPlayerSlot);
        return nullptr;
    }

    CGameSprite* pSprite = nullptr;
    if (c == CREATURE_COPY) {
        LONG idCopied = 0;
        CGameObject* pCopied = nullptr;
        // The copied creature is named by its remote ids, so it is first translated to this
        // machine's id and then held by shared access. If either step fails there is no access to
        // release.
        if (!pGame->m_cRemoteObjectArray.Find(copyPlayer, copyObject, &idCopied)
            || !MessageFamilyWire::GetShare(idCopied, &pCopied)) {
            return nullptr;
        }
        // An object of another kind leaves pSprite null. The access is still released below, and
        // the null result ends the work after that.
        if (pCopied->GetObjectType() == CGameObject::TYPE_SPRITE) {
            pSprite = static_cast<CGameSprite*>(pCopied)->Copy(TRUE, TRUE);
            if (pSprite != nullptr) {
                pSprite->m_typeAI.SetName(CString(COPY_SCRIPT_NAME));
            }
        }
        // Reached on each path that obtained the access, also when the copy failed. It is given
        // back before the new creature is placed.
        MessageFamilyWire::ReleaseShare(idCopied);
    } else {
        pSprite = BuildNamedCreature(CResRef(sCre));
        if (pSprite == nullptr) {
            LogLine("pSprite != NULL: the creature %s could not be built", static_cast<const char*>(sCre));
        }
    }
    if (pSprite == nullptr) {
        return nullptr;
    }
    // The nearest open cell of the creature's terrain and size.
    const BYTE nCreatureSize = pSprite->GetAnimation() != nullptr ? pSprite->GetAnimation()->GetSize() : 1;
    // The announced position is only a wish: the cell may be blocked on this machine, so the
    // search starts there and finds a free one.
    const CPoint open = search.GetNearestOpenSquare(cell, pSprite->GetTerrainTable(), nCreatureSize, -1);
    // The cell is turned back into a position by multiplying, so the offset within the cell is
    // lost. If a square were 10 wide, x = 57 would lie in cell 5 and the creature would stand at x
    // = 50.
    const CPoint pos(open.x * CSearchBitmap::GRID_SQUARE_SIZEX, open.y * CSearchBitmap::GRID_SQUARE_SIZEY);
    CAIObjectType type = pSprite->m_typeAI;
    // Only the allegiance changes in the copied type; the other fields are set back as they were.
    // The original and persistent types receive the same value below, so the three agree.
    type.m_ea = nAllegiance;
    pSprite->SetAllAITypes(type, TRUE, TRUE);
    pSprite->m_typeAIOriginal.m_ea = nAllegiance;
    pSprite->m_typeAIPersistent.m_ea = nAllegiance;
    // Allegiance 3 joins the familiars and becomes global, another value up to 15 joins the
    // allies, and 16 or more joins neither list.
    if (nAllegiance <= EA_LAST_ALLY) {
        if (nAllegiance == EA_FAMILIAR) {
            pGame->AddCharacterToFamiliars(pSprite->m_id);
            pSprite->MakeGlobal();
        } else {
            pGame->AddCharacterToAllies(pSprite->m_id);
        }
    }
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    // A dead creature goes to the back list only if its animation can lie down. Otherwise the
    // animation's own list is used, and the front list when there is no animation.
    const BOOL bDead = (pSprite->m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0;
    const BYTE listType = bDead && pAnimation != nullptr && pAnimation->CanLieDown()
        ? CGameObject::LIST_BACK
        : (pAnimation != nullptr ? pAnimation->GetListType() : CGameObject::LIST_FRONT);
    pSprite->AddToArea(pGameArea, pos, 0, listType);
    // The area's table of script names finds the creature by its name.
    CVariable record;
    const CString sName = pSprite->GetScriptName();
    // The length is capped at the size of the field, so a longer script name is cut and cannot
    // write past the record.
    memcpy(record.m_name, static_cast<const char*>(sName),
        strnlen(static_cast<const char*>(sName), sizeof(record.m_name)));
    // The table gives back the object's local id for a name, not a pointer.
    record.m_nValue = pSprite->m_id;
    pGameArea->m_namedObjects.AddKey(record);
    return pSprite;
}

// Checks the session, the length, duplicates and the sender in that order, and only then builds
// the object. The result is TRUE only when an object was made and entered in the remote object
// table.
BOOL CTavrelMessage::OnObjectAdd(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    // A machine ignores announcements that come from its own slot, since it already has the
    // object.
    if (!net.GetSessionOpen() || nPlayerSlot == net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE)) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH || pGame == nullptr) {
        LogLine("pMessage != NULL && dwSize != 0: an object announcement from slot %d dropped", nPlayerSlot);
        return FALSE;
    }
    // The subtraction cannot wrap below zero, because shorter messages were refused above.
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    const BYTE nKind = in.ReadUint8();
    const DWORD n = in.ReadUint32LE();
    // The length n is the sender's claim. The read fails if it runs past the body, and the check
    // below refuses bytes left over, so n must equal dwSize - 16: a message of 37 bytes must say
    // 21.
    const BYTE* pData = in.ReadSpan(n);
    if (!in.Good() || pData == nullptr || in.Remaining() != 0) {
        LogLine("dwSize == cnt: an object announcement of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    LONG idLocal = 0;
    // An object that is already known is not built a second time; a repeated announcement ends
    // here without a log line.
    if (pGame->m_cRemoteObjectArray.Find(nPlayer, nObject, &idLocal)) {
        return FALSE;
    }
    // A player announces only objects it controls.
    if (nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS || net.GetPlayerID(nPlayerSlot) == 0
        || static_cast<DWORD>(nPlayer) != net.GetPlayerID(nPlayerSlot)) {
        // A slot whose player id is 0 is refused by a test of its own; otherwise an announcement
        // that names player 0 would match such a slot.
        LogLine("OnObjectAdd: an object of player %ld announced by slot %d dropped", static_cast<long>(nPlayer),
            nPlayerSlot);
        return FALSE;
    }
    // From here to the reset below there must be no return: with the flag left set, SendObjectAdd
    // would announce nothing more.
    m_bCreatingRemoteObject = TRUE;
    CGameObject* pObject = nullptr;
    if (nKind == KIND_CONTAINER) {
        pObject = CGameContainer::CreateFromAnnouncement(pData, n);
        if (pObject == nullptr) {
            LogLine("FALSE: Created an object in an area that doesn't exist.");
        }
    } else if (nKind == KIND_CREATURE) {
        pObject = CreateAnnouncedCreature(nPlayerSlot, pData, n);
    } else {
        LogLine("FALSE: OnObjectAdd: Tried to create an unknown object on the fly.");
    }
    if (pObject != nullptr) {
        // The table now leads from the sender's pair of ids to the local object, which is how
        // later control and deletion messages find it.
        pGame->m_cRemoteObjectArray.AddLocal(nPlayer, nObject, pObject->m_id);
        // The object takes over the ids from the message, so that messages this machine sends
        // about it name the same object to the others.
        pObject->m_remoteObjectId = nObject;
        pObject->m_remotePlayerId = nPlayer;
    }
    m_bCreatingRemoteObject = FALSE;
    return pObject != nullptr;
}

// ---- control ------------------------------------------------------------------------------------

BOOL CTavrelMessage::SendObjectMessageToHost(BYTE nSubtype, const CWriteStream& out)
{
    const CString sHost = HostName();
    // Without a host name there is nobody to ask, and the caller learns it by FALSE.
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    // SEND_ALL_PLAYERS is left out, so the request is addressed to the host by name.
    if (!Network().SendSpecificMessage(
            sHost, SEND_GAME_MESSAGE, MSG_TYPE_OBJECT, nSubtype, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the request %c%c to the host was not sent", MSG_TYPE_OBJECT, nSubtype);
    }
    // As with the announcements, TRUE does not promise that the send succeeded.
    return TRUE;
}

// The host only offers control here; its table does not change yet. The client answers the offer
// through TakeObjectControl with 'O','c', OnObjectControlTaken enters the change, and
// SendObjectUpdates tells all players. For the host itself no message is needed.
BOOL CTavrelMessage::GiveObjectControl(DWORD idPlayer, LONG idObject)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    LONG nPlayer = 0;
    LONG nObject = 0;
    if (!ReadRemote(idObject, nPlayer, nObject)) {
        return FALSE;
    }
    if (idPlayer == net.GetLocalPlayerID()) {
        return TakeObjectControl(idObject);
    }
    // The player already controls the object, so there is nothing to offer.
    if (static_cast<DWORD>(nPlayer) == idPlayer) {
        return FALSE;
    }
    const INT nSlot = net.FindPlayerLocationByID(idPlayer, FALSE);
    if (nSlot < 0) {
        return FALSE;
    }
    CString sName;
    net.GetPlayerName(nSlot, sName);
    CWriteStream out;
    // The pair names the present controller, not the one to come, because the receiver looks the
    // object up under it.
    out.WriteUint32LE(static_cast<DWORD>(nPlayer));
    out.WriteUint32LE(static_cast<DWORD>(nObject));
    if (!net.SendSpecificMessage(sName, SEND_GAME_MESSAGE, MSG_TYPE_OBJECT, MSG_SUBTYPE_OBJECT_CONTROL_OFFERED,
            out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the control of object %ld was not offered", static_cast<long>(idObject));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnObjectControlOffered(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    if (!Network().GetSessionOpen() || pRemote == nullptr) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != OBJECT_REFERENCE_SIZE) {
        LogLine("dwSize == cnt: a control offer of %lu bytes from slot %d dropped", static_cast<unsigned long>(dwSize),
            nPlayerSlot);
        return FALSE;
    }
    // The host makes the offers and accepts none, so a message that reaches it is refused whatever
    // the slot.
    if (Network().GetSessionHosting() || !IsFromHost(nPlayerSlot)) {
        LogLine("OnObjectControlOffered: an offer from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    LONG idLocal = 0;
    // An object this machine does not know is passed over without a log line.
    if (!pRemote->Find(nPlayer, nObject, &idLocal)) {
        return FALSE;
    }
    // The result is not used: TRUE says that the offer was valid, also when the player already had
    // control.
    TakeObjectControl(idLocal);
    return TRUE;
}

// Makes the local player the controller. The host changes the table at once; a client can only
// ask, and its own table stays as it is here. The client's view changes through
// OnObjectControlChanges.
BOOL CTavrelMessage::TakeObjectControl(LONG idObject)
{
    CNetworkPort& net = Network();
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    if (!net.GetSessionOpen() || pRemote == nullptr) {
        return FALSE;
    }
    LONG nPlayer = 0;
    LONG nObject = 0;
    if (!ReadRemote(idObject, nPlayer, nObject)) {
        LogLine("FALSE: TakeObjectControl: object %ld is gone", static_cast<long>(idObject));
        return FALSE;
    }
    const DWORD idLocal = net.GetLocalPlayerID();
    // An object already under local control needs no change and no message.
    if (static_cast<DWORD>(nPlayer) == idLocal) {
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        // The other machines hear of the change when SendObjectUpdates next collects the table's
        // control changes.
        pRemote->ChangeControl(nPlayer, nObject, static_cast<LONG>(idLocal), idObject, FALSE);
        return TRUE;
    }
    CWriteStream out;
    out.WriteUint32LE(static_cast<DWORD>(nPlayer));
    out.WriteUint32LE(static_cast<DWORD>(nObject));
    out.WriteUint32LE(idLocal);
    // The object's id on this machine goes along, because the host passes it to ChangeControl for
    // the new controller, in the place where its own local id stands above.
    out.WriteUint32LE(static_cast<DWORD>(idObject));
    return SendObjectMessageToHost(MSG_SUBTYPE_OBJECT_CONTROL_TAKEN, out);
}

BOOL CTavrelMessage::OnObjectControlTaken(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pRemote == nullptr) {
        return FALSE;
    }
    // The size must match exactly, so the four reads below cannot run short or leave bytes over.
    if (pMessage == nullptr || dwSize != CONTROL_TAKEN_SIZE) {
        LogLine("dwSize == cnt: a control taken of %lu bytes from slot %d dropped", static_cast<unsigned long>(dwSize),
            nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const LONG nOld = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    const LONG nNew = in.ReadInt32LE();
    const LONG idSender = in.ReadInt32LE();
    // A player takes control for itself only.
    if (nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS || net.GetPlayerID(nPlayerSlot) == 0
        || static_cast<DWORD>(nNew) != net.GetPlayerID(nPlayerSlot)) {
        // A slot without a player is refused as well, so a request for player 0 cannot pass by
        // matching an empty slot's id.
        LogLine("OnObjectControlTaken: control for player %ld taken by slot %d refused", static_cast<long>(nNew),
            nPlayerSlot);
        return FALSE;
    }
    // The table change is all that happens here; the requesting client, like the others, receives
    // the outcome with the control changes.
    pRemote->ChangeControl(nOld, nObject, nNew, idSender, FALSE);
    return TRUE;
}

// Collects what the host's table has gathered and sends it in up to two messages to all players.
// Control changes go first: a deletion names an object by its controller, so a client has to know
// the new controller before a deletion that uses it arrives.
void CTavrelMessage::SendObjectUpdates()
{
    CNetworkPort& net = Network();
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pRemote == nullptr) {
        return;
    }
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    // A call that has nothing to send skips only its own message; the deletions below are still
    // tried.
    if (pRemote->MarshalControlChanges(&pData, &nSize) && pData != nullptr) {
        if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_OBJECT,
                MSG_SUBTYPE_OBJECT_CONTROL_CHANGES, pData, nSize)) {
            LogLine("bSuccess == TRUE: the control changes (%lu bytes) were not sent", static_cast<unsigned long>(nSize));
        }
    }
    // Freed on each path, which is fine for nullptr too. Pointer and size are then reset, so that
    // the second call does not start with the address of freed bytes.
    delete[] pData;
    pData = nullptr;
    nSize = 0;
    if (pRemote->MarshalDeletions(&pData, &nSize) && pData != nullptr) {
        if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_OBJECT,
                MSG_SUBTYPE_OBJECT_DELETIONS, pData, nSize)) {
            LogLine("bSuccess == TRUE: the deletions (%lu bytes) were not sent", static_cast<unsigned long>(nSize));
        }
    }
    delete[] pData;
}

BOOL CTavrelMessage::OnObjectControlChanges(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    // The host turns these messages away because its own table is the source of them.
    if (!Network().GetSessionOpen() || Network().GetSessionHosting() || pRemote == nullptr) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("OnObjectControlChanges: control changes from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    // The table gets the message from its first header byte, unlike the handlers here that skip
    // the header and read the body themselves.
    return pRemote->UnmarshalControlChanges(pMessage, dwSize);
}

// ---- deletions ----------------------------------------------------------------------------------

BOOL CTavrelMessage::SendObjectDelete(LONG idObject)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    // Deletions made on a peer's behalf are not announced again, and neither are those of a game
    // that is being torn down. The first would send a deletion back to where it came from.
    if (!net.GetSessionOpen() || m_bDeletingRemoteObject || pGame == nullptr || pGame->m_bInDestroyGame) {
        return FALSE;
    }
    LONG nPlayer = 0;
    LONG nObject = 0;
    // The remote ids are read from the object, so this must be called while the object still
    // exists.
    if (!ReadRemote(idObject, nPlayer, nObject)) {
        LogLine("FALSE: SendObjectDelete: object %ld is gone", static_cast<long>(idObject));
        return FALSE;
    }
    return AnnounceObjectDelete(nPlayer, nObject);
}

// Does the work of SendObjectDelete for a caller that already holds the remote ids. It repeats the
// checks of session and flags, because it can be entered without them.
BOOL CTavrelMessage::AnnounceObjectDelete(LONG nPlayer, LONG nObject)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || m_bDeletingRemoteObject || pGame == nullptr || pGame->m_bInDestroyGame) {
        return FALSE;
    }
    if (!net.GetSessionHosting() && HostName().IsEmpty()) {
        return FALSE;
    }
    // Only the controlling machine announces a deletion; for another player's object nothing is
    // sent and the result is FALSE.
    if (static_cast<DWORD>(nPlayer) != net.GetLocalPlayerID()) {
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        // The host's own object: the deletion is queued for every machine; the caller deletes it.
        pGame->m_cRemoteObjectArray.AddDeletion(nPlayer, nObject);
        return TRUE;
    }
    CWriteStream out;
    out.WriteUint32LE(static_cast<DWORD>(nPlayer));
    out.WriteUint32LE(static_cast<DWORD>(nObject));
    // The host checks the request in OnObjectDeleteRequest and then spreads the deletion. The
    // outcome of the send is not passed on.
    SendObjectMessageToHost(MSG_SUBTYPE_OBJECT_DELETE_REQUEST, out);
    return TRUE;
}

// Host only: queues the deletion for the clients and destroys the host's copy of an object that
// another player controls. An object under the host's own control is only queued.
BOOL CTavrelMessage::DeleteRemoteObject(LONG idObject)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr || pGame->m_bInDestroyGame) {
        return FALSE;
    }
    LONG nPlayer = 0;
    LONG nObject = 0;
    if (!ReadRemote(idObject, nPlayer, nObject)) {
        LogLine("FALSE: DeleteRemoteObject: object %ld is gone", static_cast<long>(idObject));
        return FALSE;
    }
    // The ids were read above and are queued before the copy is destroyed, since they cannot be
    // read from it afterwards.
    pGame->m_cRemoteObjectArray.AddDeletion(nPlayer, nObject);
    if (static_cast<DWORD>(nPlayer) != net.GetLocalPlayerID()) {
        CGameObject* pObject = nullptr;
        if (!MessageFamilyWire::GetDeny(idObject, &pObject)) {
            return FALSE;
        }
        // Destroying the copy may lead to SendObjectDelete; with the flag set that call returns at
        // once. The flag covers only this one deletion.
        m_bDeletingRemoteObject = TRUE;
        DeleteCopy(*pGame, pObject, idObject);
        m_bDeletingRemoteObject = FALSE;
        // Access is released by id and not through pObject, which may be destroyed by now.
        MessageFamilyWire::ReleaseDeny(idObject);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnObjectDeleteRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pRemote == nullptr) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != OBJECT_REFERENCE_SIZE) {
        LogLine("pMessage != NULL && dwTargetSize == dwSize: a deletion request of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    LONG idLocal = 0;
    if (!pRemote->Find(nPlayer, nObject, &idLocal)) {
        return FALSE;
    }
    LONG nController = 0;
    LONG nRemote = 0;
    // The controller is read from the object itself instead of being taken from the message.
    // Control may have passed to another player while the request was on its way.
    if (!ReadRemote(idLocal, nController, nRemote)) {
        return FALSE;
    }
    if (nPlayerSlot >= 0 && nPlayerSlot < MAX_PLAYERS && net.GetPlayerID(nPlayerSlot) != 0
        && static_cast<DWORD>(nController) == net.GetPlayerID(nPlayerSlot)) {
        // Reached only for a sender that controls the object now; a request from another player
        // deletes nothing.
        DeleteRemoteObject(idLocal);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnObjectDeletions(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("OnObjectDeletions: deletions from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    // At least 5 bytes are needed, the header and the count, before the count can be read.
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH + 2) {
        LogLine("pMessage != NULL: deletions of %lu bytes dropped", static_cast<unsigned long>(dwSize));
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const WORD n = in.ReadUint16LE();
    // The count must fit the bytes exactly, so the loop below can read without further checks.
    // Three deletions need 5 + 3 * 8 = 29 bytes. The product is formed as a DWORD, and its largest
    // value, 65535 * 8 = 524280, fits.
    if (in.Remaining() != static_cast<DWORD>(n) * 8) {
        LogLine("cnt == dwSize: %u deletions in %lu bytes dropped", static_cast<unsigned>(n),
            static_cast<unsigned long>(dwSize));
        return FALSE;
    }
    // A trace of the deletions, in the game's log (the error log is for faults).
    CString sTrace;
    sTrace.Format("CTavrelMessage: %lu: Unmarshaling %d Deletions.\n", static_cast<unsigned long>(GetTickCount()),
        static_cast<int>(n));
    LogLineWhenOn(&g_logFile, sTrace);
    for (WORD i = 0; i < n; i++) {
        const LONG nPlayer = in.ReadInt32LE();
        const LONG nObject = in.ReadInt32LE();
        LONG idLocal = 0;
        CGameObject* pObject = nullptr;
        // An object unknown here or no longer reachable is skipped, and the rest of the list is
        // still worked through. Both ids have been read by then, so the stream stands at the next
        // pair.
        if (!pGame->m_cRemoteObjectArray.Find(nPlayer, nObject, &idLocal)
            || !MessageFamilyWire::GetDeny(idLocal, &pObject)) {
            continue;
        }
        // As the host has ordered this deletion, the flag keeps it from being sent back as a new
        // request. It is set and cleared for each object, so it does not stay on after a skipped
        // entry.
        m_bDeletingRemoteObject = TRUE;
        DeleteCopy(*pGame, pObject, idLocal);
        m_bDeletingRemoteObject = FALSE;
        MessageFamilyWire::ReleaseDeny(idLocal);
    }
    sTrace.Format("CTavrelMessage: %lu: Finished unmarshaling %d Deletions.\n",
        static_cast<unsigned long>(GetTickCount()), static_cast<int>(n));
    LogLineWhenOn(&g_logFile, sTrace);
    // TRUE means that the list was well formed and worked through, not that each object in it was
    // found.
    return TRUE;
}
