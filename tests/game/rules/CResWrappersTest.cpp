// The game's resource kinds as the resource manager makes them: which signatures each accepts,
// the factory by type code, the demand and release lifecycle with its parse counter, refusals by
// size with their log line, the text holder's demand pair, and one shared resource demanded from
// several threads.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CDimm.h"
#include "CGameEffect.h"
#include "CResArea.h"
#include "CResBIO.h"
#include "CResCHR.h"
#include "CResCreature.h"
#include "CResEffect.h"
#include "CResGame.h"
#include "CResHelper.h"
#include "CResMosaic.h"
#include "CResStore.h"
#include "CResText.h"
#include "CResTile.h"
#include "CResVEF.h"
#include "CResVVC.h"
#include "CResWFX.h"
#include "CResWorldMap.h"
#include "CSignatureWriter.h"
#include "CEffWriter.h"
#include "CTavrelTessel.h"
#include "ShellFixture.h"
#include "CTestTessel.h"
#include "ErrLogCapture.h"
#include "GameResFactory.h"
#include "RecordSetBuilder.h"
#include "stream/CWriteStream.h"

namespace {

std::vector<BYTE> SignatureRecord(const std::string& sSignature, DWORD nSize)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CSignatureWriter::Write(sSignature, nSize, out, sError)) << sError;
    return out.Buffer();
}

std::vector<BYTE> EffFile(const CEffWriter::SEffectBlock& block, const char* szSignature = "EFF V2.0")
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CEffWriter::WriteFile(block, out, sError, szSignature)) << sError;
    return out.Buffer();
}

// One kind of the signatures table: its type, extension, smallest size, the signatures it takes
// and some it refuses, and how to demand it as its own class.
struct SKind {
    WORD nType;
    const char* szExtension;
    DWORD nMinSize;
    std::vector<std::string> aAccepted;
    std::vector<std::string> aRefused;
    // Demands through the class's own Demand; TRUE when data came back. Releases afterwards and
    // checks that the demand count returns to 0.
    std::function<BOOL(CRes*)> fnDemand;
    std::function<BOOL(CRes*)> fnIsKind;
};

template <class T> SKind Kind(const char* szExtension, std::vector<std::string> aAccepted, std::vector<std::string> aRefused)
{
    SKind kind;
    kind.nType = T::RES_TYPE;
    kind.szExtension = szExtension;
    kind.nMinSize = T::MIN_SIZE;
    kind.aAccepted = std::move(aAccepted);
    kind.aRefused = std::move(aRefused);
    kind.fnDemand = [](CRes* pRes) {
        T* pKind = static_cast<T*>(pRes);
        const BOOL bData = pKind->Demand() != nullptr;
        EXPECT_EQ(pKind->GetDemands(), 1);
        pKind->Release();
        EXPECT_EQ(pKind->GetDemands(), 0);
        EXPECT_FALSE(pKind->m_bParsed);
        return bData;
    };
    kind.fnIsKind = [](CRes* pRes) { return dynamic_cast<T*>(pRes) != nullptr; };
    return kind;
}

std::vector<SKind> Kinds()
{
    return {
        Kind<CResCreature>("CRE", { "CRE V1.0" }, { "CRE V1.1", "cre V1.0" }),
        Kind<CResArea>("ARE", { "AREAV1.0" }, { "AREAV1.1" }),
        Kind<CResGame>("GAM", { "GAMEV2.0", "GAMEV2.1" }, { "GAMEV1.1", "GAMEV2.2" }),
        Kind<CResStore>("STO", { "STORV1.0", "STOOV1.0" }, { "STOXV1.0", "STORV1.1" }),
        Kind<CResWorldMap>("WMP", { "WMAPV1.0" }, { "WMAPV1.1" }),
        Kind<CResEffect>("EFF", { "EFF V2.0" }, { "EFF V1.0", "eff V2.0" }),
        Kind<CResCHR>("CHR", { "CHR V1.0", "CHR V2.0", "CHR V2.1" }, { "CHR V1.1", "CHR V2.2" }),
    };
}

