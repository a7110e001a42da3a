// What the tests see of the visual effects that a routine made: the effects living in the game's
// object table under a name, a one-frame BAM that the fixtures record under the names they expect,
// and the clearing of every effect between cases.
#pragma once

#include <vector>

#include "BamBuilder.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CVisualEffect.h"

namespace VisualEffectProbe {

// Every visual effect in the table whose name is szName (any name when null), in table order.
inline std::vector<CVisualEffect*> Living(COmnGame& game, const char* szName = nullptr)
{
    std::vector<CVisualEffect*> a;
    CGameObjectArray& table = game.m_cObjectArray;
    for (SHORT i = 0; i <= table.m_nArrayLast.load(); i++) {
        const CGameObjectArrayEntry& entry = table.m_pArray[i];
        CGameObject* pObject = entry.m_nCheckId != -1 ? entry.m_pObject.load() : nullptr;
        auto* pEffect = dynamic_cast<CVisualEffect*>(pObject);
        if (pEffect != nullptr && (szName == nullptr || pEffect->m_resRef == szName)) {
            a.push_back(pEffect);
        }
    }
    return a;
}

// Every visual effect leaves its area and the table, with its cells.
inline void DestroyAll(COmnGame& game)
{
    for (CVisualEffect* pEffect : Living(game)) {
        pEffect->Destroy();
    }
}

// A BAM of one sequence of nFrames 8 x 8 frames.
inline std::vector<BYTE> Bam(int nFrames = 1)
{
    BamBuilder b;
    std::vector<WORD> seq;
    for (int i = 0; i < nFrames; i++) {
        BamFrameSpec f;
        f.nWidth = 8;
        f.nHeight = 8;
        f.nCentreX = 4;
        f.nCentreY = 8;
        f.aPixels = BamBuilder::RandomPixels(8, 8, 0, static_cast<uint32_t>(70 + i));
        seq.push_back(b.AddFrame(f));
    }
    b.AddSequence(seq);
    return b.Bam();
}

} // namespace VisualEffectProbe
