// The record entries of the objects-and-areas benchmark program: reading and writing a large area
// record (a 5120 × 3840 area: 200 actors, each with a creature file of 724 known spells of one
// level, listed in file order and not in name order; 300 variables, 50 entry points, 100 doors,
// 100 trigger regions and 100 containers with their vertices and items, the 161 × 121 explored
// bitmap), each beside its reference in the same run.
//
//   BM_AreaUnmarshal            CGameArea::Unmarshal of the record into a new area (the area and
//                               its objects are taken down outside the timing)
//   BM_AreaUnmarshalPlainLowerBound the same bytes read field by field through the bounds-checked
//                               stream into plain structs
//   BM_AreaActorsBuild          the 200 creatures built from the same creature bytes by the
//                               constructor the reading calls, without the area (the reference
//                               of the actors' part; the rest of the reading is the area's)
//   BM_AreaMarshal              CGameArea::Marshal of the loaded area
//   BM_AreaMarshalMemcpyLowerBound memcpy of a record of the same size
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchAlignedBytes.h"
#include "BenchRatios.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "stream/CReadStream.h"

namespace {

// The benchmark's data set and its area record, made once.
CAreaFixture& Fixture()
{
    static CAreaFixture* s_pFixture = nullptr;
    if (s_pFixture == nullptr) {
        s_pFixture = new CAreaFixture("ZZBENCH", 80, 60);
        AreaRecordBuilder& are = s_pFixture->Record();
        are.Explored(5120, 3840, 0x5A);
        for (int i = 0; i < 200; i++) {
            are.AddActor(static_cast<WORD>(100 + i * 20), 500, 724, "ZZCREAT" + std::to_string(i % 10),
                static_cast<BYTE>(i));
        }
        for (int i = 0; i < 300; i++) {
            are.AddVariable("Var" + std::to_string(i), i);
        }
        for (int i = 0; i < 50; i++) {
            are.AddEntryPoint("Entry" + std::to_string(i), static_cast<WORD>(i * 90), 300);
        }
        for (int i = 0; i < 100; i++) {
            ARE_RAW& door = are.AddDoor(0x21);
            door.aVertexLists = { { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } }, {}, { { 5, 5 }, { 6, 6 } }, {} };
            ARE_RAW& region = are.AddRegion(0x41);
            region.aVertexLists[0] = { { 7, 7 }, { 8, 8 }, { 9, 9 }, { 10, 10 } };
            ARE_RAW& container = are.AddContainer(0x11);
            container.aVertexLists[0] = { { 11, 11 }, { 12, 12 }, { 13, 13 } };
            container.aItems = { std::vector<BYTE>(20, 1), std::vector<BYTE>(20, 2) };
        }
        s_pFixture->Build();
    }
    return *s_pFixture;
}

// Takes down the objects a reading made, as the game does when they leave it: off the ally list
// too (else the list grows with every round and each reading's look-ups in it with it).
void DeleteObjects(COmnGame& game, CGameObjectArray& table)
{
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        if (table.m_pArray[i].m_nCheckId == -1 || table.m_pArray[i].m_pObject == nullptr) {
            continue;
        }
        game.RemoveCharacterFromAllies(table.m_pArray[i].m_pObject.load()->GetId());
        CGameObject* pObject = nullptr;
        if (table.Delete(table.m_pArray[i].m_pObject.load()->GetId(), CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            == CGameObjectArray::SUCCESS) {
            delete pObject;
        }
    }
}

void BM_AreaUnmarshal(benchmark::State& state)
{
    CAreaFixture& fx = Fixture();
    const std::vector<BYTE>& record = fx.RecordBytes();
    COmnGame& game = fx.Game();
    for (auto _ : state) {
        auto pArea = std::make_unique<CGameArea>(0);
        pArea->m_resRef = CResRef("ZZBENCH");
        if (!pArea->Unmarshal(record.data(), static_cast<LONG>(record.size()), FALSE)) {
            state.SkipWithError("the record was refused");
            break;
        }
        state.PauseTiming();
        DeleteObjects(game, game.m_cObjectArray);
        pArea.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(record.size()));
}
BENCHMARK(BM_AreaUnmarshal)->Unit(benchmark::kMicrosecond);

// The plain reference: each section of the table read field by field into plain structs.
struct SPlainActor {
    BYTE name[32];
    WORD x, y, x2, y2;
    DWORD flags;
    DWORD expiry, schedule, data, size;
    BYTE creature[8];
};

