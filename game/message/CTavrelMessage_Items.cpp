// CTavrelMessage: item swaps carried out by the machine that controls the container or character
// ('I','R' request, 'I','r' reply). Integers are little-endian; sizes count the three header bytes.
//
// Item record (both messages): [n][n name characters][use count 0, 1, 2: signed 16][wear: signed
// 16][flags: unsigned 32].
//
// 'I','R': [kind][remote player id][remote object id][slot: signed 16][count: unsigned 16]
//          [1 when an item record follows, else 0][item record]   17 bytes, 30 + n with an item
// 'I','r': [result][only when 1: item present][item record][error strref]
//          8 bytes refused, 9 done without an item, 22 + n done with one
//
// A body that does not match its layout, a name above 8 characters or a kind other than 'G', 'P'
// and 'g' is dropped with one log line and no reply. A swap is carried out only while this machine
// controls the target (control may have moved since the requester looked): otherwise, and for a
// target this machine cannot map, the reply refuses it (0, error -1).
#include "CTavrelMessage.h"

#include "CGameAIBase.h"
#include "CGameObjectArray.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"
#include "win32/Kernel.h"

namespace {

// Bytes of the request body before the item record, and of an item record without its name.
constexpr DWORD REQUEST_FIXED_BODY = 14;
constexpr DWORD ITEM_RECORD_FIXED = 13;
constexpr STRREF NO_ERROR_TEXT = static_cast<STRREF>(-1);
// Milliseconds between two rounds of the requester's wait.
constexpr DWORD SWAP_WAIT_SLEEP = 60;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void WriteItem(CWriteStream& out, CItem& item)
{
    CMessageWire::WriteResRefText(out, item.GetResRef());
    for (int n = 0; n < 3; n++) {
        out.WriteUint16LE(item.GetUsageCount(n));
    }
    out.WriteUint16LE(item.GetWear());
    out.WriteUint32LE(item.GetFlags());
}

// An item record as read, before the item is built.
struct SItemRecord {
    CResRef cName;
    WORD aUseCounts[3] = {};
    WORD nWear = 0;
    DWORD dwFlags = 0;

    CItem* Build() const
    {
        return new CItem(cName, aUseCounts[0], aUseCounts[1], aUseCounts[2], nWear, dwFlags);
    }
};

// FALSE for a name above 8 characters or a record that runs past the body.
BOOL ReadItem(CReadStream& in, SItemRecord& record)
{
    if (!CMessageWire::ReadResRefText(in, record.cName)) {
        return FALSE;
    }
    for (WORD& n : record.aUseCounts) {
        n = in.ReadUint16LE();
    }
    record.nWear = in.ReadUint16LE();
    record.dwFlags = in.ReadUint32LE();
    return in.Good();
}

// The object's script name ("-" when it is gone).
CString ObjectName(LONG id)
{
    COmnGame* pGame = Game();
    CGameObject* pObject = nullptr;
    if (pGame == nullptr
        || pGame->m_cObjectArray.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
        return CString("-");
    }
    const CString sName = pObject->GetAIType().m_name;
    pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    return sName.IsEmpty() ? CString("-") : sName;
}

// The item's name, empty for none.
CString ItemName(CItem* pItem)
{
    return pItem != nullptr ? pItem->GetResRef().GetResRefStr() : CString();
}

// "TKMain: item <resref> to <name> slot <n>" for a swap done, on the requester and the controller
// alike: the item that went into the slot (named before the swap, which may dispose of it), or,
// when the cursor was empty, the one taken out.
void SwapLine(const CString& sIn, CItem* pOut, LONG idTarget, SHORT nSlot)
{
    CString sItem = !sIn.IsEmpty() ? sIn : ItemName(pOut);
    if (sItem.IsEmpty()) {
        sItem = "-";
    }
    CString sLine;
    sLine.Format("TKMain: item %s to %s slot %d", static_cast<const char*>(sItem),
        static_cast<const char*>(ObjectName(idTarget)), static_cast<int>(nSlot));
    LogLineEndedWhenOn(&g_logFile, sLine);
}

} // namespace

