// The item and spell records in bench_Records:
//
//   BM_ParseItm / BM_MemcpyItmLowerBound
//       CResItem::ParseLoaded on an ITM of 8 abilities x 4 feature blocks and 4 equipping
//       blocks, then every ability view and every feature-block view (one field each)
//   BM_ParseSpl / BM_MemcpySplLowerBound
//       the same for an SPL of 8 abilities x 4 blocks and 4 casting blocks
//   BM_ItemAccessors / BM_ItemFieldsReference
//       20 header accessors of a CItem on a loaded ITM (the item demands once and keeps a copy of
//       the header while it holds the resource), beside the same 20 fields read with the
//       little-endian readers from a plain buffer
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRecords.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CResItem.h"
#include "CResSpell.h"
#include "CSplWriter.h"
#include "CTessel.h"
#include "stream/ByteOrder.h"

namespace {

// Times parsing and walking item and spell images against copying them, and the header accessors
// of a CItem against direct reads of the same bytes. ItmBytes and SplBytes build their images
// once, and all entries for a format share them. The accessor entry needs more setup than the
// others: an application object, a resource marked as loaded, and an item pointed at it, in that
// order, before the first accessor is called. The pairs join the list that main in
// BenchRecords.cpp prints, so their strings must match the registered names.
const CRecordBenchRatio s_itm("BM_ParseItm", "BM_MemcpyItmLowerBound");
const CRecordBenchRatio s_spl("BM_ParseSpl", "BM_MemcpySplLowerBound");
const CRecordBenchRatio s_accessors("BM_ItemAccessors", "BM_ItemFieldsReference");

// The application object the demands go through; its threads do nothing.
class CBenchTessel : public CTessel {
public:
    // Demands reach the application through g_pTessel, so the object must exist before the first
    // one.
    CBenchTessel() { g_pTessel = this; }
    void NetworkThreadLoop() override { }
    void ResourceThreadLoop() override { }
    void MainThreadLoop() override { }
    BOOL GetSoundEnvironmentParams(CString, INT*, FLOAT*, FLOAT*, FLOAT*, FLOAT*) override { return FALSE; }
};

// Starts from zeroed bytes and writes n % 300 as 16 bits at offset 0 and n as 32 bits at offset 4.
// The largest n used here is 73, so both fields hold the same number.
ItemEffectBytes Block(int n)
{
    ItemEffectBytes a {};
    WriteUint16LE(a.data(), static_cast<WORD>(n % 300));
    WriteUint32LE(a.data() + 4, static_cast<DWORD>(n));
    return a;
}

// Built once, on the first call, which each entry makes before its timing loop starts.
const std::vector<BYTE>& ItmBytes()
{
    static const std::vector<BYTE> s_a = [] {
        SItmFile item;
        // BM_ItemAccessors checks for this type to see that the item reached its header; change
        // both together.
        item.nItemType = 20;
        item.nPrice = 100;
        for (int i = 0; i < 4; i++) {
            item.aEquipping.push_back(Block(i));
        }
        for (int i = 0; i < 8; i++) {
            SItmAbility a;
            a.nMaxCharges = static_cast<WORD>(i);
            for (int m = 0; m < 4; m++) {
                // Ability i takes numbers 10 * i to 10 * i + 3, so ability 2 holds 20 to 23 and no
                // two abilities share a block number.
                a.aEffects.push_back(Block(10 * i + m));
            }
            item.aAbilities.push_back(a);
        }
        std::vector<BYTE> aBytes;
        std::string sError;
        CItmWriter::Build(item, aBytes, sError);
        return aBytes;
    }();
    return s_a;
}

// The same shape as the item image, with casting blocks in place of equipping blocks and the
// ability number as its minimum caster level.
const std::vector<BYTE>& SplBytes()
{
    static const std::vector<BYTE> s_a = [] {
        SSplFile spell;
        for (int i = 0; i < 4; i++) {
            spell.aCasting.push_back(Block(i));
        }
        for (int i = 0; i < 8; i++) {
            SSplAbility a;
            a.nMinCasterLevel = static_cast<WORD>(i);
            for (int m = 0; m < 4; m++) {
                a.aEffects.push_back(Block(10 * i + m));
            }
            spell.aAbilities.push_back(a);
        }
        std::vector<BYTE> aBytes;
        std::string sError;
        CSplWriter::Build(spell, aBytes, sError);
        return aBytes;
    }();
    return s_a;
}

// One pass parses the image, then reads a field from 44 views: 4 equipping blocks, 8 abilities and
// their 32 blocks.
void BM_ParseItm(benchmark::State& state)
{
    CBenchRecord<CResItem> res(ItmBytes());
    for (auto _ : state) {
        if (!res.ParseLoaded()) {
            state.SkipWithError("the ITM does not parse");
            // The break is needed because SkipWithError does not end the loop itself.
            break;
        }
        DWORD nSum = 0;
        for (int n = 0; n < res.GetEffectCount(); n++) {
            nSum += res.GetEffect(n).GetEffectId();
        }
        for (int n = 0; n < res.GetAbilityCount(); n++) {
            nSum += res.GetAbility(n).GetMaxCharges();
            // Read once per ability, so the inner loop times only the block views.
            const int nBlocks = res.GetAbilityEffectCount(n);
            for (int m = 0; m < nBlocks; m++) {
                nSum += res.GetAbilityEffect(n, m).GetEffectId();
            }
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(ItmBytes().size()));
}

// Walks the spell as BM_ParseItm walks the item, again 44 views in a pass, so the two entries can
// be compared.
void BM_ParseSpl(benchmark::State& state)
{
    CBenchRecord<CResSpell> res(SplBytes());
    for (auto _ : state) {
        if (!res.ParseLoaded()) {
            state.SkipWithError("the SPL does not parse");
            break;
        }
        DWORD nSum = 0;
        for (int n = 0; n < res.GetCastingEffectCount(); n++) {
            nSum += res.GetCastingEffect(n).GetEffectId();
        }
        for (int n = 0; n < res.GetAbilityCount(); n++) {
            nSum += res.GetAbility(n).GetMinCasterLevel();
            const int nBlocks = res.GetAbilityEffectCount(n);
            for (int m = 0; m < nBlocks; m++) {
                nSum += res.GetAbilityEffect(n, m).GetEffectId();
            }
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SplBytes().size()));
}

// The MemcpyBytes of BenchRecords.cpp sits in an unnamed namespace and cannot be reached from
// here, so this file has its own. The buffer is allocated ahead of the loop to keep allocation out
// of the timing.
void MemcpyOf(benchmark::State& state, const std::vector<BYTE>& aBytes)
{
    std::vector<BYTE> aCopy(aBytes.size());
    for (auto _ : state) {
        memcpy(aCopy.data(), aBytes.data(), aBytes.size());
        benchmark::DoNotOptimize(aCopy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(aBytes.size()));
}

void BM_MemcpyItmLowerBound(benchmark::State& state)
{
    MemcpyOf(state, ItmBytes());
}

void BM_MemcpySplLowerBound(benchmark::State& state)
{
    MemcpyOf(state, SplBytes());
}

// A CItem holding a loaded ITM without a resource index (given back before the item goes).
class CBenchItem : public CItem {
public:
    // Sets the item's resource pointer and name directly, so no lookup by name takes place. The
    // item only borrows pRes, which must outlive it.
    explicit CBenchItem(CResItem* pRes)
    {
        m_res.m_pRes = pRes;
        m_res.m_resRef = CResRef("DMBENCH");
    }
    // This body runs before the base class destructor, which therefore finds no resource to give
    // back.
    ~CBenchItem() override
    {
        m_res.m_pRes = nullptr;
        m_res.m_resRef = CResRef();
    }
};

void BM_ItemAccessors(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count; the
    // static keeps it to one application object, which stays alive because g_pTessel points at it.
    static CBenchTessel* s_pTessel = new CBenchTessel();
    (void)s_pTessel;
    CBenchRecord<CResItem> res(ItmBytes());
    // Loaded as far as the resource manager can tell: a loose-file locator, every byte read.
    res.m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
    res.m_dwID = 0xFFF00000;
    res.m_nBytesRead = res.m_nResSizeFile;
    // Declared after res, so it is destroyed first and lets go of the resource while that still
    // exists.
    CBenchItem item(&res);
    // This first accessor also triggers the demand, keeping it out of the timed loop. Any answer
    // but the 20 set in ItmBytes means the header was not reached, and timing it would be
    // pointless.
    if (item.GetItemType() != 20) {
        state.SkipWithError("the ITM cannot be demanded");
        return;
    }
    for (auto _ : state) {
        // Adds 20 fields; BM_ItemFieldsReference must add the same ones for the ratio to mean
        // anything.
        DWORD nSum = item.GetItemType() + item.GetFlagsFile() + item.GetUsability() + item.GetKitUsability()
            + item.GetMinLevel() + item.GetMinSTR() + item.GetMinSTRExtra() + item.GetMinINT()
            + item.GetMinDEX() + item.GetMinWIS() + item.GetMinCON() + item.GetMinCHR()
            + item.GetProficiencyType() + item.GetPrice() + item.GetMaxStackAmount() + item.GetLore()
            + item.GetWeight() + item.GetNameStrRef() + item.GetDescriptionStrRef() + item.GetAnimationType();
        benchmark::DoNotOptimize(nSum);
    }
}

// Reads the fields at fixed offsets from its own copy of the image, with no item or resource
// involved.
void BM_ItemFieldsReference(benchmark::State& state)
{
    const std::vector<BYTE> aBytes = ItmBytes();
    const BYTE* p = aBytes.data();
    benchmark::DoNotOptimize(p);
    for (auto _ : state) {
        // Repeated inside the loop so that the compiler cannot work out the sum once and reuse it.
        benchmark::DoNotOptimize(p);
        // The terms follow the order of the accessors. Two fields are not plain little-endian
        // reads: the kit usability is put together from four separate bytes, highest first, so 1,
        // 2, 3, 4 give 0x01020304, and the animation type takes 0x22 as its high byte and 0x23 as
        // its low one. The casts to DWORD come before the shifts because a BYTE would otherwise be
        // promoted to a signed int.
        DWORD nSum = ReadUint16LE(p + 0x1C) + ReadUint32LE(p + 0x18) + ReadUint32LE(p + 0x1E)
            + (static_cast<DWORD>(p[0x29]) << 24 | static_cast<DWORD>(p[0x2B]) << 16
                | static_cast<DWORD>(p[0x2D]) << 8 | p[0x2F])
            + p[0x24] + p[0x26] + p[0x28] + p[0x2A] + p[0x2C] + p[0x2E] + p[0x30] + p[0x32] + p[0x31]
            + ReadUint32LE(p + 0x34) + ReadUint16LE(p + 0x38) + ReadUint16LE(p + 0x42)
            + ReadUint32LE(p + 0x4C) + ReadUint32LE(p + 0x08) + ReadUint32LE(p + 0x50)
            + (static_cast<DWORD>(p[0x22]) << 8 | p[0x23]);
        benchmark::DoNotOptimize(nSum);
    }
}

} // namespace

// This file has no main of its own; registering here is enough for the one in BenchRecords.cpp to
// run these entries.
BENCHMARK(BM_ParseItm);
BENCHMARK(BM_MemcpyItmLowerBound);
BENCHMARK(BM_ParseSpl);
BENCHMARK(BM_MemcpySplLowerBound);
BENCHMARK(BM_ItemAccessors);
BENCHMARK(BM_ItemFieldsReference);
