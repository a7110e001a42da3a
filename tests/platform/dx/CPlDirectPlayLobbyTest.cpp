// Compound addresses, the provider list, the lobby's "not lobbied" answers and the entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DPlayTestSupport.h"
#include "dx/DPlay.h"

using namespace dplaytest;

namespace {

// Checks how compound addresses are built, walked and refused, and what an unbound DirectPlay
// object and a lobby without a launcher answer. The enumeration callbacks copy what they are shown
// into Chunks or Connection through the context pointer, and the tests then examine the copies.
// MakeUnbound supplies objects with no provider yet; InitializeConnection binds such an object
// once, so each address case starts with a new one.
struct Chunks {
    std::vector<GUID> types;
    std::vector<std::vector<BYTE>> data;
};

// Keeps types and data in step, so entry i of both vectors describes the same chunk. The bytes are
// copied, as the enumeration's pointer is good only during the callback. Returning TRUE asks for
// the next chunk.
BOOL TakeChunk(REFGUID guidDataType, DWORD dwDataSize, LPCVOID lpData, LPVOID lpContext)
{
    auto* p = static_cast<Chunks*>(lpContext);
    p->types.push_back(guidDataType);
    const BYTE* b = static_cast<const BYTE*>(lpData);
    p->data.emplace_back(b, b + dwDataSize);
    return TRUE;
}

struct Connection {
    int nCount = 0;
    GUID guid = GUID_NULL;
    std::vector<BYTE> block;
    std::string sName;
};

// Overwrites the entry on each call but counts the calls, so the test can tell that the recorded
// provider was the only one.
BOOL TakeConnection(
    LPCGUID lpguidSP, LPVOID lpConnection, DWORD dwConnectionSize, LPCDPNAME lpName, DWORD, LPVOID lpContext)
{
    auto* p = static_cast<Connection*>(lpContext);
    ++p->nCount;
    p->guid = *lpguidSP;
    const BYTE* b = static_cast<const BYTE*>(lpConnection);
    p->block.assign(b, b + dwConnectionSize);
    p->sName = lpName->lpszShortNameA;
    return TRUE;
}

// Creating with a null provider gives an object that is not bound. QueryInterface adds a
// reference, so after pDP is released the returned pointer holds the only one and the caller must
// release it.
LPDIRECTPLAY4A MakeUnbound()
{
    LPDIRECTPLAY pDP = nullptr;
    EXPECT_EQ(DP_OK, DirectPlayCreate(nullptr, &pDP, nullptr));
    LPDIRECTPLAY4A p4 = nullptr;
    EXPECT_EQ(S_OK, pDP->QueryInterface(IID_IDirectPlay4A, reinterpret_cast<void**>(&p4)));
    pDP->Release();
    return p4;
}

// Built addresses read back chunk by chunk; a cut address gives the chunks before the cut and
// an error; the connection refuses cut, foreign-provider and over-long addresses.
TEST(DPlayAddress, CompoundAddressesRoundTripAndCutOnesAreRefused)
{
    std::vector<BYTE> address = InetAddress("10.1.2.3", 5150);
    LPDIRECTPLAYLOBBY pLobby = nullptr;
    ASSERT_EQ(DP_OK, DirectPlayLobbyCreate(nullptr, &pLobby, nullptr, nullptr, 0));
    Chunks c;
    ASSERT_EQ(DP_OK, pLobby->EnumAddress(&TakeChunk, address.data(), static_cast<DWORD>(address.size()), &c));
    ASSERT_EQ(4u, c.types.size());
    EXPECT_TRUE(IsEqualGUID(DPAID_TotalSize, c.types[0]));
    EXPECT_TRUE(IsEqualGUID(DPAID_ServiceProvider, c.types[1]));
    EXPECT_TRUE(IsEqualGUID(DPAID_INet, c.types[2]));
    EXPECT_STREQ("10.1.2.3", reinterpret_cast<const char*>(c.data[2].data()));
    EXPECT_TRUE(IsEqualGUID(DPAID_INetPort, c.types[3]));
    // The port is stored low byte first: 5150 is 0x141E, hence 0x1E, 0x14.
    EXPECT_EQ((std::vector<BYTE> { 0x1E, 0x14 }), c.data[3]);

    Chunks cut;
    // One missing byte breaks only the last chunk, the port, so the three before it are still
    // delivered.
    EXPECT_EQ(DPERR_INVALIDPARAMS,
        pLobby->EnumAddress(&TakeChunk, address.data(), static_cast<DWORD>(address.size() - 1), &cut));
    EXPECT_EQ(3u, cut.types.size());

    // Cases for InitializeConnection: (address, expected).
    std::vector<BYTE> lying = address;
    // A chunk is a 16-byte GUID, a 4-byte size and then its data, so the total's value starts at
    // offset 20, low byte first. InitializeConnection gets no length and has to rely on this
    // value.
    lying[20] = static_cast<BYTE>(address.size() + 1); // total size one past the real end
    std::vector<BYTE> huge = address;
    // Byte 2 of the total counts in units of 65,536.
    huge[22] = 0x01; // total size 64 KiB and more
    std::vector<BYTE> modem = address;
    // The total-size chunk takes 16 + 4 + 4 = 24 bytes and the next header 20 more, so the
    // provider's GUID lies at offset 44.
    memcpy(modem.data() + 44, &DPSPGUID_MODEM, sizeof(GUID));
    std::vector<BYTE> badPort = InetAddress("127.0.0.1", 0);
    {
        WORD n = 1;
        // The port element declares one byte although a port is a WORD, so the address is well
        // formed as a whole but wrong in that chunk.
        DPCOMPOUNDADDRESSELEMENT e[2]
            = { { DPAID_ServiceProvider, sizeof(GUID), const_cast<GUID*>(&DPSPGUID_TCPIP) },
                  { DPAID_INetPort, 1, &n } };
        DWORD dwSize = 256;
        badPort.resize(dwSize);
        ASSERT_EQ(DP_OK, pLobby->CreateCompoundAddress(e, 2, badPort.data(), &dwSize));
    }
    // Drops the 24-byte total-size chunk, so the address begins with the provider. The zeros added
    // next restore the old length and keep a reader that goes on inside the buffer.
    std::vector<BYTE> noTotal(address.begin() + 24, address.end());
    noTotal.resize(noTotal.size() + 24);
    const struct {
        const char* pszName;
        std::vector<BYTE>* pAddress;
        HRESULT hr;
    } cases[] = {
        { "lying total", &lying, DPERR_INVALIDPARAMS },
        { "huge total", &huge, DPERR_INVALIDPARAMS },
        { "no total", &noTotal, DPERR_INVALIDPARAMS },
        { "modem", &modem, DPERR_UNAVAILABLE },
        { "one-byte port", &badPort, DPERR_INVALIDPARAMS },
        { "good", &address, DP_OK },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pszName);
        LPDIRECTPLAY4A p = MakeUnbound();
        EXPECT_EQ(k.hr, p->InitializeConnection(k.pAddress->data(), 0));
        if (k.hr == DP_OK) {
            // Binding succeeds only once per object; even the same good address is refused the
            // second time.
            EXPECT_EQ(DPERR_ALREADYINITIALIZED, p->InitializeConnection(k.pAddress->data(), 0));
        }
        p->Release();
    }
    pLobby->Release();
}

