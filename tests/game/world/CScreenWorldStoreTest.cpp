// Stores opened from the world screen with their session checks, and the chat edit's status slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CGameSprite.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessageStartStore.h"
#include "CScreenStore.h"
#include "CTestCallLog.h"
#include "ScreenWorldFixture.h"

namespace {

// Runs StartStore and the chat edit's status calls on the fixture's world screen and judges them
// by what they leave behind: queued messages, the store lock, the active engine. SetUp puts one
// customer sprite in the object table and a store screen in the application. Each row of the case
// table then sets session flags, settings and the customer's owner, makes one call and counts
// messages through Queued. The message queue is shared through g_pTavrelTessel, so it is emptied
// before each row and again in TearDown.
enum EStoreRole { STORE_ALONE, STORE_HOST, STORE_CLIENT };
enum EOwner { OWNER_NONE, OWNER_LOCAL, OWNER_REMOTE };

constexpr DPID LOCAL_PLAYER = 5;
constexpr DPID OTHER_PLAYER = 9;

class CScreenWorldStoreTest : public ScreenWorldFixture {
protected:
    void SetUp() override
    {
        ScreenWorldFixture::SetUp();
        m_pStore = std::make_unique<CScreenStore>();
        // The application gets only a raw pointer; the fixture owns the screen, so TearDown clears
        // this pointer before resetting m_pStore.
        m_pApp->m_pEngineStore = m_pStore.get();
        m_pApp->cNetwork.m_idPlayer = LOCAL_PLAYER;
        m_pCustomer = new CGameSprite();
        // Add writes the new id into m_id, which the cases later pass as the customer's instance
        // id.
        m_pGame->m_cObjectArray.Add(&m_pCustomer->m_id, m_pCustomer, -1);
    }

