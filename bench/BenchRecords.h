// What the files of the bench_Records program share: the (entry, reference) pairs whose ratio
// main prints, registered by each file beside its benchmarks, and a record resource holding a
// copy of given bytes (parsed without a resource manager).
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"

// The pairs registered so far, in registration order.
std::vector<std::pair<std::string, std::string>>& RecordBenchRatios();

// Registers one pair at program start: static const CRecordBenchRatio s("BM_X", "BM_Y");
struct CRecordBenchRatio {
    CRecordBenchRatio(const char* szEntry, const char* szReference)
    {
        RecordBenchRatios().emplace_back(szEntry, szReference);
    }
};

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
