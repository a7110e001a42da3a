// The resource manager under load from every thread that uses it at once: the resource thread,
// a game loop that requests, cancels, reprioritises, dumps and changes the key table and the
// search directories, three readers that demand and check what they get, and a thread copying a
// disc archive into the cache and evicting it. Each thread does a fixed number of operations.
// Run under ThreadSanitizer by scripts/test --tsan, and in the ordinary sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CBiffFile.h"
#include "CBiffFixture.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CKeyFixture.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CRes.h"

namespace {

constexpr int RESOURCES = 300;
constexpr int OVERRIDDEN = 30; // S000..S029 also in the override folder
constexpr int OVERRIDDEN_AGAIN = 15; // S000..S014 also in the second override folder
constexpr WORD TYPE = 1012;
constexpr DWORD BUDGET = 8000000;
constexpr DWORD MAX_SIZE = 700000;
constexpr int PAST_END = RESOURCES - 3; // the last file of archive 0 declares more than it holds
constexpr DWORD PAST_END_EXTRA = 1000;
constexpr int READERS = 3;
constexpr int READER_OPERATIONS = 600;
constexpr int GAME_ITERATIONS = 1500;
constexpr int CACHE_ITERATIONS = 20;
constexpr int PHASES = 2;
constexpr int GAME_HOLDERS = 6;
constexpr int COLLIDE_EVERY = 40;

const char* const ARCHIVES[3] = { "data\\STRESS0.bif", "data\\STRESS1.bif", "data\\STRESS2.bif" };
const char* const ARCHIVE_PATHS[3]
    = { "hd0:\\data\\STRESS0.bif", "hd0:\\data\\STRESS1.bif", "cd1:\\data\\STRESS2.bif" };
const WORD ARCHIVE_FLAGS[3] = { 0x001, 0x001, 0x004 };

std::string Name(int i)
{
    char szName[16];
    snprintf(szName, sizeof(szName), "S%03d", i);
    return szName;
}

// Sizes from 0 to 700,000: mostly small, every tenth large, a few empty.
DWORD SizeOf(int i, DWORD nVersion)
{
    if (i % 37 == 0) {
        return 0;
    }
    if (i % 10 == 3) {
        return (static_cast<DWORD>(i) * 7919u + nVersion * 1000u) % (MAX_SIZE + 1);
    }
    return (static_cast<DWORD>(i) * 131u + nVersion * 17u) % 20000u + 1;
}

// Names the game loop dumps; no reader demands them (a dump frees data under any demander).
bool IsDumpName(int i)
{
    return i % 10 == 9;
}

class CDimmStressTest : public CDimmFixture {
protected:
    CDimmStressTest() { m_bAutoStart = FALSE; }

    void BuildStressTree()
    {
        CBiffFixture biffs[3];
        std::vector<DWORD> aIndex(RESOURCES);
        for (int i = 0; i < RESOURCES; i++) {
            aIndex[i] = biffs[i % 3].AddFile(Name(i).c_str(), TYPE, SizeOf(i, 1), 1);
        }
        CKeyFixture key;
        for (int a = 0; a < 3; a++) {
            std::vector<BYTE> aBytes = biffs[a].Build();
            ASSERT_FALSE(aBytes.empty()) << biffs[a].GetError();
            if (a == PAST_END % 3) {
                // The last file entry declares more bytes than the archive holds.
                const DWORD nEntries = aBytes[16] | (aBytes[17] << 8) | (aBytes[18] << 16) | (aBytes[19] << 24);
                BYTE* pSize = &aBytes[nEntries + aIndex[PAST_END] * 16 + 8];
                const DWORD nSize = (pSize[0] | (pSize[1] << 8) | (pSize[2] << 16) | (pSize[3] << 24)) + PAST_END_EXTRA;
                for (int k = 0; k < 4; k++) {
                    pSize[k] = static_cast<BYTE>(nSize >> (8 * k));
                }
            }
            ASSERT_TRUE(WriteFile(ARCHIVE_PATHS[a], aBytes));
            key.AddArchive(ARCHIVES[a], static_cast<DWORD>(aBytes.size()), ARCHIVE_FLAGS[a]);
        }
        for (int i = 0; i < RESOURCES; i++) {
            ASSERT_TRUE(key.AddResource(Name(i).c_str(), TYPE, (static_cast<DWORD>(i % 3) << 20) | aIndex[i]));
        }
        std::vector<BYTE> aKey = key.Build();
        ASSERT_FALSE(aKey.empty()) << key.GetError();
        ASSERT_TRUE(WriteKey(aKey));
        for (int i = 0; i < OVERRIDDEN; i++) {
            ASSERT_TRUE(WriteFile("hd0:\\override\\" + Name(i) + ".2da",
                CBiffFixture::Payload(Name(i).c_str(), TYPE, 2, 0, SizeOf(i, 2))));
        }
        for (int i = 0; i < OVERRIDDEN_AGAIN; i++) {
            ASSERT_TRUE(WriteFile("hd0:\\override2\\" + Name(i) + ".2DA",
                CBiffFixture::Payload(Name(i).c_str(), TYPE, 3, 0, SizeOf(i, 3))));
        }
        // The expected bytes of every version.
        m_aExpected.resize(RESOURCES);
        for (int i = 0; i < RESOURCES; i++) {
            for (DWORD v = 1; v <= 3; v++) {
                m_aExpected[i].push_back(CBiffFixture::Payload(Name(i).c_str(), TYPE, v, 0, SizeOf(i, v)));
            }
        }
    }

