// The lobby interface of the session layer (CPlDirectPlayLobby.h).
#include "CPlDirectPlayLobby.h"

#include <cstring>

#include "DPlayInternal.h"
#include "stream/CReadStream.h"

// The creator holds the first reference, so an object nobody else has taken dies at its first
// Release.
CPlDirectPlayLobby::CPlDirectPlayLobby()
    : m_nRefs(1)
{
}

// Each chunk is 16 bytes of GUID, 4 bytes of size and then the data, so an address without
// elements is 24 bytes long. The total in the first chunk counts the whole string, that chunk
// included.
std::vector<BYTE> CPlDirectPlayLobby::BuildAddress(LPCDPCOMPOUNDADDRESSELEMENT pElements, DWORD dwCount)
{
    std::vector<BYTE> v;
    PlDPlayPutGuid(v, DPAID_TotalSize);
    PlDPlayPut32(v, 4);
    PlDPlayPut32(v, 0); // patched below
    for (DWORD i = 0; i < dwCount; ++i) {
        PlDPlayPutGuid(v, pElements[i].guidDataType);
        PlDPlayPut32(v, pElements[i].dwDataSize);
        const BYTE* p = static_cast<const BYTE*>(pElements[i].lpData);
        if (p != nullptr) {
            v.insert(v.end(), p, p + pElements[i].dwDataSize);
        } else {
            // A null data pointer still takes up its declared size, filled with zeros, so the
            // length matches what CreateCompoundAddress worked out beforehand.
            v.insert(v.end(), pElements[i].dwDataSize, 0);
        }
    }
    DWORD dwTotal = static_cast<DWORD>(v.size());
    for (int i = 0; i < 4; ++i) {
        v[20 + i] = static_cast<BYTE>(dwTotal >> (8 * i));
    }
    return v;
}

BOOL CPlDirectPlayLobby::SplitAddress(const BYTE* pAddress, DWORD dwSize, std::vector<Chunk>* pChunks)
{
    CReadStream r(pAddress, dwSize);
    while (r.Remaining() > 0) {
        Chunk c;
        c.guidType = PlDPlayGetGuid(r);
        c.dwSize = r.ReadUint32LE();
        // A chunk keeps a pointer and not a copy of its data, so the address bytes must outlive
        // the chunk list.
        c.pData = r.ReadSpan(c.dwSize);
        if (!r.Good() || c.pData == nullptr) {
            return FALSE;
        }
        pChunks->push_back(c);
    }
    return TRUE;
}

DWORD CPlDirectPlayLobby::AddressSizeOf(const BYTE* pAddress)
{
    CReadStream r(pAddress, 24);
    GUID g = PlDPlayGetGuid(r);
    DWORD dwChunk = r.ReadUint32LE();
    DWORD dwTotal = r.ReadUint32LE();
    if (!r.Good() || !IsEqualGUID(g, DPAID_TotalSize) || dwChunk != 4 || dwTotal < 24
        || dwTotal > MAX_ADDRESS) {
        return 0;
    }
    return dwTotal;
}

std::vector<BYTE> CPlDirectPlayLobby::BuildInetAddress(const std::string& sHost, WORD nPort)
{
    DPCOMPOUNDADDRESSELEMENT e[3];
    e[0].guidDataType = DPAID_ServiceProvider;
    e[0].dwDataSize = sizeof(GUID);
    e[0].lpData = const_cast<GUID*>(&DPSPGUID_TCPIP);
    e[1].guidDataType = DPAID_INet;
    // The terminating NUL is part of the element. The elements only point at sHost and nPort,
    // which is enough because BuildAddress copies the bytes before it returns.
    e[1].dwDataSize = static_cast<DWORD>(sHost.size() + 1);
    e[1].lpData = const_cast<char*>(sHost.c_str());
    e[2].guidDataType = DPAID_INetPort;
    e[2].dwDataSize = sizeof(WORD);
    e[2].lpData = &nPort;
    return BuildAddress(e, 3);
}