CRes* Object(const char* szName, WORD nType)
{
    return g_pTessel->cDimm.GetResObject(CResRef(szName), nType);
}

} // namespace

// Each kind accepts exactly its signatures (padded to its smallest size), refuses the others with
// a null demand and no log line, and comes out of the resource manager as its own class.
TEST(CResWrappersTest, EachKindAcceptsExactlyItsSignatures)
{
    RecordSetBuilder set;
    const std::vector<SKind> kinds = Kinds();
    for (const SKind& kind : kinds) {
        int n = 0;
        for (const std::string& s : kind.aAccepted) {
            set.Record("OK" + std::to_string(n++), kind.szExtension, SignatureRecord(s, kind.nMinSize));
        }
        n = 0;
        for (const std::string& s : kind.aRefused) {
            set.Record("NO" + std::to_string(n++), kind.szExtension, SignatureRecord(s, kind.nMinSize));
        }
    }
    set.Record("ANY", "BIO", { 'x' });
    set.Build();
    ErrLogCapture log;
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.szExtension);
        for (size_t n = 0; n < kind.aAccepted.size(); n++) {
            SCOPED_TRACE(kind.aAccepted[n]);
            CRes* pRes = Object(("OK" + std::to_string(n)).c_str(), kind.nType);
            ASSERT_NE(pRes, nullptr);
            EXPECT_TRUE(kind.fnIsKind(pRes));
            EXPECT_TRUE(kind.fnDemand(pRes));
            g_pTessel->cDimm.ReleaseResObject(pRes);
        }
        for (size_t n = 0; n < kind.aRefused.size(); n++) {
            SCOPED_TRACE(kind.aRefused[n]);
            CRes* pRes = Object(("NO" + std::to_string(n)).c_str(), kind.nType);
            ASSERT_NE(pRes, nullptr);
            EXPECT_FALSE(kind.fnDemand(pRes));
            g_pTessel->cDimm.ReleaseResObject(pRes);
        }
    }
    EXPECT_EQ(log.NewLines(), 0) << log.NewText();
    // Any biography data is accepted, one byte included.
    CRes* pBio = Object("ANY", CResBIO::RES_TYPE);
    ASSERT_NE(dynamic_cast<CResBIO*>(pBio), nullptr);
    CResBIO* pKind = static_cast<CResBIO*>(pBio);
    EXPECT_NE(pKind->Demand(), nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(pKind->GetText())), "x");
    pKind->Release();
    g_pTessel->cDimm.ReleaseResObject(pBio);
}

// Data too short for its kind is refused like a bad signature, with one log line naming the
// resource; the demand still needs its release.
TEST(CResWrappersTest, ShortDataIsRefusedWithOneLogLine)
{
    struct SCase {
        const char* szName;
        const char* szExtension;
        WORD nType;
        std::vector<BYTE> aData;
    };
    const std::vector<SCase> cases = {
        { "SHORTEFF", "EFF", CResEffect::RES_TYPE, EffFile(CEffWriter::SEffectBlock()) },
        { "SHORTCRE", "CRE", CResCreature::RES_TYPE, SignatureRecord("CRE V1.0", 8) },
        { "SHORTSTO", "STO", CResStore::RES_TYPE, SignatureRecord("STORV1.0", 155) },
        { "SHORTGAM", "GAM", CResGame::RES_TYPE, SignatureRecord("GAMEV2.0", 8) },
    };
    RecordSetBuilder set;
    for (const SCase& c : cases) {
        std::vector<BYTE> aData = c.aData;
        aData.pop_back(); // 271 bytes of EFF, 7 of CRE and GAM, 154 of STO
        set.Record(c.szName, c.szExtension, aData);
    }
    set.Build();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        ErrLogCapture log;
        CRes* pRes = Object(c.szName, c.nType);
        ASSERT_NE(pRes, nullptr);
        void* pData = nullptr;
        if (CResEffect* pEff = dynamic_cast<CResEffect*>(pRes)) {
            pData = pEff->Demand();
            EXPECT_EQ(pEff->GetBlock(), nullptr);
            pEff->Release();
        } else if (CResCreature* pCre = dynamic_cast<CResCreature*>(pRes)) {
            pData = pCre->Demand();
            pCre->Release();
        } else if (CResStore* pSto = dynamic_cast<CResStore*>(pRes)) {
            pData = pSto->Demand();
            pSto->Release();
        } else if (CResGame* pGam = dynamic_cast<CResGame*>(pRes)) {
            pData = pGam->Demand();
            pGam->Release();
        }
        EXPECT_EQ(pData, nullptr);
        EXPECT_EQ(pRes->GetDemands(), 0);
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_NE(log.NewText().find(c.szName), std::string::npos) << log.NewText();
        g_pTessel->cDimm.ReleaseResObject(pRes);
    }
}

