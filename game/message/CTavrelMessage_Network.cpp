// CTavrelMessage: the network port (see the header). The default port hands every call to the
// application's network object.
#include "CTavrelMessage.h"

#include "CTessel.h"

namespace {

// The application's network object; without an application object no session is open.
class CApplicationNetworkPort : public CTavrelMessage::CNetworkPort {
public:
    // Net() is asked again on each call, and its null test stands first in the &&, so nothing is
    // dereferenced when the application object is absent.
    BOOL GetSessionOpen() override { return Net() != nullptr && Net()->GetSessionOpen(); }
    BOOL GetSessionHosting() override { return Net() != nullptr && Net()->GetSessionHosting(); }
    DWORD GetLocalPlayerID() override { return Net() != nullptr ? Net()->GetLocalPlayerID() : 0; }
    void GetLocalPlayerName(CString& sName) override
    {
        // The name is emptied first, so a caller that reuses a string does not read the former
        // name when there is no network object.
        sName.Empty();
        if (Net() != nullptr) {
            Net()->GetPlayerName(Net()->GetLocalPlayerLocation(), sName);
        }
    }
    // The absent value is -1 and not 0, because 0 is a valid slot number; for player ids, 0 is the
    // absent value.
    INT GetHostPlayerSlot() override { return Net() != nullptr ? Net()->GetHostPlayerLocation() : -1; }
    DWORD GetPlayerID(INT nSlot) override { return Net() != nullptr ? Net()->GetPlayerID(nSlot) : 0; }
    void GetPlayerName(INT nSlot, CString& sName) override
    {
        sName.Empty();
        if (Net() != nullptr) {
            Net()->GetPlayerName(nSlot, sName);
        }
    }
    INT FindPlayerLocationByID(DWORD idPlayer, BOOL bInvisibleToo) override
    {
        return Net() != nullptr ? Net()->FindPlayerLocationByID(idPlayer, bInvisibleToo) : -1;
    }
    DWORD FindPlayerIDByName(const CString& sName, BOOL /*bInvisibleToo*/) override
    {
        // An empty name is refused before the search, since it would otherwise match the first
        // slot whose name comes back empty.
        if (Net() == nullptr || sName.IsEmpty()) {
            return 0;
        }
        // The slots are searched in rising order and the comparison is exact, case included. If
        // two players bear the same name, the one in the lower slot is found.
        for (INT nSlot = 0; nSlot < CTavrelMessage::MAX_PLAYERS; nSlot++) {
            CString sSlotName;
            Net()->GetPlayerName(nSlot, sSlotName);
            if (sSlotName == sName) {
                return Net()->GetPlayerID(nSlot);
            }
        }
        return 0;
    }
    DWORD GetKickedPlayerID(INT nEntry) override
    {
        return Net() != nullptr ? Net()->GetKickedPlayerID(nEntry) : 0;
    }
    BOOL KickPlayer(DWORD idPlayer, BOOL bImmediate) override
    {
        return Net() != nullptr && Net()->KickPlayer(idPlayer, bImmediate);
    }
    // The network object copies what it sends and never writes to the caller's bytes.
    BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubtype,
        const BYTE* pData, DWORD dwSize) override
    {
        return Net() != nullptr
            && Net()->SendSpecificMessage(
                sPlayerName, dwFlags, nType, nSubtype, const_cast<BYTE*>(pData), dwSize);
    }
    BOOL SendRawMessage(const CString& sPlayerName, DWORD dwFlags, const BYTE* pData, DWORD dwSize) override
    {
        return Net() != nullptr
            && Net()->SendRawMessage(sPlayerName, dwFlags, const_cast<BYTE*>(pData), dwSize);
    }
    BOOL PeekSpecificMessage(const CString& sPlayerName, BYTE nType, BYTE nSubtype) override
    {
        return Net() != nullptr && Net()->PeekSpecificMessage(sPlayerName, nType, nSubtype);
    }
    BOOL FetchSpecificMessage(
        const CString& sPlayerName, BYTE nType, BYTE nSubtype, std::vector<BYTE>& rMessage) override
    {
        // On both FALSE paths rMessage keeps what it held before, so the caller must look at the
        // result before it reads the bytes.
        if (Net() == nullptr) {
            return FALSE;
        }
        DWORD dwSize = 0;
        BYTE* pMessage = Net()->FetchSpecificMessage(sPlayerName, nType, nSubtype, &dwSize);
        if (pMessage == nullptr) {
            return FALSE;
        }
        // The bytes are copied into the caller's vector before the array is freed. The array came
        // from the network object, and this method has to release it with delete[]; the caller
        // owns only the vector.
        rMessage.assign(pMessage, pMessage + dwSize);
        delete[] pMessage;
        return TRUE;
    }
    void SetJoinEnabled(BOOL bEnabled) override
    {
        if (Net() != nullptr) {
            Net()->SetJoinEnabled(bEnabled);
        }
    }
    void GetSessionName(CString& sName) override
    {
        if (Net() != nullptr) {
            sName = Net()->m_sSessionName;
        } else {
            sName.Empty();
        }
    }
    // Only whether a password is set leaves this method, not its text.
    BOOL GetSessionPassworded() override { return Net() != nullptr && !Net()->m_sPassword.IsEmpty(); }
    // The comparison is with 1 exactly, so another nonzero value of the field reads as FALSE.
    BOOL GetJoinEnabled() override { return Net() != nullptr && Net()->m_bJoinEnabled == 1; }
    BOOL SetInSessionOptions() override { return Net() != nullptr && Net()->SetInSessionOptions(); }
    void RequestFrame() override
    {
        if (g_pTessel != nullptr) {
            g_pTessel->RequestFrame();
        }
    }

    void CloseSession(BOOL bImmediate) override
    {
        if (Net() != nullptr) {
            Net()->CloseSession(bImmediate);
        }
    }

private:
    // The pointer leads into the application object, which owns the network object. It is fetched
    // anew for each use and not stored, so it follows g_pTessel when that is set or cleared.
    static CNetwork* Net() { return g_pTessel != nullptr ? &g_pTessel->cNetwork : nullptr; }
};

// The default port holds no data of its own, so it can be constructed before the application
// object exists.
CApplicationNetworkPort g_applicationNetworkPort;

} // namespace

CTavrelMessage::CNetworkPort& CTavrelMessage::Network()
{
    // The port is chosen at each call, so a change through SetNetworkPort takes effect with the
    // next call of Network(). A reference obtained earlier still leads to the former port.
    return m_pNetworkPort != nullptr ? *m_pNetworkPort : g_applicationNetworkPort;
}

void CTavrelMessage::SetNetworkPort(CNetworkPort* pPort)
{
    // Only the pointer is stored, and nothing is deleted here: the port that is replaced stays
    // with its owner, and the new one must live as long as it is set. nullptr brings back the
    // application's port.
    m_pNetworkPort = pPort;
}
