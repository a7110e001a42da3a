/*
 * Looks up the pile at a point, holds a share on it while its items are copied out, and returns
 * plain values that stay usable after the share is released. Count runs the same lookup and
 * tallies matching names.
 */
#include "GroundPiles.h"

#include "CGameArea.h"
#include "CGameContainer.h"
#include "CItem.h"
#include "COmnGame.h"

namespace GroundPiles {

Contents At(COmnGame& game, CGameArea& area, const CPoint& pt)
{
    Contents contents;
    const LONG id = area.GetPileAtPoint(pt);
    CGameObject* pObject = nullptr;
    // The id is tested first, so no share is requested for a missing pile. A failed request
    // returns without a release, because only a granted share has one to give back.
    if (id == CGameObjectArray::INVALID_INDEX
        || game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            != CGameObjectArray::SUCCESS) {
        return contents;
    }
    // An object that is not a container gives null here and an empty result, yet still reaches the
    // release below.
    if (auto* pPile = dynamic_cast<CGameContainer*>(pObject)) {
        for (INT n = 0; n < pPile->GetSlotCount(); n++) {
            // Empty slots are skipped, so a position in the result can be lower than the slot
            // number.
            if (CItem* pItem = pPile->PeekItem(n)) {
                contents.emplace_back(
                    std::string(pItem->GetResRef().GetTerminated().c_str()), pItem->m_useCount1);
            }
        }
    }
    game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    return contents;
}

size_t Count(COmnGame& game, CGameArea& area, const CPoint& pt, const std::string& sItem)
{
    size_t n = 0;
    for (const auto& entry : At(game, area, pt)) {
        n += entry.first == sItem ? 1 : 0;
    }
    return n;
}

} // namespace GroundPiles