    void TearDown() override
    {
        CGameObject* pObject = nullptr;
        // The table hands the sprite back through pObject for deletion; if it finds none, pObject
        // stays null and the delete does nothing.
        m_pGame->m_cObjectArray.Delete(m_pCustomer->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
        delete pObject;
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        m_pApp->m_pEngineStore = nullptr;
        m_pStore.reset();
        m_pApp->cNetwork.m_bSessionHosting = FALSE;
        m_pApp->cNetwork.m_idPlayer = 0;
        m_pGame->m_multiplayerSettings.m_bStoreActive = 0;
        m_pGame->m_multiplayerSettings.m_idStorePlayer = 0;
        ScreenWorldFixture::TearDown();
    }

    // strText counts only for CMessageDisplayTextRef; other subtypes match on the subtype alone.
    int Queued(BYTE nSubtype, STRREF strText = static_cast<STRREF>(-1))
    {
        int n = 0;
        for (const auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (pMessage->GetMsgSubType() != nSubtype) {
                continue;
            }
            // The subtype is tested first because the downcast is valid only for that message
            // class.
            if (nSubtype == CMessageDisplayTextRef::SUBTYPE
                && static_cast<CMessageDisplayTextRef*>(pMessage.get())->m_strText != strText) {
                continue;
            }
            n++;
        }
        return n;
    }

    std::unique_ptr<CScreenStore> m_pStore;
    CGameSprite* m_pCustomer = nullptr;
};

// The session checks before a store opens: who the customer belongs to, the permission, the
// shared-store setting; the refusal's text for every player; the host's store lock; the notice
// that opens the store elsewhere. A bag (notify only) never sends anything. The store itself does
// not exist: the store screen refuses it and this screen stays active.
TEST_F(CScreenWorldStoreTest, StoreChecksBySessionRole)
{
    struct Case {
        const char* szLabel;
        EStoreRole eRole;
        EOwner eOwner;
        // The two unreachable-customer rows differ only in bNotify: 1 expects one refusal, 0
        // expects none.
        BYTE bNotify, bShared, bCheck;
        BYTE bSetting, bPermission;
        int nRefusals, nNotices;
        // Compared only in STORE_HOST rows; the 0 in the others is filler.
        BYTE bLockAfter;
    };
    const Case aCases[] = {
        { "alone: at once", STORE_ALONE, OWNER_LOCAL, 1, 1, 1, 1, 0, 0, 0, 0 },
        { "bag alone", STORE_ALONE, OWNER_LOCAL, 1, 0, 0, 1, 1, 0, 0, 0 },
        { "bag in a session", STORE_CLIENT, OWNER_LOCAL, 1, 0, 0, 1, 0, 0, 0, 0 },
        { "client without permission", STORE_CLIENT, OWNER_LOCAL, 1, 1, 1, 0, 0, 1, 0, 0 },
        { "client with permission", STORE_CLIENT, OWNER_LOCAL, 1, 0, 1, 0, 1, 0, 0, 0 },
        { "unreachable customer", STORE_HOST, OWNER_NONE, 1, 1, 1, 1, 1, 1, 0, 0 },
        { "remote customer, host", STORE_HOST, OWNER_REMOTE, 1, 0, 1, 0, 1, 0, 1, 1 },
        { "shared store, host", STORE_HOST, OWNER_LOCAL, 1, 1, 1, 1, 1, 0, 1, 0 },
        { "the notice's run, unreachable", STORE_HOST, OWNER_NONE, 0, 1, 1, 1, 1, 0, 0, 0 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szLabel);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        // A client is an open session that is not hosting.
        m_pApp->cNetwork.m_bSessionOpen = c.eRole != STORE_ALONE;
        m_pApp->cNetwork.m_bSessionHosting = c.eRole == STORE_HOST;
        m_pGame->m_multiplayerSettings.m_bRestrictStore = c.bSetting;
        m_pGame->m_multiplayerSettings.m_cDefaultPermission.SetPermission(
            CMultiplayerSettings::PERMISSION_BUY_AND_SELL, c.bPermission);
        // The lock starts set, so an expected 0 proves that the call cleared it.
        m_pGame->m_multiplayerSettings.m_bStoreActive = 1;
        m_pGame->m_multiplayerSettings.m_idStorePlayer = 3;
        m_pCustomer->m_remotePlayerId = c.eOwner == OWNER_REMOTE ? OTHER_PLAYER : LOCAL_PLAYER;
        CAIObjectType customer;
        // OWNER_NONE is made by the id -1, whatever m_remotePlayerId holds.
        customer.m_instanceId = c.eOwner == OWNER_NONE ? -1 : m_pCustomer->m_id;
        m_pWorld->StartStore(customer, customer, CResRef("ZZNOSTOR"), c.bNotify, c.bShared, c.bCheck);
        EXPECT_EQ(Queued(CMessageDisplayTextRef::SUBTYPE, CScreenWorld::STRREF_STORE_REFUSED), c.nRefusals);
        EXPECT_EQ(Queued(CMessageStartStore::SUBTYPE), c.nNotices);
        if (c.eRole == STORE_HOST) {
            EXPECT_EQ(m_pGame->m_multiplayerSettings.m_bStoreActive, c.bLockAfter);
        }
        EXPECT_EQ(m_pApp->m_pActiveEngine, static_cast<CEngine*>(m_pWorld.get()));
    }
}

// Outside a session the chat slots report nothing and open nothing.
TEST_F(CScreenWorldStoreTest, ChatStatusOutsideASession)
{
    // Both start with values the call must overwrite, so an untouched argument fails the test.
    CString sText("left over");
    LONG nState = TRUE;
    m_pWorld->GetChatEditBoxStatus(sText, nState);
    EXPECT_TRUE(sText.IsEmpty());
    EXPECT_EQ(nState, FALSE);
    // Emptied here so that any viewport entry found below comes from SetChatEditBoxStatus.
    CTestCallLog::Clear();
    m_pWorld->SetChatEditBoxStatus(CString("hello"), TRUE);
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CScreenWorld::SetPendingViewport").empty());
    EXPECT_EQ(CScreenWorld::GetChatEditControlId(nullptr), -1);
}

} // namespace
