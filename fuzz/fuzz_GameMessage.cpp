// Fuzzes the receiving side of game messages: a packet of any subtype and body from any sender
// slot through the handler's dispatch (the factory by subtype, UnmarshalMessage, the sender's
// control check and Run) on a small world of three objects controlled by three players, then
// the local queue that the runs may have filled.
//
// The input: one byte choosing the sender slot (-1, 0, 1 or 2), one byte the subtype, the rest the
// body. Checked on every input: no crash, assertion or sanitizer report, and the three objects are
// still in the object table afterwards.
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/)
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
    }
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