BYTE CTavrelMessage::DemandItemSwap(BYTE nKind, LONG idTarget, SHORT nSlot, CItem** ppItem, STRREF* pError, WORD wCount)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || ppItem == nullptr || pError == nullptr) {
        return FALSE;
    }
    LONG remotePlayerId = 0;
    LONG remoteObjectId = -1;
    if (!CMessageWire::GetReference(idTarget, remotePlayerId, remoteObjectId)) {
        return FALSE;
    }
    const INT nController = net.FindPlayerLocationByID(static_cast<DWORD>(remotePlayerId), FALSE);
    if (nController < 0 || static_cast<DWORD>(remotePlayerId) == net.GetLocalPlayerID()) {
        return FALSE;
    }
    CString sController;
    net.GetPlayerName(nController, sController);

    CItem* pCursor = *ppItem;
    const CString sCursor = ItemName(pCursor);
    CWriteStream out;
    out.WriteUint8(nKind);
    out.WriteInt32LE(remotePlayerId);
    out.WriteInt32LE(remoteObjectId);
    out.WriteInt16LE(nSlot);
    out.WriteUint16LE(wCount);
    out.WriteUint8(pCursor != nullptr ? 1 : 0);
    if (pCursor != nullptr) {
        WriteItem(out, *pCursor);
    }
    if (!out.Good()) {
        LogLine("FALSE: the item swap request could not be built");
        return FALSE;
    }
    const std::vector<BYTE>& body = out.Buffer();
    if (!net.SendSpecificMessage(sController, SEND_GAME_MESSAGE, MSG_TYPE_ITEM, MSG_SUBTYPE_ITEM_SWAP, body.data(),
            static_cast<DWORD>(body.size()))) {
        // Nothing went out, so no reply can come: the wait would last until the session ends.
        LogLine("bSuccess == TRUE: the item swap request to %s was not sent", static_cast<const char*>(sController));
        *pError = NO_ERROR_TEXT;
        return FALSE;
    }

    for (;;) {
        if (!net.GetSessionOpen() || net.FindPlayerIDByName(sController, FALSE) == 0) {
            *pError = NO_ERROR_TEXT;
            return FALSE;
        }
        if (net.PeekSpecificMessage(sController, MSG_TYPE_ITEM, MSG_SUBTYPE_ITEM_SWAP_REPLY)) {
            break;
        }
        HandleBlockingMessages();
        net.RequestFrame();
        SleepEx(SWAP_WAIT_SLEEP, FALSE);
    }
    std::vector<BYTE> reply;
    if (!net.FetchSpecificMessage(sController, MSG_TYPE_ITEM, MSG_SUBTYPE_ITEM_SWAP_REPLY, reply)) {
        *pError = NO_ERROR_TEXT;
        return FALSE;
    }
    const BYTE nResult = OnDemandItemSwapReply(reply.data(), static_cast<DWORD>(reply.size()), ppItem, pError);
    if (nResult == TRUE) {
        SwapLine(sCursor, *ppItem, idTarget, nSlot);
    }
    return nResult;
}

BYTE CTavrelMessage::OnDemandItemSwapReply(const BYTE* pMessage, DWORD dwSize, CItem** ppItem, STRREF* pError)
{
    if (pMessage == nullptr || ppItem == nullptr || pError == nullptr) {
        LogLine("pMessage != NULL: an empty item swap reply");
        return FALSE;
    }
    CReadStream in(pMessage, dwSize);
    in.Skip(SPEC_MSG_HEADER_LENGTH);
    const BYTE nResult = in.ReadUint8();
    BYTE nPresent = 0;
    SItemRecord record;
    if (nResult == TRUE) {
        nPresent = in.ReadUint8();
        if (nPresent == 1 && !ReadItem(in, record)) {
            in.SetError();
        }
    }
    const STRREF strError = static_cast<STRREF>(in.ReadUint32LE());
    if (!in.Good() || in.Remaining() != 0 || nResult > 1 || nPresent > 1) {
        // The exchange counts as refused; the cursor item stays where it was.
        LogLine("cnt == dwSize: an item swap reply of %lu bytes does not match its layout, taken as refused",
            static_cast<unsigned long>(dwSize));
        *pError = NO_ERROR_TEXT;
        return FALSE;
    }
    if (nResult == TRUE) {
        COmnGame* pGame = Game();
        if (*ppItem != nullptr) {
            if (pGame != nullptr) {
                pGame->AddDisposableItem(*ppItem);
            } else {
                delete *ppItem;
            }
        }
        *ppItem = nPresent == 1 ? record.Build() : nullptr;
    }
    *pError = strError;
    return nResult;
}