    // The data of a demand are exactly one version of the resource.
    bool IsOneVersion(int i, const void* pData, DWORD nSize) const
    {
        for (const std::vector<BYTE>& aVersion : m_aExpected[i]) {
            if (aVersion.size() == nSize && memcmp(aVersion.data(), pData, nSize) == 0) {
                return true;
            }
        }
        return false;
    }

    void Reader(int nReader, std::barrier<>& collide, std::atomic<int>& nFailures, std::atomic<int>& nServed)
    {
        std::mt19937 random(1000 + nReader);
        for (int n = 0; n < READER_OPERATIONS; n++) {
            int i = static_cast<int>(random() % RESOURCES);
            const bool bCollide = n % COLLIDE_EVERY == 0;
            if (bCollide) {
                // All readers take the same resource, dumped beforehand when possible, at once.
                i = (n / COLLIDE_EVERY * 7) % RESOURCES;
            }
            if (IsDumpName(i)) {
                i = (i + 1) % RESOURCES;
            }
            CRes* pRes = Dimm().GetResObject(CResRef(Name(i).c_str()), TYPE);
            if (pRes == nullptr) {
                ADD_FAILURE() << Name(i) << " has no object";
                nFailures++;
                continue;
            }
            if (bCollide) {
                collide.arrive_and_wait();
                if (n % (2 * COLLIDE_EVERY) == 0) {
                    pRes->Request();
                    pRes->CancelRequest();
                }
            }
            const void* pData = pRes->Demand();
            if (pData != nullptr) {
                if (!IsOneVersion(i, pData, pRes->m_nResSizeFile)) {
                    ADD_FAILURE() << Name(i) << ": " << pRes->m_nResSizeFile << " bytes of no single version";
                    nFailures++;
                }
                nServed++;
            } else if (SizeOf(i, 1) != 0 && i != PAST_END
                && (pRes->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE) == 0) {
                // Only empty sources and the entry running past its archive's end give nothing,
                // and a demand that overlapped a change of its entry's locator: the new locator
                // waits for the last release, so that demand read the old source, which a removed
                // folder no longer holds.
                ADD_FAILURE() << Name(i) << ": no data, locator " << std::hex << pRes->GetID()
                              << ", flags " << pRes->m_dwFlags.load() << std::dec << ", demands "
                              << pRes->GetDemands();
                nFailures++;
            }
            pRes->Release();
            Dimm().ReleaseResObject(pRes);
        }
    }

