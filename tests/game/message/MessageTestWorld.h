// MessageTestWorld: the application, a game object and plain objects for the message tests, with
// a message handler of the test's own wired to the network and session-layer doubles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTestMessageNetwork.h"
#include "CTestSessionLayer.h"
#include "ShellFixture.h"

// A message whose comm type and subtype a test chooses. Its body is the target reference
// (required) and one byte; Run appends "<name>" to the shared run record and calls m_fnOnRun.
class CTestGameMessage : public CMessage {
public:
    CTestGameMessage(const char* szName, SHORT nCommType, BYTE nSubtype, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sName(szName)
        , m_nCommType(nCommType)
        , m_nSubtype(nSubtype)
    {
    }

    SHORT GetCommType() const override { return m_nCommType; }
    BYTE GetMsgSubType() const override { return m_nSubtype; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override
    {
        CWriteStream cOut;
        if (!CMessageWire::WriteTarget(cOut, m_targetId, TRUE)) {
            *pData = nullptr;
            *dwSize = 0;
            return;
        }
        cOut.WriteUint8(0x5A);
        CMessageWire::Finish(cOut, pData, dwSize);
    }
    BOOL Run() override;

    static std::vector<std::string>& Runs();
    std::string m_sName;
    SHORT m_nCommType;
    BYTE m_nSubtype;
    std::function<void()> m_fnOnRun;
};

// A plain object of the object table with the controlling player a test gives it.
class CTestMessageObject : public CGameObject {
public:
    CTestMessageObject() { m_objectType = CGameObject::TYPE_SOUND; }
};

class MessageTestWorld {
public:
    MessageTestWorld();
    ~MessageTestWorld();

    // Registers an object controlled by dwController (its remote object id is its local id).
    LONG AddObject(DWORD dwController);
    void DeleteObject(LONG id);
    // Opens a session in the double: this machine is player dwLocal in slot nLocalSlot.
    void OpenSession(DWORD dwLocal, INT nLocalSlot, BOOL bHosting);

    COmnGame& Game() { return *m_pGame; }
    ShellFixture m_shell;
    std::unique_ptr<COmnGame> m_pGame;
    CMessageHandler m_handler;
    CTestMessageNetwork m_network;
    CTestSessionLayer m_session;
};
