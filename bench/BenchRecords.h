// What the files of the bench_Records program share: a record resource holding a copy of given
// bytes (parsed without a resource manager). Each file registers its (entry, reference) pairs
// with CBenchRatio (BenchRatios.h).
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"

#include "BenchRatios.h"

// A record wrapper whose loaded bytes are a copy of aBytes.
template <class TRes> class CBenchRecord : public TRes {
public:
    explicit CBenchRecord(const std::vector<BYTE>& aBytes)
    {
        this->m_pData = new BYTE[aBytes.empty() ? 1 : aBytes.size()];
        if (!aBytes.empty()) {
            memcpy(this->m_pData, aBytes.data(), aBytes.size());
        }
        this->m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        this->m_nResSizeActual = static_cast<DWORD>(aBytes.size());
    }
};