    void GameLoop(int nPhase)
    {
        std::mt19937 random(77 + nPhase);
        CRes* aHeld[GAME_HOLDERS] = {};
        BOOL bSecondFolder = FALSE;
        const CString sSecondFolder("hd0:\\override2\\");
        for (int n = 0; n < GAME_ITERATIONS; n++) {
            Dimm().ResumeServiceThread();
            const int nSlot = static_cast<int>(random() % GAME_HOLDERS);
            switch (random() % 5) {
            case 0:
            case 1:
                if (aHeld[nSlot] == nullptr) {
                    aHeld[nSlot] = Dimm().GetResObject(CResRef(Name(random() % RESOURCES).c_str()), TYPE);
                    if (aHeld[nSlot] != nullptr) {
                        aHeld[nSlot]->Request();
                    }
                } else {
                    aHeld[nSlot]->CancelRequest();
                    Dimm().ReleaseResObject(aHeld[nSlot]);
                    aHeld[nSlot] = nullptr;
                }
                break;
            case 2:
                if (aHeld[nSlot] != nullptr) {
                    aHeld[nSlot]->SetPriority(static_cast<int>(random() % 3));
                }
                break;
            case 3:
                Dimm().ChangeRequestPriority(static_cast<int>(random() % 3), static_cast<int>(random() % 3), 2);
                break;
            default: {
                const int i = static_cast<int>(random() % (RESOURCES / 10)) * 10 + 9;
                CRes* pRes = Dimm().GetResObject(CResRef(Name(i).c_str()), TYPE);
                if (pRes != nullptr) {
                    pRes->Dump(random() % 2 == 0);
                    Dimm().ReleaseResObject(pRes);
                }
                break;
            }
            }
            if (n % 500 == 250) {
                if (n % 1000 == 250) {
                    EXPECT_TRUE(Dimm().ReadKeyFile());
                } else if (!bSecondFolder) {
                    bSecondFolder = Dimm().AddDirectory(sSecondFolder, TRUE);
                    EXPECT_TRUE(bSecondFolder);
                } else {
                    EXPECT_TRUE(Dimm().RemoveDirectory(sSecondFolder, TRUE));
                    bSecondFolder = FALSE;
                }
            }
        }
        for (CRes*& pRes : aHeld) {
            if (pRes != nullptr) {
                pRes->CancelRequest();
                Dimm().ReleaseResObject(pRes);
                pRes = nullptr;
            }
        }
        if (bSecondFolder) {
            EXPECT_TRUE(Dimm().RemoveDirectory(sSecondFolder, TRUE));
        }
    }

    void CacheLoop()
    {
        for (int n = 0; n < CACHE_ITERATIONS; n++) {
            CBiffFile* pBiff = Dimm().GetBiff(2u << 20);
            if (pBiff != nullptr) {
                pBiff->CopyToCache();
            }
            Dimm().m_cResCache.MakeRoom(0);
            std::this_thread::yield();
        }
    }

    void ExpectQuiescent(const char* szWhen)
    {
#ifndef NDEBUG
        CString sWhy;
        EXPECT_TRUE(Dimm().CheckInvariants(sWhy)) << szWhen << ": " << static_cast<LPCSTR>(sWhy);
#else
        (void)szWhen;
#endif
    }

    std::vector<std::vector<std::vector<BYTE>>> m_aExpected;
};

TEST_F(CDimmStressTest, AllThreadsAtOnceKeepEveryResourceWhole)
{
    ASSERT_NO_FATAL_FAILURE(BuildStressTree());
    ASSERT_TRUE(Start());
    Dimm().m_nResMemoryAvailable = BUDGET;
    StartResourceThread();

    std::atomic<int> nFailures(0);
    std::atomic<int> nServed(0);
    for (int nPhase = 0; nPhase < PHASES; nPhase++) {
        std::barrier<> collide(READERS);
        std::vector<std::thread> threads;
        for (int r = 0; r < READERS; r++) {
            threads.emplace_back([this, r, &collide, &nFailures, &nServed] { Reader(r, collide, nFailures, nServed); });
        }
        threads.emplace_back([this, nPhase] { GameLoop(nPhase); });
        threads.emplace_back([this] { CacheLoop(); });
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(nFailures.load(), 0) << "phase " << nPhase;
    }
    // Most demands name resources with data (a few are empty or run past their archive's end).
    EXPECT_GT(nServed.load(), PHASES * READERS * READER_OPERATIONS * 3 / 4);
    StopResourceThread();
    ExpectQuiescent("after the threads ended");

    Dimm().ClearLists();
    EXPECT_EQ(Dimm().m_nResMemoryAllocated.load(), 0u);
    for (CObList* pList : { &Dimm().m_lstFreed, &Dimm().m_lstServicedLow, &Dimm().m_lstServicedMedium,
             &Dimm().m_lstServicedHigh, &Dimm().m_lstRequestedLow, &Dimm().m_lstRequestedMedium,
             &Dimm().m_lstRequestedHigh }) {
        EXPECT_EQ(pList->GetCount(), 0);
    }
    for (DWORD a = 0; a < Dimm().m_nBiffs; a++) {
        EXPECT_EQ(Dimm().m_pBiffs[a]->m_nUsers.load(), 0u) << "archive " << a;
        EXPECT_FALSE(Dimm().m_pBiffs[a]->m_bOpen.load()) << "archive " << a;
    }
    CKeyTable* pTable = Dimm().GetKeyTable();
    for (DWORD nSlot = 0; nSlot < pTable->GetTableSize(); nSlot++) {
        EXPECT_EQ(pTable->GetSlot(nSlot)->m_nUsers, 0) << "slot " << nSlot;
        EXPECT_EQ(pTable->GetSlot(nSlot)->m_pRes, nullptr) << "slot " << nSlot;
    }
}

} // namespace
