// Fuzzes the receiving side of game messages: a packet of any subtype and body from any sender
// slot through the handler's dispatch (the factory by subtype, UnmarshalMessage, the sender's
// control check and Run) on a small world of three objects controlled by three players, then
// the local queue that the runs may have filled.
//
// The input: one byte choosing the sender slot (-1, 0, 1 or 2), one byte the subtype, the rest the
// body. Checked on every input: no crash, assertion or sanitizer report, and the three objects are
// still in the object table afterwards. Each object is known under its controller's pair in the
// remote object table, so that bodies naming them are read to their end.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds of the creature
// update (subtype 57) addressed to the first object: a full update with a path and an icon, one of
// the area alone, and one whose path count runs past the body.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CTestMessageNetwork.h"
#include "CTestSessionLayer.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

class CFuzzObject : public CGameObject {
public:
    CFuzzObject() { m_objectType = CGameObject::TYPE_SOUND; }
};

// The application, the game and the doubles live for the whole run.
CTavrelTessel* s_pApp = nullptr;
CMessageHandler* s_pHandler = nullptr;
CTestMessageNetwork* s_pNetwork = nullptr;
CTestSessionLayer* s_pSession = nullptr;
LONG s_aObjects[3];

// [slot byte][subtype 57] then a creature update body for the object controlled by player 10.
std::vector<BYTE> SpriteUpdateSeed(WORD wFlags, SHORT nPathCount)
{
    CWriteStream out;
    out.WriteUint8(1);
    out.WriteUint8(57);
    out.WriteInt32LE(10);
    out.WriteInt32LE(s_aObjects[0]);
    out.WriteUint16LE(wFlags);
    if ((wFlags & 0x0001) != 0) {
        out.WriteInt16LE(nPathCount);
        out.WriteUint32LE((319 - 8) * 320 + 6);
        out.WriteUint32LE((319 - 8) * 320 + 7);
        out.WriteInt16LE(1);
        out.WriteInt32LE(120);
        out.WriteInt32LE(102);
        out.WriteUint8(9);
    }
    if ((wFlags & 0x0002) != 0) {
        out.WriteInt32LE(104);
        out.WriteInt32LE(102);
    }
    // Sequence, facing, state, hit points and stat 1, stats 2 to 6.
    const DWORD aWords[] = { 0x0100, 0x0200 };
    for (DWORD w : aWords) {
        if ((wFlags & w) != 0) {
            out.WriteInt16LE(w == 0x0100 ? 10 : 4);
        }
    }
    if ((wFlags & 0x0004) != 0) {
        out.WriteUint32LE(0x800);
    }
    if ((wFlags & 0x0008) != 0) {
        out.WriteInt16LE(6);
        out.WriteInt16LE(12);
    }
    if ((wFlags & 0x0010) != 0) {
        for (int n = 0; n < 5; n++) {
            out.WriteInt16LE(static_cast<SHORT>(n));
        }
    }
    if ((wFlags & 0x0020) != 0) {
        out.WriteInt16LE(1);
        out.WriteUint32LE(3);
    }
    if ((wFlags & 0x0040) != 0) {
        const BYTE aAllegiance[5] = { 200, 200, 0, 1, 1 };
        out.WriteBytes(aAllegiance, 5);
    }
    if ((wFlags & 0x0080) != 0) {
        const BYTE aCondition[11] = { 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
        out.WriteBytes(aCondition, 11);
    }
    if ((wFlags & 0x0400) != 0) {
        out.WriteUint8(6);
        out.WriteBytes(reinterpret_cast<const BYTE*>("ZZFUZZ"), 6);
    }
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

void AddSeeds(const std::string& sCorpus)
{
    WriteFuzzSeed(sCorpus, "sprite_update_full", SpriteUpdateSeed(0xFFFF, 2));
    WriteFuzzSeed(sCorpus, "sprite_update_area", SpriteUpdateSeed(0x0400, 0));
    WriteFuzzSeed(sCorpus, "sprite_update_long_path", SpriteUpdateSeed(0x0401, 300));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CStandInLog::Enable(FALSE);
    s_pApp = new CTavrelTessel;
    s_pApp->m_pObjectGame = new COmnGame();
    s_pNetwork = new CTestMessageNetwork();
    s_pSession = new CTestSessionLayer();
    s_pHandler = new CMessageHandler();
    s_pHandler->m_pNetwork = s_pNetwork;
    s_pHandler->m_pSessionLayer = s_pSession;
    s_pNetwork->m_bSessionOpen = TRUE;
    s_pNetwork->m_dwLocalPlayerId = 10;
    s_pNetwork->SetPlayer(0, 10, "Local");
    s_pNetwork->SetPlayer(1, 20, "Twenty");
    s_pNetwork->SetPlayer(2, 30, "Thirty");
    const DWORD aControllers[3] = { 10, 20, 30 };
    for (int n = 0; n < 3; n++) {
        auto* pObject = new CFuzzObject();
        s_pApp->m_pObjectGame->m_cObjectArray.Add(&s_aObjects[n], pObject, -1);
        pObject->m_remotePlayerId = static_cast<LONG>(aControllers[n]);
        pObject->m_remoteObjectId = s_aObjects[n];
        s_pApp->m_pObjectGame->m_cRemoteObjectArray.Add(static_cast<LONG>(aControllers[n]), s_aObjects[n], s_aObjects[n], FALSE);
    }
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2) {
        return 0;
    }
    INT nSlot = static_cast<INT>(pData[0] % 4) - 1;
    // Exactly the packet's bytes, so that a read past it is caught.
    std::vector<BYTE> aPacket = { 0xFF, 'C', pData[1] };
    aPacket.insert(aPacket.end(), pData + 2, pData + nSize);
    BYTE* pPacket = new BYTE[aPacket.size()];
    std::copy(aPacket.begin(), aPacket.end(), pPacket);
    s_pHandler->DispatchPacket(nSlot, pPacket, static_cast<DWORD>(aPacket.size()), FALSE);
    delete[] pPacket;
    s_pHandler->RunQueuedMessages();
    s_pHandler->ClearMessages();
    s_pNetwork->m_aSends.clear();
    s_pSession->m_aCalls.clear();
    CGameObjectArray& objects = s_pApp->m_pObjectGame->m_cObjectArray;
    for (LONG id : s_aObjects) {
        CGameObject* pObject = nullptr;
        Check(objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1) == CGameObjectArray::SUCCESS);
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return 0;
}
