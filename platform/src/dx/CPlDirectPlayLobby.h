// The lobby interface of the session layer: compound addresses are built and read here; the
// program is never started by a lobby, so Connect and the connection settings answer
// DPERR_NOTLOBBIED.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "dx/DPlay.h"

class CPlDirectPlayLobby final : public IDirectPlayLobby3 {
public:
    // One chunk of a compound address, read from outside bytes.
    struct Chunk {
        GUID guidType;
        const BYTE* pData;
        DWORD dwSize;
    };

    // The largest compound address the layer reads.
    static constexpr DWORD MAX_ADDRESS = 4096;

    CPlDirectPlayLobby();

    // Writes [DPAID_TotalSize][elements...] into a new byte string.
    static std::vector<BYTE> BuildAddress(LPCDPCOMPOUNDADDRESSELEMENT pElements, DWORD dwCount);
    // Splits an address of dwSize bytes into its chunks; FALSE (the chunks before it kept) at a
    // chunk that runs past the end.
    static BOOL SplitAddress(const BYTE* pAddress, DWORD dwSize, std::vector<Chunk>* pChunks);
    // The size of an address that starts with DPAID_TotalSize and is at most MAX_ADDRESS bytes;
    // 0 for anything else. pAddress must have at least the first chunk's 24 bytes readable.
    static DWORD AddressSizeOf(const BYTE* pAddress);
    // The address of a TCP/IP player: provider, dotted host and port.
    static std::vector<BYTE> BuildInetAddress(const std::string& sHost, WORD nPort);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Connect(DWORD dwFlags, LPDIRECTPLAY2* lplpDP, IUnknown* pUnk) override;
    HRESULT CreateCompoundAddress(LPCDPCOMPOUNDADDRESSELEMENT lpElements, DWORD dwElementCount,
        LPVOID lpAddress, LPDWORD lpdwAddressSize) override;
    HRESULT EnumAddress(LPDPENUMADDRESSCALLBACK lpEnumAddressCallback, LPCVOID lpAddress, DWORD dwAddressSize,
        LPVOID lpContext) override;
    HRESULT GetConnectionSettings(DWORD dwAppID, LPVOID lpData, LPDWORD lpdwDataSize) override;
    HRESULT SetConnectionSettings(DWORD dwFlags, DWORD dwAppID, LPDPLCONNECTION lpConn) override;

private:
    ~CPlDirectPlayLobby() = default;

    std::atomic<ULONG> m_nRefs;
};