BOOL CTavrelMessage::OnDemandItemSwap(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr) {
        LogLine("pMessage != NULL: an empty item swap request from slot %d", nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage, dwSize);
    in.Skip(SPEC_MSG_HEADER_LENGTH);
    const BYTE nKind = in.ReadUint8();
    const LONG remotePlayerId = in.ReadInt32LE();
    const LONG remoteObjectId = in.ReadInt32LE();
    const SHORT nSlot = in.ReadInt16LE();
    const WORD wCount = in.ReadUint16LE();
    const BYTE nPresent = in.ReadUint8();
    SItemRecord record;
    const BOOL bNameFits = nPresent != 1 || ReadItem(in, record);
    if (!in.Good() || !bNameFits || in.Remaining() != 0 || nPresent > 1) {
        LogLine("cnt == dwSize: an item swap request of %lu bytes from slot %d does not match its layout, dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    if (nKind != ITEM_SWAP_CONTAINER && nKind != ITEM_SWAP_PERSONAL && nKind != ITEM_SWAP_BACKPACK) {
        LogLine("an item swap request of kind %u from slot %d, dropped", static_cast<unsigned>(nKind), nPlayerSlot);
        return FALSE;
    }
    COmnGame* pGame = Game();
    LONG idLocal = CGameObjectArray::INVALID_INDEX;
    BOOL bResult = pGame != nullptr && CMessageWire::FindLocalId(remotePlayerId, remoteObjectId, idLocal);
    // A machine waiting for its own request carries out no swaps.
    if (m_bInBlockingWait) {
        bResult = FALSE;
    }
    // Control may have moved since the requester looked: only the controlling machine swaps.
    if (bResult) {
        CGameObject* pObject = nullptr;
        bResult = pGame->m_cObjectArray.GetShareWhileBusy(idLocal, CGameObjectArray::THREAD_ASYNCH, &pObject)
            == CGameObjectArray::SUCCESS;
        if (bResult) {
            bResult = static_cast<DWORD>(pObject->m_remotePlayerId) == net.GetLocalPlayerID();
            pGame->m_cObjectArray.ReleaseShare(idLocal, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    }
    const BOOL bFromHost = IsFromHost(nPlayerSlot);
    STRREF strError = NO_ERROR_TEXT;
    CItem* pReceived = nPresent == 1 ? record.Build() : nullptr;
    CItem* pItem = pReceived;
    const CString sReceived = ItemName(pReceived);
    if (bResult) {
        if (nKind == ITEM_SWAP_CONTAINER) {
            bResult = pGame->SwapItemContainer(idLocal, nSlot, &pItem, &strError, wCount, bFromHost);
        } else {
            const SHORT nPortrait = pGame->GetCharacterPortraitNum(idLocal);
            if (nPortrait == -1) {
                bResult = FALSE;
                strError = NO_ERROR_TEXT;
            } else if (nKind == ITEM_SWAP_BACKPACK) {
                bResult = pGame->SwapItemBackpack(nPortrait, &pItem, nSlot, &strError, wCount, bFromHost, TRUE);
            } else {
                bResult = pGame->SwapItemPersonalInventory(nPortrait, nSlot, &pItem, &strError, wCount, bFromHost);
            }
        }
    }
    if (bResult) {
        SwapLine(sReceived, pItem, idLocal, nSlot);
    }
    DemandItemSwapReply(nPlayerSlot, bResult ? 1 : 0, bResult ? pItem : nullptr, strError);
    // What came out of the slot now lives on the requester's machine; a refused swap leaves the
    // received copy here. Either goes with the game's disposable items.
    if (pItem != nullptr) {
        if (pGame != nullptr) {
            pGame->AddDisposableItem(pItem);
        } else {
            delete pItem;
        }
    }
    return TRUE;
}

BOOL CTavrelMessage::DemandItemSwapReply(INT nPlayerSlot, BYTE nResult, CItem* pItem, STRREF strError)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    CWriteStream out;
    out.WriteUint8(nResult);
    if (nResult == 1) {
        out.WriteUint8(pItem != nullptr ? 1 : 0);
        if (pItem != nullptr) {
            WriteItem(out, *pItem);
        }
    }
    out.WriteUint32LE(static_cast<DWORD>(strError));
    if (!out.Good()) {
        LogLine("FALSE: the item swap reply could not be built");
        return FALSE;
    }
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    const std::vector<BYTE>& body = out.Buffer();
    const BOOL bSuccess = net.SendSpecificMessage(
        sName, SEND_GAME_MESSAGE, MSG_TYPE_ITEM, MSG_SUBTYPE_ITEM_SWAP_REPLY, body.data(), static_cast<DWORD>(body.size()));
    if (!bSuccess) {
        LogLine("bSuccess == TRUE: the item swap reply to slot %d was not sent", nPlayerSlot);
    }
    return bSuccess;
}
