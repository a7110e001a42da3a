// The objects entries of the objects-and-areas benchmark program: variable lookups against a
// hash map, and the object table's share and deny against a plain mutex lock and unlock.
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatios.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CVariableHash.h"

namespace {

// 512 names of scripts' kind ("AREA_VAR_17" ...), with a few spaces and lower case letters.
std::vector<std::string> VariableNames()
{
    std::vector<std::string> aNames;
    for (int i = 0; i < 512; i++) {
        aNames.push_back((i % 3 == 0 ? "quest state " : "AREA_VAR_") + std::to_string(i));
    }
    return aNames;
}

// A 1,024-entry table (the area's 512 grown once) of the 512 names.
void BM_VariableFind(benchmark::State& state)
{
    const std::vector<std::string> aNames = VariableNames();
    CVariableHash table(512);
    for (size_t i = 0; i < aNames.size(); i++) {
        CVariable var;
        aNames[i].copy(var.m_name, sizeof(var.m_name));
        var.m_nValue = static_cast<LONG>(i);
        table.AddKey(var);
    }
    size_t n = 0;
    for (auto _ : state) {
        CVariable* pFound = table.FindKey(aNames[n++ % aNames.size()].c_str());
        benchmark::DoNotOptimize(pFound);
    }
}
BENCHMARK(BM_VariableFind);

// The same names, normalised once, in a hash map.
void BM_VariableFindUnorderedMap(benchmark::State& state)
{
    const std::vector<std::string> aNames = VariableNames();
    std::unordered_map<std::string, LONG> map;
    for (size_t i = 0; i < aNames.size(); i++) {
        map[static_cast<const char*>(CVariableHash::Normalize(aNames[i].c_str()))] = static_cast<LONG>(i);
    }
    size_t n = 0;
    for (auto _ : state) {
        const std::string sKey = static_cast<const char*>(CVariableHash::Normalize(aNames[n++ % aNames.size()].c_str()));
        auto it = map.find(sKey);
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_VariableFindUnorderedMap);
const CBenchRatio s_variableFind("BM_VariableFind", "BM_VariableFindUnorderedMap");

// A table of 300 objects.
struct SObjects {
    SObjects()
        : objects(100, 10)
    {
        for (int i = 0; i < 300; i++) {
            LONG id = CGameObjectArray::INVALID_INDEX;
            objects.Add(&id, new CGameObject, INFINITE);
            ids.push_back(id);
        }
    }
    CGameObjectArray objects;
    std::vector<LONG> ids;
};

// A main-thread share and its release (both under the table's lock).
void BM_ObjectShare(benchmark::State& state)
{
    SObjects table;
    size_t n = 0;
    for (auto _ : state) {
        const LONG id = table.ids[n++ % table.ids.size()];
        CGameObject* pObject = nullptr;
        table.objects.GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE);
        benchmark::DoNotOptimize(pObject);
        table.objects.ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, INFINITE);
    }
}
BENCHMARK(BM_ObjectShare);

// A game-loop deny (under the lock) and its release (without it).
void BM_ObjectDeny(benchmark::State& state)
{
    SObjects table;
    size_t n = 0;
    for (auto _ : state) {
        const LONG id = table.ids[n++ % table.ids.size()];
        CGameObject* pObject = nullptr;
        table.objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        benchmark::DoNotOptimize(pObject);
        table.objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}
BENCHMARK(BM_ObjectDeny);

// One lock and unlock of a std::mutex around the same pointer look-up.
void BM_ObjectMutexLockUnlock(benchmark::State& state)
{
    SObjects table;
    std::vector<CGameObject*> aPointers(table.ids.size(), nullptr);
    std::mutex mutex;
    size_t n = 0;
    for (auto _ : state) {
        mutex.lock();
        CGameObject* pObject = aPointers[n++ % aPointers.size()];
        benchmark::DoNotOptimize(pObject);
        mutex.unlock();
    }
}
BENCHMARK(BM_ObjectMutexLockUnlock);
const CBenchRatio s_objectShare("BM_ObjectShare", "BM_ObjectMutexLockUnlock");
const CBenchRatio s_objectDeny("BM_ObjectDeny", "BM_ObjectMutexLockUnlock");

} // namespace
