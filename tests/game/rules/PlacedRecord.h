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
    std::vector<BYTE> Bytes() const
    {
        return std::vector<BYTE>(this->m_pData, this->m_pData + this->m_nResSizeActual);
    }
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

#include "CDimm.h"
#include "CTessel.h"
#include "RecordSetBuilder.h"

// The demand cycle of a record kind through the resource manager and the game's factory: the
// good bytes as "DMGOOD.<ext>" and the refused bytes as "DMBAD.<ext>". A second demand does not
// parse again; after the last release the kind is unparsed (bEmpty answers whether its views are
// empty then); a null demand still needs its release.
template <class TRes, class TEmpty>
void CheckDemandCycle(
    const char* szExtension, const std::vector<BYTE>& aGood, const std::vector<BYTE>& aBad, TEmpty bEmpty)
{
    RecordSetBuilder set;
    set.Record("DMGOOD", szExtension, aGood);
    set.Record("DMBAD", szExtension, aBad);
    set.Build();
    CDimm& dimm = g_pTessel->cDimm;
    CRes* pRes = dimm.GetResObject(CResRef("DMGOOD"), TRes::RES_TYPE);
    TRes* pGood = dynamic_cast<TRes*>(pRes);
    ASSERT_NE(pGood, nullptr) << szExtension;
    EXPECT_TRUE(bEmpty(*pGood)) << szExtension << ": never demanded";
    ASSERT_NE(pGood->Demand(), nullptr) << szExtension;
    EXPECT_NE(pGood->Demand(), nullptr) << szExtension;
    EXPECT_EQ(pGood->m_nParses, 1) << szExtension;
    EXPECT_FALSE(bEmpty(*pGood)) << szExtension;
    pGood->Release();
    EXPECT_FALSE(bEmpty(*pGood)) << szExtension << ": one demand left";
    pGood->Release();
    EXPECT_EQ(pGood->GetDemands(), 0) << szExtension;
    EXPECT_FALSE(pGood->IsParsed()) << szExtension;
    EXPECT_TRUE(bEmpty(*pGood)) << szExtension << ": released";
    dimm.ReleaseResObject(pRes);

    CRes* pBadRes = dimm.GetResObject(CResRef("DMBAD"), TRes::RES_TYPE);
    TRes* pBad = dynamic_cast<TRes*>(pBadRes);
    ASSERT_NE(pBad, nullptr) << szExtension;
    EXPECT_EQ(pBad->Demand(), nullptr) << szExtension;
    EXPECT_EQ(pBad->GetDemands(), 1) << szExtension;
    pBad->Release();
    EXPECT_EQ(pBad->GetDemands(), 0) << szExtension;
    EXPECT_TRUE(bEmpty(*pBad)) << szExtension;
    dimm.ReleaseResObject(pBadRes);
}
