// GroupEffects: delivery of a spell effect whose target type names a group (3 to 8), shared by the
// scripted casting and the scripted spell application.
#pragma once

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "COmnGame.h"

// Hands pEffect to the group its target type nType names and deletes it (the area queues copies):
// 3 the party; 6 the party when the caster is a party member, else the area's objects of the
// caster's specifics; 4 every object of the area, 5 every object outside the party, 7 the objects
// of pKindOf's specifics (nobody without pKindOf: a point has no target whose kind the effect could
// reach), 8 every object but the caster. A caster in no area reaches no area object.
inline void DeliverGroupEffect(
    CGameAIBase& caster, CGameEffect* pEffect, DWORD nType, CGameArea* pArea, COmnGame* pGame, CGameAIBase* pKindOf)
{
    switch (nType) {
    case 3:
        caster.ApplyEffectToParty(pEffect);
        break;
    case 6:
        if (pGame != nullptr && pGame->GetCharacterPortraitNum(caster.m_id) != -1) {
            caster.ApplyEffectToParty(pEffect);
        } else if (pArea != nullptr) {
            pArea->ApplyEffectToObjects(pEffect, FALSE, TRUE, caster.GetAIType().GetSpecifics(), nullptr);
        }
        break;
    default:
        if (pArea == nullptr) {
            break;
        }
        if (nType == 4) {
            pArea->ApplyEffectToObjects(pEffect, FALSE, FALSE, 0, nullptr);
        } else if (nType == 5) {
            pArea->ApplyEffectToObjects(pEffect, TRUE, FALSE, 0, nullptr);
        } else if (nType == 7) {
            if (pKindOf != nullptr) {
                pArea->ApplyEffectToObjects(pEffect, FALSE, TRUE, pKindOf->GetAIType().GetSpecifics(), nullptr);
            }
        } else {
            pArea->ApplyEffectToObjects(pEffect, FALSE, FALSE, 0, &caster);
        }
        break;
    }
    delete pEffect;
}
