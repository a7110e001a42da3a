// What the projectile and fight benchmarks share for the BAM projectiles they fire on the creature
// test bed: the projectile record that flies the named BAM, and the removal of a set in flight.
#pragma once

#include <cstring>
#include <vector>

#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CProjectileBAM.h"
#include "CreatureTestBed.h"
#include "ProjectileTestRecords.h"

namespace BenchProjectileFlight {

// A slow BAM projectile's record (kind 2, speed 1) whose animation is szBam (its 8 bytes).
inline std::vector<BYTE> Record(const char (&szBam)[9])
{
    std::vector<BYTE> a = ProjectileTestRecords::Kind2(1, 1);
    memcpy(a.data() + 0x104, szBam, 8);
    return a;
}

// Takes every projectile of aProjectiles out of the bed's area and object table (deleting those
// the table gives up) and empties the list.
inline void Clear(CreatureTestBed& bed, std::vector<CProjectileBAM*>& aProjectiles)
{
    CGameObjectArray& objects = bed.Game().m_cObjectArray;
    for (CProjectileBAM* p : aProjectiles) {
        const LONG id = p->m_id;
        p->RemoveFromArea();
        if (objects.Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, -1) == CGameObjectArray::SUCCESS) {
            delete p;
        }
    }
    aProjectiles.clear();
}

} // namespace BenchProjectileFlight
