// CScreenWorld: stores opened from the world and the end of a visit.
#include "CScreenWorld.h"

#include "CAIObjectType.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessageReturnToWorld.h"
#include "CMessageStartStore.h"
#include "COmnGame.h"
#include "CScreenStore.h"
#include "ScreenWorldTrace.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The null test comes first, so both session helpers answer FALSE when there is no engine object.
BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }
BOOL SessionHost() { return SessionOpen() && g_pTessel->cNetwork.GetSessionHosting(); }

// A refusal's text for every player.
void ShowToAll(STRREF strText)
{
    g_pTavrelTessel->m_cMessageHandler.AddMessage(
        new CMessageDisplayTextRef(static_cast<STRREF>(-1), strText, 0xFFFFFF, 0xFFFFFF, -1, -1, -1), FALSE);
}

void SetStoreLock(COmnGame* pGame, BOOL bInUse, DWORD idPlayer)
{
    // On a client or in single player this does nothing, so callers may set or clear the lock
    // without testing their role first.
    if (SessionHost()) {
        pGame->m_multiplayerSettings.m_bStoreActive = bInUse ? 1 : 0;
        pGame->m_multiplayerSettings.m_idStorePlayer = idPlayer;
    }
}

CString TypeText(const CAIObjectType& type)
{
    CString s;
    s.Format("%d.%d.%d.%d.%d.%d.%d.%ld", type.m_ea, type.m_general, type.m_race, type.m_class, type.m_specific,
        type.m_gender, type.m_align, static_cast<long>(type.m_instanceId));
    return s;
}

} // namespace

// With bNotify set, this machine decides whether the visit is allowed and tells the others;
// without it, the call just opens the store here if this machine should show it.
void CScreenWorld::StartStore(const CAIObjectType& proprietor, const CAIObjectType& customer, const CResRef& store,
    BYTE bNotify, BYTE bShared, BYTE bCheckPermission)
{
    ScreenWorldTrace("CScreenWorld::StartStore %s %s %s %d %d %d", static_cast<const char*>(TypeText(proprietor)),
        static_cast<const char*>(TypeText(customer)), store.GetTerminated().c_str(), bNotify, bShared,
        bCheckPermission);
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CScreenStore* pStore = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL;
    // A program without a store screen (the console's tests) opens nothing.
    if (pStore == NULL || pGame == NULL) {
        return;
    }
    const BOOL bSession = SessionOpen();
    // Outside a session this is FALSE whatever bShared says, and bLocal stays TRUE, so single
    // player skips the permission checks, the lock and the message.
    const BOOL bSharedStore = bSession && bShared && pGame->m_multiplayerSettings.GetRestrictStoreOption();
    BOOL bLocal = TRUE;
    if (bSession) {
        CNetwork& network = g_pTessel->cNetwork;
        CGameObjectArray& objects = pGame->m_cObjectArray;
        const LONG id = customer.m_instanceId;
        CGameObject* pObject = NULL;
        // The preset failure code sends a customer without an id (-1) into the failure branch with
        // no lookup.
        BYTE rc = CGameObjectArray::BAD_INDEX;
        if (id != -1) {
            do {
                rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
            } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        }
        if (rc != CGameObjectArray::SUCCESS) {
            // A customer that can't be reached ends a deciding call with a refusal. A notified
            // machine goes on as not local: it opens a shared store and leaves a private one
            // alone.
            if (bNotify) {
                ShowToAll(STRREF_STORE_REFUSED);
                SetStoreLock(pGame, FALSE, 0);
                return;
            }
            if (bSharedStore) {
                SetStoreLock(pGame, TRUE, 0);
            }
            bLocal = FALSE;
        } else {
            const DWORD idPlayer = static_cast<DWORD>(pObject->m_remotePlayerId);
            // The customer's owning player decides whether the visit is local to this machine.
            bLocal = idPlayer == network.GetLocalPlayerID();
            BOOL bRefused = FALSE;
            if (bNotify) {
                const INT nSlot = network.FindPlayerLocationByID(idPlayer, FALSE);
                // This is the text for a missing permission; CanOpenStore receives its address and
                // can put a more exact reason there.
                STRREF strError = STRREF_STORE_REFUSED;
                if (bCheckPermission
                    && !pGame->m_multiplayerSettings.GetPermission(nSlot, CMultiplayerSettings::PERMISSION_BUY_AND_SELL)) {
                    bRefused = TRUE;
                } else if (bSharedStore && !pGame->CanOpenStore(&strError)) {
                    bRefused = TRUE;
                }
                if (bRefused) {
                    // Every way out of this branch must give the share back once, so the refusal
                    // releases it before its early return.
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                    ShowToAll(strError);
                    SetStoreLock(pGame, FALSE, 0);
                    return;
                }
            }
            // A private store for a remote player leaves the lock as it is.
            if (bSharedStore || bLocal) {
                SetStoreLock(pGame, TRUE, idPlayer);
            }
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }

    // The machine that must show the store (or every machine) opens it.
    if (bNotify && (bSharedStore || !bLocal)) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessageStartStore(proprietor, customer, store, customer.m_instanceId, customer.m_instanceId), FALSE);
    }
    // With bNotify, a remote customer's private store is only announced and ends here, a local
    // private one opens without a message, and a shared one does both.
    if (!bSharedStore && !bLocal) {
        return;
    }
    m_bStoreLocalCustomer = bLocal ? 1 : 0;
    if (!pStore->StartStore(proprietor, customer, store)) {
        // A store the store screen refuses (a type without panels among them) leaves this screen
        // as it was; the host's lock goes.
        SetStoreLock(pGame, FALSE, 0);
        return;
    }
    // If the session opened or closed while the store was being set up, the decisions above no
    // longer hold, so the screen is not switched.
    if (SessionOpen() != bSession) {
        return;
    }
    // The caller's raw flag is kept, not bSharedStore; StopStore tests the session and the
    // restrict option again for itself.
    m_bStoreShared = bShared;
    m_bStoreLeaveAllowed = 1;
    // The main panel is chosen before the store becomes the active engine.
    pStore->SelectMainPanel(pStore->GetFirstPanelId());
    SelectEngine(pStore);
}

void CScreenWorld::StopStore()
{
    ScreenWorldTrace("CScreenWorld::StopStore");
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    // Only the local customer's machine announces the end of a shared visit, so the other machines
    // don't echo it. This must run before m_bStoreShared is cleared below.
    if (pGame != NULL && m_bStoreLocalCustomer && m_bStoreShared && SessionOpen()
        && pGame->m_multiplayerSettings.GetRestrictStoreOption()) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageReturnToWorld(), FALSE);
    }
    if (pGame != NULL) {
        SetStoreLock(pGame, FALSE, 0);
    }
    if (CScreenStore* pStore = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL) {
        pStore->StopStore();
    }
    // The visit is over: a later return to the world announces nothing more.
    m_bStoreShared = 0;
}