HRESULT CPlDirectPlayLobby::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (IsEqualGUID(riid, IID_IDirectPlayLobby) || IsEqualGUID(riid, IID_IDirectPlayLobbyA)
        || IsEqualGUID(riid, IID_IDirectPlayLobby2A) || IsEqualGUID(riid, IID_IDirectPlayLobby3A)) {
        AddRef();
        *ppvObject = static_cast<IDirectPlayLobby3*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CPlDirectPlayLobby::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDirectPlayLobby::Release()
{
    // The count is kept in a local because the member no longer exists after the delete.
    ULONG n = --m_nRefs;
    if (n == 0) {
        delete this;
    }
    return n;
}

HRESULT CPlDirectPlayLobby::Connect(DWORD, LPDIRECTPLAY2* lplpDP, IUnknown*)
{
    if (lplpDP != nullptr) {
        *lplpDP = nullptr;
    }
    return DPERR_NOTLOBBIED;
}

HRESULT CPlDirectPlayLobby::CreateCompoundAddress(
    LPCDPCOMPOUNDADDRESSELEMENT lpElements, DWORD dwElementCount, LPVOID lpAddress, LPDWORD lpdwAddressSize)
{
    // The limits on count and element size keep the 32-bit sum below from wrapping: 24 + 64 * (20
    // + 4096) is only 263448.
    if (lpdwAddressSize == nullptr || (lpElements == nullptr && dwElementCount != 0) || dwElementCount > 64) {
        return DPERR_INVALIDPARAMS;
    }
    DWORD dwTotal = 24;
    for (DWORD i = 0; i < dwElementCount; ++i) {
        if (lpElements[i].dwDataSize > MAX_ADDRESS) {
            return DPERR_INVALIDPARAMS;
        }
        dwTotal += 20 + lpElements[i].dwDataSize;
    }
    if (dwTotal > MAX_ADDRESS) {
        return DPERR_INVALIDPARAMS;
    }
    // A null or short buffer is the way to ask for the size: the caller gets the needed length and
    // calls again.
    if (lpAddress == nullptr || *lpdwAddressSize < dwTotal) {
        *lpdwAddressSize = dwTotal;
        return DPERR_BUFFERTOOSMALL;
    }
    std::vector<BYTE> v = BuildAddress(lpElements, dwElementCount);
    memcpy(lpAddress, v.data(), v.size());
    *lpdwAddressSize = static_cast<DWORD>(v.size());
    return DP_OK;
}

HRESULT CPlDirectPlayLobby::EnumAddress(
    LPDPENUMADDRESSCALLBACK lpEnumAddressCallback, LPCVOID lpAddress, DWORD dwAddressSize, LPVOID lpContext)
{
    if (lpEnumAddressCallback == nullptr || (lpAddress == nullptr && dwAddressSize != 0)) {
        return DPERR_INVALIDPARAMS;
    }
    std::vector<Chunk> chunks;
    BOOL bWhole = SplitAddress(static_cast<const BYTE*>(lpAddress), dwAddressSize, &chunks);
    // The chunks before a broken one are still reported, the leading total-size chunk among them.
    // A callback that returns FALSE ends the walk with DP_OK, even if the tail was malformed.
    for (const Chunk& c : chunks) {
        if (!lpEnumAddressCallback(c.guidType, c.dwSize, c.pData, lpContext)) {
            return DP_OK;
        }
    }
    return bWhole ? DP_OK : DPERR_INVALIDPARAMS;
}

HRESULT CPlDirectPlayLobby::GetConnectionSettings(DWORD, LPVOID, LPDWORD)
{
    return DPERR_NOTLOBBIED;
}

HRESULT CPlDirectPlayLobby::SetConnectionSettings(DWORD, DWORD, LPDPLCONNECTION)
{
    return DPERR_NOTLOBBIED;
}
