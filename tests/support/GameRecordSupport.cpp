/*
 * Builds creature records in memory, turns them into live sprites, and empties or serialises a
 * game object between checks. A description from Creature can be adjusted by the test before
 * CreatureBytes encodes it, and NewSprite feeds those bytes to the sprite's constructor. ClearGame
 * and Marshal work on the game passed in, so nothing is kept here between calls.
 */
#include "GameRecordSupport.h"

#include <gtest/gtest.h>

#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "COmnGame.h"

namespace GameRecordSupport {

CCreWriter::SCreature Creature(const std::string& sScriptName, DWORD nXP)
{
    CCreWriter::SCreature cre;
    cre.nName = 0xFFFFFFFFu;
    cre.nXP = nXP;
    cre.nGold = 7;
    cre.nHitPoints = 12;
    cre.nMaxHitPoints = 20;
    cre.nAnimationId = 0x6000;
    cre.nEffectVersion = 1; // as the creature's writer gives it back
    // Ability scores of 10: a creature whose scores are 0 dies at its first statistics pass.
    const BYTE aAbilities[7] = { 10, 0, 10, 10, 10, 10, 10 };
    std::copy(aAbilities, aAbilities + 7, cre.aAbilities);
    cre.sSmallPortrait = "DMPORT1S";
    cre.sLargePortrait = "DMPORT1";
    cre.aLevels[0] = 3;
    cre.nKit = 0x40000001u;
    cre.nEnemyAlly = 2;
    cre.nRace = 1;
    cre.nClass = 2;
    cre.nGender = 1;
    cre.nAlignment = 0x11;
    cre.sScriptName = sScriptName;
    return cre;
}

std::vector<BYTE> CreatureBytes(const CCreWriter::SCreature& cre)
{
    std::vector<BYTE> a;
    std::string sError;
    // A failed write is recorded as a test failure with the writer's message, but does not stop
    // the test: the caller still receives whatever the buffer holds.
    EXPECT_TRUE(CCreWriter::WriteToBuffer(cre, a, sError)) << sError;
    return a;
}

CGameSprite* NewSprite(const std::string& sResRef, const CCreWriter::SCreature& cre)
{
    const std::vector<BYTE> a = CreatureBytes(cre);
    CGameSprite* pSprite = new CGameSprite(a.data(), static_cast<DWORD>(a.size()));
    pSprite->SetResRef(CResRef(sResRef.c_str()));
    return pSprite;
}

// The pointer lists store untyped pointers, so each entry is cast back to its real type before
// delete; removing it from the list alone would leak it.
void ClearGame(COmnGame& game)
{
    for (auto& alignment : game.m_lstFamiliarResRefs) {
        for (CPtrList& list : alignment) {
            while (!list.IsEmpty()) {
                delete static_cast<CResRef*>(list.RemoveHead());
            }
        }
    }
    for (CPtrList* pList : { &game.m_lstPartyLocations, &game.m_lstCutScenePartyLocations }) {
        while (!pList->IsEmpty()) {
            delete static_cast<CGamePartyLocation*>(pList->RemoveHead());
        }
    }
    game.m_cObjectArray.Clean();
    game.m_lstGlobalCreatures.RemoveAll();
    // Every party slot goes back to -1, not 0, in both the character and the portrait array, to
    // match the count of 0 set below.
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        game.m_characters[n] = -1;
        game.m_characterPortraits[n] = -1;
    }
    game.m_nCharacters = 0;
}

std::vector<BYTE> Marshal(COmnGame& game)
{
    BYTE* p = nullptr;
    DWORD n = 0;
    // The game hands back a new array through p and its length through n; the bytes are copied
    // into the vector so that the array can be released here and the caller has nothing to free.
    game.Marshal(&p, &n, FALSE);
    std::vector<BYTE> a(p, p + n);
    delete[] p;
    return a;
}

} // namespace GameRecordSupport