// Only TCP/IP is listed, its block binds an object, the lobby is absent and the other
// providers cannot be made.
TEST(DPlayAddress, OnlyTcpipIsListedAndTheLobbyAnswersNotLobbied)
{
    LPDIRECTPLAY4A p = MakeUnbound();
    Connection conn;
    ASSERT_EQ(DP_OK, p->EnumConnections(&kApplication, &TakeConnection, &conn, DPCONNECTION_DIRECTPLAY));
    EXPECT_EQ(1, conn.nCount);
    EXPECT_TRUE(IsEqualGUID(DPSPGUID_TCPIP, conn.guid));
    EXPECT_EQ("TCP/IP", conn.sName);
    DPCAPS caps;
    caps.dwSize = sizeof(caps);
    // An unbound object can list connections but has no capabilities to report until a provider is
    // set.
    EXPECT_EQ(DPERR_UNINITIALIZED, p->GetCaps(&caps, 0));
    // The provider's block is used just as it was enumerated, from the copy that TakeConnection
    // made.
    EXPECT_EQ(DP_OK, p->InitializeConnection(conn.block.data(), 0));
    EXPECT_EQ(DP_OK, p->GetCaps(&caps, 0));
    EXPECT_EQ(static_cast<DWORD>(PLDPLAY_MAX_MESSAGE), caps.dwMaxBufferSize);
    p->Release();

    for (const GUID* pGuid : { &DPSPGUID_MODEM, &DPSPGUID_SERIAL, &DPSPGUID_IPX }) {
        // The pointer starts as a non-null marker, so finding null afterwards shows that the
        // failing call cleared it. The marker must never be dereferenced.
        LPDIRECTPLAY pDP = reinterpret_cast<LPDIRECTPLAY>(1);
        EXPECT_EQ(DPERR_UNAVAILABLE, DirectPlayCreate(pGuid, &pDP, nullptr));
        EXPECT_EQ(nullptr, pDP);
    }
    EXPECT_EQ(DPERR_INVALIDPARAMS, DirectPlayCreate(nullptr, nullptr, nullptr));

    LPDIRECTPLAYLOBBY pLobby = nullptr;
    ASSERT_EQ(DP_OK, DirectPlayLobbyCreateA(nullptr, &pLobby, nullptr, nullptr, 0));
    LPDIRECTPLAYLOBBY3A pLobby3 = nullptr;
    ASSERT_EQ(S_OK, pLobby->QueryInterface(IID_IDirectPlayLobby3A, reinterpret_cast<void**>(&pLobby3)));
    DWORD dwSize = 0;
    // A null buffer of size 0 would normally draw a size answer, but the missing lobby session is
    // reported first.
    EXPECT_EQ(DPERR_NOTLOBBIED, pLobby3->GetConnectionSettings(0, nullptr, &dwSize));
    LPDIRECTPLAY2 pConnected = reinterpret_cast<LPDIRECTPLAY2>(1);
    EXPECT_EQ(DPERR_NOTLOBBIED, pLobby3->Connect(0, &pConnected, nullptr));
    EXPECT_EQ(nullptr, pConnected);
    pLobby3->Release();
    pLobby->Release();
}

} // namespace
