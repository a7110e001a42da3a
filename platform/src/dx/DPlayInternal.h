// What the session layer's files share: its log, the test controls' current values and the
// little-endian wire helpers of its control datagrams.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "PlTypes.h"
#include "stream/CReadStream.h"

// One line to stderr (and to the test log); the text carries no line end.
void PlDPlayLog(const char* pszFormat, ...);

// The test controls (DPlayTestHooks.h) as the layer reads them.
// TRUE: this unreliable datagram is dropped. *pbDouble: it is sent twice.
BOOL PlDPlayUnreliableFault(BOOL* pbDouble);
DWORD PlDPlayServiceWait();
void PlDPlayPeerTimeouts(DWORD* pdwMinimum, DWORD* pdwMaximum);
DWORD PlDPlayJoinWait();

inline BOOL PlDPlaySameGuid(const GUID& a, const GUID& b)
{
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Appending little-endian values to a datagram.
inline void PlDPlayPut8(std::vector<BYTE>& v, BYTE b)
{
    v.push_back(b);
}
inline void PlDPlayPut32(std::vector<BYTE>& v, DWORD d)
{
    for (int i = 0; i < 4; ++i) {
        v.push_back(static_cast<BYTE>(d >> (8 * i)));
    }
}
inline void PlDPlayPutGuid(std::vector<BYTE>& v, const GUID& g)
{
    PlDPlayPut32(v, g.Data1);
    v.push_back(static_cast<BYTE>(g.Data2));
    v.push_back(static_cast<BYTE>(g.Data2 >> 8));
    v.push_back(static_cast<BYTE>(g.Data3));
    v.push_back(static_cast<BYTE>(g.Data3 >> 8));
    v.insert(v.end(), g.Data4, g.Data4 + 8);
}
// A text with a one-byte length, cut to nMax bytes (and at its first NUL).
inline void PlDPlayPutText(std::vector<BYTE>& v, const std::string& s, size_t nMax)
{
    size_t n = s.size() < nMax ? s.size() : nMax;
    v.push_back(static_cast<BYTE>(n));
    v.insert(v.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

inline GUID PlDPlayGetGuid(CReadStream& r)
{
    GUID g;
    g.Data1 = r.ReadUint32LE();
    g.Data2 = r.ReadUint16LE();
    g.Data3 = r.ReadUint16LE();
    r.ReadBytes(g.Data4, 8);
    return g;
}
// A text with a one-byte length of at most nMax bytes; a longer length or a NUL inside sets the
// stream's error.
inline std::string PlDPlayGetText(CReadStream& r, size_t nMax)
{
    BYTE n = r.ReadUint8();
    if (n > nMax) {
        r.SetError();
        return std::string();
    }
    const BYTE* p = r.ReadSpan(n);
    if (p == nullptr) {
        return std::string();
    }
    std::string s(reinterpret_cast<const char*>(p), n);
    if (s.find('\0') != std::string::npos) {
        r.SetError();
        return std::string();
    }
    return s;
}
// A C string cut to nMax bytes; NULL gives the empty string.
inline std::string PlDPlayCut(const char* psz, size_t nMax)
{
    if (psz == nullptr) {
        return std::string();
    }
    size_t n = 0;
    while (n < nMax && psz[n] != '\0') {
        ++n;
    }
    return std::string(psz, n);
}
