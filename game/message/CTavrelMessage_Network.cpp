// CTavrelMessage: the network port (see the header). The default port hands every call to the
// application's network object.
#include "CTavrelMessage.h"

#include "CTessel.h"

namespace {

// The application's network object; without an application object no session is open.
class CApplicationNetworkPort : public CTavrelMessage::CNetworkPort {
public:
    BOOL GetSessionOpen() override { return Net() != nullptr && Net()->GetSessionOpen(); }
    BOOL GetSessionHosting() override { return Net() != nullptr && Net()->GetSessionHosting(); }
    DWORD GetLocalPlayerID() override { return Net() != nullptr ? Net()->GetLocalPlayerID() : 0; }
    void GetLocalPlayerName(CString& sName) override
    {
        sName.Empty();
        if (Net() != nullptr) {
            Net()->GetPlayerName(Net()->GetLocalPlayerLocation(), sName);
        }
    }
    // TEMPORARY (the network object of this layer's transport, landing beside it): the host slot
    // is this machine's own while hosting and unknown on a client until the network object keeps it.
    INT GetHostPlayerSlot() override
    {
        return Net() != nullptr && Net()->GetSessionHosting() ? Net()->GetLocalPlayerLocation() : -1;
    }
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
        if (Net() == nullptr || sName.IsEmpty()) {
            return 0;
        }
        for (INT nSlot = 0; nSlot < CTavrelMessage::MAX_PLAYERS; nSlot++) {
            CString sSlotName;
            Net()->GetPlayerName(nSlot, sSlotName);
            if (sSlotName == sName) {
                return Net()->GetPlayerID(nSlot);
            }
        }
        return 0;
    }
    // TEMPORARY (the network object of this layer's transport, landing beside it): the kicked
    // list, sends and fetches are answered as by a network that carries nothing.
    DWORD GetKickedPlayerID(INT /*nEntry*/) override { return 0; }
    BOOL KickPlayer(DWORD /*idPlayer*/, BOOL /*bImmediate*/) override { return FALSE; }
    BOOL SendSpecificMessage(const CString& /*sPlayerName*/, DWORD /*dwFlags*/, BYTE /*nType*/,
        BYTE /*nSubtype*/, const BYTE* /*pData*/, DWORD /*dwSize*/) override
    {
        return FALSE;
    }
    BOOL SendRawMessage(
        const CString& /*sPlayerName*/, DWORD /*dwFlags*/, const BYTE* /*pData*/, DWORD /*dwSize*/) override
    {
        return FALSE;
    }
    BOOL PeekSpecificMessage(const CString& /*sPlayerName*/, BYTE /*nType*/, BYTE /*nSubtype*/) override
    {
        return FALSE;
    }
    BOOL FetchSpecificMessage(const CString& /*sPlayerName*/, BYTE /*nType*/, BYTE /*nSubtype*/,
        std::vector<BYTE>& /*rMessage*/) override
    {
        return FALSE;
    }
    void SetJoinEnabled(BOOL /*bEnabled*/) override { }
    BOOL SetInSessionOptions() override { return FALSE; }
    void RequestFrame() override
    {
        if (g_pTessel != nullptr) {
            g_pTessel->RequestFrame();
        }
    }

private:
    static CNetwork* Net() { return g_pTessel != nullptr ? &g_pTessel->cNetwork : nullptr; }
};

CApplicationNetworkPort g_applicationNetworkPort;

} // namespace

CTavrelMessage::CNetworkPort& CTavrelMessage::Network()
{
    return m_pNetworkPort != nullptr ? *m_pNetworkPort : g_applicationNetworkPort;
}

void CTavrelMessage::SetNetworkPort(CNetworkPort* pPort)
{
    m_pNetworkPort = pPort;
}
