// CTavrelTessel: the multiplayer session, matchmaking and priority-packet hooks.
#include "CTavrelTessel.h"

void CTavrelTessel::BroadcastProgressBar() { }
void CTavrelTessel::OnMultiplayerSessionOpen(CString& sText1, CString& sText2, CString& sText3)
{
    CTessel::OnMultiplayerSessionOpen(sText1, sText2, sText3);
}
void CTavrelTessel::OnMultiplayerSessionClosing() { }
void CTavrelTessel::OnMultiplayerSessionClosed() { }
void CTavrelTessel::OnMultiplayerPlayerJoin(DWORD /*dwPlayerId*/, const CString& /*sName*/) { }
void CTavrelTessel::OnMultiplayerPlayerVisible(DWORD /*dwPlayerId*/) { }
void CTavrelTessel::OnMultiplayerLeave(DWORD /*dwPlayerId*/, const CString& /*sName*/) { }
BOOL CTavrelTessel::IsPriorityMessage(const BYTE* /*pData*/, DWORD /*nSize*/) { return FALSE; }
BYTE CTavrelTessel::OnMatchmakingQuery(BYTE /*nQuery*/, BYTE** ppData, DWORD* pnSize)
{
    *ppData = NULL;
    *pnSize = 0;
    return FALSE;
}
WORD CTavrelTessel::GetMatchmakingPort() { return 0; }
WORD CTavrelTessel::GetNetworkPort() { return CTessel::GetNetworkPort(); }
void CTavrelTessel::GetMatchmakingGameName(CString& sName) { sName = "tk2vesk"; }
void CTavrelTessel::GetMatchmakingSecretKey(CString& sKey) { sKey = ""; }