void BM_AreaUnmarshalPlainLowerBound(benchmark::State& state)
{
    const std::vector<BYTE>& record = Fixture().RecordBytes();
    std::vector<SPlainActor> actors;
    std::vector<BYTE> creatureData;
    std::vector<BYTE> other;
    for (auto _ : state) {
        CReadStream in(record.data(), static_cast<DWORD>(record.size()));
        in.Seek(0x54);
        const DWORD nActorOffset = in.ReadUint32LE();
        const WORD nActors = in.ReadUint16LE();
        actors.assign(nActors, SPlainActor {});
        in.Seek(nActorOffset);
        for (SPlainActor& a : actors) {
            in.ReadBytes(a.name, 32);
            a.x = in.ReadUint16LE();
            a.y = in.ReadUint16LE();
            a.x2 = in.ReadUint16LE();
            a.y2 = in.ReadUint16LE();
            a.flags = in.ReadUint32LE();
            in.Skip(0x38 - 0x2C);
            a.expiry = in.ReadUint32LE();
            in.Skip(4);
            a.schedule = in.ReadUint32LE();
            in.Skip(0x80 - 0x44);
            in.ReadResRef(a.creature);
            a.data = in.ReadUint32LE();
            a.size = in.ReadUint32LE();
            in.Skip(128);
        }
        for (const SPlainActor& a : actors) {
            CReadStream block;
            if (in.SubStream(a.data, a.size, block)) {
                creatureData.resize(a.size);
                block.ReadBytes(creatureData.data(), a.size);
            }
        }
        // The other sections as whole records.
        const DWORD aTable[][3] = { { 0x88, 0x8C, 84 }, { 0x68, 0x6C, 104 }, { 0xA8, 0xA4, 200 }, { 0x5C, 0x5A, 196 },
            { 0x70, 0x74, 192 }, { 0x7C, 0x80, 4 }, { 0x78, 0x76, 20 } };
        for (const auto& t : aTable) {
            in.Seek(t[0]);
            const DWORD nOffset = in.ReadUint32LE();
            in.Seek(t[1]);
            const DWORD nCount = in.ReadUint16LE();
            in.Seek(nOffset);
            other.resize(static_cast<size_t>(nCount) * t[2]);
            in.ReadBytes(other.data(), static_cast<DWORD>(other.size()));
        }
        benchmark::DoNotOptimize(actors.data());
        benchmark::DoNotOptimize(other.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(record.size()));
}
BENCHMARK(BM_AreaUnmarshalPlainLowerBound)->Unit(benchmark::kMicrosecond);

// The reference of the actors' part of the reading: the 200 creatures built from the same
// creature bytes with the same constructor the area's reading calls (each taken into the object
// table; taken down outside the timing), without the area: no placing, no lists, no other
// section. Its ratio to BM_AreaUnmarshal is the share of the reading the creatures take.
void BM_AreaActorsBuild(benchmark::State& state)
{
    CAreaFixture& fx = Fixture();
    const std::vector<BYTE>& record = fx.RecordBytes();
    COmnGame& game = fx.Game();
    CReadStream in(record.data(), static_cast<DWORD>(record.size()));
    in.Seek(0x54);
    const DWORD nActorOffset = in.ReadUint32LE();
    const WORD nActors = in.ReadUint16LE();
    std::vector<std::pair<DWORD, DWORD>> aCreatures;
    for (WORD n = 0; n < nActors; n++) {
        in.Seek(nActorOffset + static_cast<DWORD>(n) * 0x110 + 0x88);
        const DWORD nData = in.ReadUint32LE();
        const DWORD nSize = in.ReadUint32LE();
        if (nData != 0 && nSize != 0 && static_cast<size_t>(nData) + nSize <= record.size()) {
            aCreatures.emplace_back(nData, nSize);
        }
    }
    if (aCreatures.size() != nActors) {
        state.SkipWithError("an actor has no creature bytes in the record");
        return;
    }
    std::vector<CGameSprite*> aBuilt;
    for (auto _ : state) {
        for (const auto& [nData, nSize] : aCreatures) {
            aBuilt.push_back(new CGameSprite(record.data() + nData, static_cast<LONG>(nSize)));
        }
        state.PauseTiming();
        for (CGameSprite* p : aBuilt) {
            if (!p->IsValid()) {
                state.SkipWithError("a creature was refused");
            }
        }
        aBuilt.clear();
        DeleteObjects(game, game.m_cObjectArray);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AreaActorsBuild)->Unit(benchmark::kMicrosecond);

CGameArea* LoadedArea()
{
    static CGameArea* s_pArea = nullptr;
    if (s_pArea == nullptr) {
        CAreaFixture& fx = Fixture();
        s_pArea = fx.Load();
        if (s_pArea != nullptr) {
            CAreaFixture::JoinLists(*s_pArea, fx.Game());
        }
    }
    return s_pArea;
}

void BM_AreaMarshal(benchmark::State& state)
{
    CGameArea* pArea = LoadedArea();
    if (pArea == nullptr) {
        state.SkipWithError("the area did not load");
        return;
    }
    DWORD nLast = 0;
    for (auto _ : state) {
        BYTE* p = nullptr;
        DWORD n = 0;
        pArea->Marshal(&p, &n, FALSE);
        benchmark::DoNotOptimize(p);
        delete[] p;
        nLast = n;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * nLast);
}
BENCHMARK(BM_AreaMarshal)->Unit(benchmark::kMicrosecond);

void BM_AreaMarshalMemcpyLowerBound(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Fixture().RecordBytes();
    CBenchAlignedBytes record(bytes.size());
    memcpy(record.data(), bytes.data(), bytes.size());
    CBenchAlignedBytes copy(record.size());
    for (auto _ : state) {
        memcpy(copy.data(), record.data(), record.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(record.size()));
}
BENCHMARK(BM_AreaMarshalMemcpyLowerBound)->Unit(benchmark::kMicrosecond);

const CBenchRatio s_unmarshal("BM_AreaUnmarshal", "BM_AreaUnmarshalPlainLowerBound");
const CBenchRatio s_unmarshalActors("BM_AreaUnmarshal", "BM_AreaActorsBuild");
const CBenchRatio s_marshal("BM_AreaMarshal", "BM_AreaMarshalMemcpyLowerBound");

} // namespace
