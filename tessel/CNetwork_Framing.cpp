// CNetwork: framing, fragments, fetching, the windows' per-step drivers and the frame CRC.
//
// TEMPORARY (the messages-and-network issue): the least form until the framing and window work
// replaces this file: nothing is sent or received, the CRC is the real one.
#include "CNetwork.h"

BOOL CNetwork::SendSpecificMessage(
    CString /*sPlayerName*/, DWORD /*dwFlags*/, BYTE /*nType*/, BYTE /*nSubType*/, BYTE* /*pData*/, DWORD /*dwSize*/)
{
    return FALSE;
}

BOOL CNetwork::SendRawMessage(CString /*sPlayerName*/, DWORD /*dwFlags*/, BYTE* /*pData*/, DWORD /*dwSize*/)
{
    return FALSE;
}

void CNetwork::AddMessageToWindow(DPID /*idTo*/, DWORD /*dwFlags*/, BYTE* /*pData*/, DWORD /*dwSize*/) { }

BYTE* CNetwork::CreateCopyMessage(
    BYTE* /*pData*/, DWORD /*dwSize*/, BYTE /*bCompressed*/, BOOL /*bWindowed*/, int /*nPackets*/)
{
    return NULL;
}

BYTE* CNetwork::FetchMessage(int* /*pFromSlot*/, int* /*pToSlot*/, DWORD* /*pdwSize*/)
{
    return NULL;
}

BOOL CNetwork::IsMessageWaiting()
{
    return FALSE;
}

BYTE* CNetwork::FetchSpecificMessage(CString /*sPlayerName*/, BYTE /*nType*/, BYTE /*nSubType*/, DWORD* /*pdwSize*/)
{
    return NULL;
}

BOOL CNetwork::PeekSpecificMessage(CString /*sPlayerName*/, BYTE /*nType*/, BYTE /*nSubType*/)
{
    return FALSE;
}

BYTE* CNetwork::UncompressMessage(BYTE* /*pData*/, DWORD* /*pdwSize*/)
{
    return NULL;
}

void CNetwork::SlidingWindowSend() { }

void CNetwork::SlidingWindowReceive() { }

void CNetwork::StampCRC(BYTE* pFrame, DWORD dwSize)
{
    if (pFrame == NULL || dwSize < 10) {
        return;
    }
    pFrame[6] = pFrame[7] = pFrame[8] = pFrame[9] = 0;
    DWORD dwCRC = ComputeCRC(pFrame, dwSize);
    pFrame[6] = static_cast<BYTE>(dwCRC >> 24);
    pFrame[7] = static_cast<BYTE>(dwCRC >> 16);
    pFrame[8] = static_cast<BYTE>(dwCRC >> 8);
    pFrame[9] = static_cast<BYTE>(dwCRC);
}

BOOL CNetwork::CheckCRC(BYTE* pFrame, DWORD dwSize)
{
    if (pFrame == NULL || dwSize < 10) {
        return FALSE;
    }
    const DWORD dwStored = (static_cast<DWORD>(pFrame[6]) << 24) | (static_cast<DWORD>(pFrame[7]) << 16)
        | (static_cast<DWORD>(pFrame[8]) << 8) | pFrame[9];
    BYTE abSaved[4] = { pFrame[6], pFrame[7], pFrame[8], pFrame[9] };
    pFrame[6] = pFrame[7] = pFrame[8] = pFrame[9] = 0;
    const DWORD dwCRC = ComputeCRC(pFrame, dwSize);
    for (int i = 0; i < 4; i++) {
        pFrame[6 + i] = abSaved[i];
    }
    return dwCRC == dwStored;
}

DWORD CNetwork::ComputeCRC(const BYTE* pData, DWORD dwSize)
{
    DWORD dwCRC = 0;
    for (DWORD i = 0; i < dwSize; i++) {
        dwCRC = (dwCRC >> 8) ^ m_adwCRCTable[(dwCRC ^ pData[i]) & 0xFF];
    }
    return dwCRC;
}

void CNetwork::InitCRCTable()
{
    for (DWORD n = 0; n < 256; n++) {
        DWORD c = n;
        for (int k = 0; k < 8; k++) {
            c = (c & 1) != 0 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
        }
        m_adwCRCTable[n] = c;
    }
}
