// MessageTestWorld: see the header.
#include "MessageTestWorld.h"

#include "CTestCallLog.h"

// Builds a one-game world for message tests: the constructor puts a game behind the application
// and the doubles behind the handler, and messages that run leave their names in a record shared
// by the whole process.
BOOL CTestGameMessage::Run()
{
    Runs().push_back(m_sName);
    if (m_fnOnRun) {
        m_fnOnRun();
    }
    return TRUE;
}

std::vector<std::string>& CTestGameMessage::Runs()
{
    static std::vector<std::string> s_aRuns;
    return s_aRuns;
}

MessageTestWorld::MessageTestWorld()
{
    CTavrelTessel& app = m_shell.Construct();
    m_pGame = std::make_unique<COmnGame>();
    app.m_pObjectGame = m_pGame.get();
    m_handler.m_pNetwork = &m_network;
    m_handler.m_pSessionLayer = &m_session;
    // The run record is static and outlives each world, so names from an earlier test would
    // otherwise still be in it.
    CTestGameMessage::Runs().clear();
    CTestCallLog::Clear();
}

MessageTestWorld::~MessageTestWorld()
{
    m_handler.ClearMessages();
    // The application's raw pointer is nulled only afterwards, so it still leads to the game while
    // that is being destroyed.
    m_pGame.reset();
    m_shell.App().m_pObjectGame = nullptr;
}

LONG MessageTestWorld::AddObject(DWORD dwController)
{
    LONG id = CGameObjectArray::INVALID_INDEX;
    auto* pObject = new CTestMessageObject();
    if (m_pGame->m_cObjectArray.Add(&id, pObject, -1) != CGameObjectArray::SUCCESS) {
        // A failed Add leaves ownership here.
        delete pObject;
        return CGameObjectArray::INVALID_INDEX;
    }
    pObject->m_remotePlayerId = static_cast<LONG>(dwController);
    pObject->m_remoteObjectId = id;
    return id;
}

void MessageTestWorld::DeleteObject(LONG id)
{
    CGameObject* pObject = nullptr;
    // On any other result, such as a stale id or a held share, nothing is freed.
    if (m_pGame->m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1) == CGameObjectArray::SUCCESS) {
        delete pObject;
    }
}

void MessageTestWorld::OpenSession(DWORD dwLocal, INT nLocalSlot, BOOL bHosting)
{
    m_network.m_bSessionOpen = TRUE;
    m_network.m_bSessionHosting = bHosting;
    m_network.m_dwLocalPlayerId = dwLocal;
    m_network.SetPlayer(nLocalSlot, dwLocal, "Local");
    // When joining, the host slot keeps its earlier value.
    if (bHosting) {
        m_network.m_nHostSlot = nLocalSlot;
    }
}