// The application's factory makes each record kind for its code and keeps the base library's
// and the game's other kinds; the shared factory function makes nothing else.
TEST(CResWrappersTest, TheGameFactoryMakesEachKindForItsCode)
{
    {
        // The application object in a game folder of its own: its destructor writes the ini file.
        ShellFixture shell;
        CTavrelTessel& app = shell.Construct();
        struct SCase {
            WORD nType;
            std::function<bool(CRes*)> fnIs;
        };
        auto is = [](auto* pNull) {
            return [](CRes* p) { return dynamic_cast<decltype(pNull)>(p) != nullptr; };
        };
        const std::vector<SCase> cases = {
            { 1003, is(static_cast<CResTile*>(nullptr)) },
            { 1004, is(static_cast<CResMosaic*>(nullptr)) },
            { 1007, is(static_cast<CResText*>(nullptr)) },
            { 1008, is(static_cast<CResText*>(nullptr)) },
            { 1009, is(static_cast<CResCreature*>(nullptr)) },
            { 1010, is(static_cast<CResArea*>(nullptr)) },
            { 1012, is(static_cast<CResText*>(nullptr)) },
            { 1013, is(static_cast<CResGame*>(nullptr)) },
            { 1014, is(static_cast<CResStore*>(nullptr)) },
            { 1015, is(static_cast<CResWorldMap*>(nullptr)) },
            { 1016, is(static_cast<CResEffect*>(nullptr)) },
            { 1017, is(static_cast<CResText*>(nullptr)) },
            { 1018, is(static_cast<CResCHR*>(nullptr)) },
            { 1019, is(static_cast<CResVVC*>(nullptr)) },
            { 1020, is(static_cast<CResVEF*>(nullptr)) },
            { 1021, is(static_cast<CResWFX*>(nullptr)) },
            { 1022, is(static_cast<CResBIO*>(nullptr)) },
        };
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.nType);
            CRes* pRes = app.AllocResObject(c.nType);
            EXPECT_TRUE(c.fnIs(pRes));
            delete pRes;
        }
        for (WORD nType : { 1003, 1004, 1007, 1008, 1012, 1017, 1021, 1023, 1000, 4 }) {
            EXPECT_EQ(AllocGameResObject(nType), nullptr) << nType;
        }
    }
    CTestTessel::ResetProcessState();
}

// A second demand does not parse again; after the last release every view is empty and a new
// demand parses once more. A never-demanded object answers empty. A refused demand is released
// like any other.
TEST(CResWrappersTest, DemandsParseOnceAndTheLastReleaseForgets)
{
    RecordSetBuilder set;
    set.Record("DMEFF", "EFF", EffFile(CEffWriter::SEffectBlock()));
    set.Record("DMBAD", "EFF", EffFile(CEffWriter::SEffectBlock(), "EFF V1.0"));
    set.Build();
    CResEffect* pEff = static_cast<CResEffect*>(Object("DMEFF", CResEffect::RES_TYPE));
    ASSERT_NE(pEff, nullptr);
    EXPECT_EQ(pEff->GetBlock(), nullptr);
    EXPECT_FALSE(pEff->Parse(nullptr));
    BYTE* pData = static_cast<BYTE*>(pEff->Demand());
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pEff->Demand(), pData);
    EXPECT_EQ(pEff->m_nParses, 1);
    EXPECT_EQ(pEff->GetBlock(), pData + 8);
    EXPECT_TRUE(pEff->Parse(nullptr));
    pEff->Release();
    EXPECT_EQ(pEff->GetBlock(), pData + 8);
    pEff->Release();
    EXPECT_EQ(pEff->GetDemands(), 0);
    EXPECT_FALSE(pEff->m_bParsed);
    EXPECT_EQ(pEff->GetBlock(), nullptr);
    ASSERT_NE(pEff->Demand(), nullptr);
    EXPECT_EQ(pEff->m_nParses, 2);
    pEff->Release();

    CResEffect* pBad = static_cast<CResEffect*>(Object("DMBAD", CResEffect::RES_TYPE));
    ASSERT_NE(pBad, nullptr);
    for (int n = 0; n < 2; n++) {
        EXPECT_EQ(pBad->Demand(), nullptr);
        EXPECT_EQ(pBad->GetBlock(), nullptr);
        EXPECT_EQ(pBad->GetDemands(), 1);
        pBad->Release();
        EXPECT_EQ(pBad->GetDemands(), 0);
    }
    g_pTessel->cDimm.ReleaseResObject(pBad);
    g_pTessel->cDimm.ReleaseResObject(pEff);
}

