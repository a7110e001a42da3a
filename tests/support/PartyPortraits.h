// PartyPortraits: puts a creature at a portrait place of the game object's party lists without
// the rest of joining (the area, search and trigger tests only ask who stands at a place): the
// portrait entry and the creature's party position. A null creature empties the place.
#pragma once

#include "CGameSprite.h"
#include "COmnGame.h"

namespace PartyPortraits {

inline void Place(COmnGame& game, INT nPortrait, CGameSprite* pSprite)
{
    if (nPortrait < 0 || nPortrait >= COMNGAME_MAXCHARACTERS) {
        return;
    }
    const LONG idOld = game.m_characterPortraits[nPortrait];
    CGameObject* pOld = nullptr;
    if (idOld != CGameObjectArray::INVALID_INDEX
        && game.m_cObjectArray.GetShare(idOld, CGameObjectArray::THREAD_ASYNCH, &pOld, 0) == CGameObjectArray::SUCCESS) {
        if (pOld->GetObjectType() == CGameObject::TYPE_SPRITE) {
            static_cast<CGameSprite*>(pOld)->m_nPartyPosition = -1;
        }
        game.m_cObjectArray.ReleaseShare(idOld, CGameObjectArray::THREAD_ASYNCH, 0);
    }
    game.m_characterPortraits[nPortrait] = CGameObjectArray::INVALID_INDEX;
    if (pSprite != nullptr) {
        pSprite->m_nPartyPosition = nPortrait;
        game.m_characterPortraits[nPortrait] = pSprite->m_id;
    }
}

} // namespace PartyPortraits
