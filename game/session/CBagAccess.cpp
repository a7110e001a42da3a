// CBagAccess: one operation's access to a bag's store (see the header).
#include "CBagAccess.h"

#include <string>

#include "CItem.h"
#include "CMessageDemandServerStore.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

namespace {

// The first character sits in the lowest byte: 0x53 is 'S', then 0x54 'T', 0x4F 'O', 0x52 'R'.
// VERSION_V10 is laid out the same way.
constexpr DWORD SIGNATURE_STOR = 0x524F5453; // "STOR"
constexpr DWORD VERSION_V10 = 0x302E3156; // "V1.0"

// Returns a temporary that lives to the end of the calling expression; Open copies it into a
// CString there.
CResRef::Terminated Name(const CResRef& res) { return res.GetTerminated(); }

} // namespace

// The session role is read once here, so every later step of this access follows the same branch.
CBagAccess::CBagAccess(COmnGame& game, const CResRef& bag)
    : m_game(game)
    , m_bag(bag)
    , m_bClient(SessionServices::IsClient())
    , m_bHost(SessionServices::IsHost())
{
}

// m_bHostHolds records that the host keeps the store for this access and that Close owes a
// release. On FALSE it is not set here.
BOOL CBagAccess::Open()
{
    if (m_bHost) {
        m_game.ServerStoreDemand(m_bag, TRUE);
        if (m_game.GetServerStore(m_bag) == nullptr) {
            return FALSE;
        }
        m_bHostHolds = TRUE;
        m_store.Unmarshal(m_bag);
        return TRUE;
    }
    if (m_bClient) {
        m_store.Unmarshal(m_bag);
        // A valid temp copy is used as it stands, without telling the host; the demand then waits
        // for the first change. Otherwise the store is fetched, and m_bHostHolds stops BeginChange
        // from sending a second demand.
        if (!m_store.m_bTempCopy || m_store.m_nFileType != SIGNATURE_STOR || m_store.m_nFileVersion != VERSION_V10) {
            if (g_pTavrelTessel == nullptr
                || !g_pTavrelTessel->m_cTavrelMessage.DemandResourceFromServer(
                    CString(Name(m_bag).c_str()), CStore::RES_TYPE, TRUE, TRUE, TRUE)) {
                if (g_pTessel != nullptr) {
                    g_pTessel->cNetwork.CloseSession(TRUE);
                }
                m_store.Clear();
                m_bFetchFailed = TRUE;
                return FALSE;
            }
            m_store.Unmarshal(m_bag);
            m_bHostHolds = TRUE;
        }
        return TRUE;
    }
    m_store.Unmarshal(m_bag);
    return TRUE;
}

void CBagAccess::Take(INT n)
{
    // The name is read before TakeItem, since the message and the host's held store both need it
    // after the entry has been taken.
    const CResRef item = m_store.GetItemResRef(n);
    BeginChange();
    m_store.TakeItem(n);
    if (m_bHost || m_bClient) {
        SessionServices::SendGameMessage(new CMessageStoreRemoveItem(m_bag, item, -1, -1));
    }
    if (m_bHost) {
        CStore* pHeld = m_game.GetServerStore(m_bag);
        if (pHeld != nullptr) {
            // The held store was written out just before this copy was read: the entries agree
            // unless the held store dropped its empty entries when it was first demanded.
            pHeld->TakeItem(pHeld->GetItemResRef(n) == item ? n : pHeld->FindItem(item, FALSE, FALSE));
        }
    }
    EndChange();
}

// Same order as Take: demand, own copy, message, then the host's held store.
void CBagAccess::Add(CItem& item)
{
    BeginChange();
    m_store.AddItem(item);
    if (m_bHost || m_bClient) {
        CCreatureFileItem record;
        item.GetCreatureFileItem(&record);
        SessionServices::SendGameMessage(new CMessageStoreAddItem(m_bag, record, -1, -1));
    }
    if (m_bHost) {
        CStore* pHeld = m_game.GetServerStore(m_bag);
        if (pHeld != nullptr) {
            pHeld->AddItem(item);
        }
    }
    EndChange();
}

// bWrite counts only outside a session; host and client just give up their hold.
void CBagAccess::Close(BOOL bWrite)
{
    if (m_bHost) {
        if (m_bHostHolds) {
            m_game.ServerStoreRelease(m_bag);
        }
    } else if (m_bClient) {
        if (m_bHostHolds) {
            SessionServices::SendGameMessage(new CMessageReleaseServerStore(m_bag, -1, -1));
        }
    } else if (bWrite) {
        m_store.Marshal(m_game.m_sTempDir);
    }
}

// Must run before the change message, so that the host is asked for the store first. The flag
// limits this to one demand per access.
void CBagAccess::BeginChange()
{
    if (m_bClient && !m_bHostHolds) {
        SessionServices::SendGameMessage(new CMessageDemandServerStore(m_bag, -1, -1));
        m_bHostHolds = TRUE;
    }
}

void CBagAccess::EndChange()
{
    if (m_bClient) {
        CStore::FlagTempCopy(m_bag);
    }
}