// The holder's demand pair: FALSE without a name or object; with one it demands and releases the
// object itself.
TEST(CResWrappersTest, TheHolderDemandsAndReleasesTheObjectItHolds)
{
    RuleSetBuilder set;
    set.Table("DMTABLE", "2DA V1.0\n0\nA\nR 1\n");
    set.Build();
    CResHelper<CResText, 1012> none;
    EXPECT_FALSE(none.Demand());
    EXPECT_FALSE(none.Release());
    CResHelper<CResText, 1012> missing(CResRef("DMNONE"));
    EXPECT_EQ(missing.GetRes(), nullptr);
    EXPECT_FALSE(missing.Demand());
    EXPECT_FALSE(missing.Release());
    CResHelper<CResText, 1012> table(CResRef("DMTABLE"));
    ASSERT_NE(table.GetRes(), nullptr);
    EXPECT_TRUE(table.Demand());
    EXPECT_EQ(table.GetRes()->GetDemands(), 1);
    EXPECT_NE(table.GetRes()->m_pData, nullptr);
    EXPECT_TRUE(table.Release());
    EXPECT_EQ(table.GetRes()->GetDemands(), 0);
}

// Two threads demand, read and release one shared EFF 10,000 times each while a third builds
// effects from it through its holder: every view is valid while held (run under the thread
// checker by scripts/test --tsan).
TEST(CResWrappersThreadTest, OneSharedRecordDemandedFromThreeThreads)
{
    CEffWriter::SEffectBlock block;
    block.effectId = 7;
    block.resource = "dmres1";
    RecordSetBuilder set;
    set.Record("DMEFF", "EFF", EffFile(block));
    set.Build();
    CResHelper<CResEffect, CResEffect::RES_TYPE> holder(CResRef("DMEFF"));
    CResEffect* pEff = holder.GetRes();
    ASSERT_NE(pEff, nullptr);
    std::atomic<int> nBad(0);
    std::atomic<bool> bStop(false);
    auto reader = [&] {
        for (int n = 0; n < 10000; n++) {
            BYTE* pData = static_cast<BYTE*>(pEff->Demand());
            const BYTE* pBlock = pEff->GetBlock();
            if (pData == nullptr || pBlock != pData + 8 || memcmp(pBlock, "EFF V2.0", 8) != 0 || pBlock[8] != 7) {
                nBad++;
            }
            pEff->Release();
        }
    };
    std::thread builder([&] {
        while (!bStop.load()) {
            CGameEffect* pEffect = holder.GetEffect();
            if (pEffect == nullptr || pEffect->m_effectId != 7 || pEffect->m_resource != "DMRES1") {
                nBad++;
            }
            delete pEffect;
        }
    });
    std::thread a(reader);
    std::thread b(reader);
    a.join();
    b.join();
    bStop = true;
    builder.join();
    EXPECT_EQ(nBad.load(), 0);
    EXPECT_EQ(pEff->GetDemands(), 0);
    EXPECT_EQ(pEff->GetBlock(), nullptr);
}
