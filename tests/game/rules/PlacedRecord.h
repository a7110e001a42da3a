// Test helpers for the record wrappers: a wrapper holding a copy of given bytes (parsed with
// ParseLoaded, no resource manager needed), the bytes of a tkdata writer, and a capture of the
// error log's "bad data" lines.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TsLog.h"
#include "stream/CWriteStream.h"

// A wrapper whose loaded bytes are an exactly sized copy of aBytes (so AddressSanitizer sees any
// read past them).
template <class TRes> class CPlacedRecord : public TRes {
public:
    explicit CPlacedRecord(const std::vector<BYTE>& aBytes)
    {
        this->m_pData = new BYTE[aBytes.empty() ? 1 : aBytes.size()];
        if (!aBytes.empty()) {
            memcpy(this->m_pData, aBytes.data(), aBytes.size());
        }
        this->m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        this->m_nResSizeActual = static_cast<DWORD>(aBytes.size());
    }
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(this->m_pData, this->m_pData + this->m_nResSizeActual); }
};

// The bytes a writer's static Write(desc, out, sError) produces.
template <class TWriter, class TDesc> std::vector<BYTE> WrittenRecord(const TDesc& desc)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(TWriter::Write(desc, out, sError)) << sError;
    return out.Buffer();
}

// Turns logging on into a temporary folder for the object's life.
class CErrorLogCapture {
public:
    CErrorLogCapture()
    {
        g_bLoggingOn = 1;
        LogOpenFiles((m_dir / "Test.log").c_str(), (m_dir / "Test.err").c_str());
    }
    ~CErrorLogCapture()
    {
        LogClose();
        g_bLoggingOn = 0;
    }
    // The error log's lines reporting bad data.
    int BadDataLines() const
    {
        const std::string s = m_dir.ReadFile("Test.err");
        int n = 0;
        for (size_t at = s.find("bad data"); at != std::string::npos; at = s.find("bad data", at + 1)) {
            n++;
        }
        return n;
    }
    std::string Text() const { return m_dir.ReadFile("Test.err"); }

private:
    TempDir m_dir;
};
