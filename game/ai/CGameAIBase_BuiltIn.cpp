// CGameAIBase: the short actions that the dispatcher carries out itself: each changes one piece of
// game or world state, sends one message or sends one effect to a target, and (unless it says
// otherwise) is done at once.
#include "CGameAIBase.h"

#include <cstdio>

#include "AIStrings.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageAddEffect.h"
#include "CMessageCutSceneMode.h"
#include "CMessageExploreArea.h"
#include "CMessageMoveGlobal.h"
#include "CMessagePlaySoundSetLine.h"
#include "CMessageSaveGame.h"
#include "CMessageSetAreaValue.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetSoundSetEntry.h"
#include "CMessageSetWorldFlagA.h"
#include "CMessageSetWorldFlagB.h"
#include "CMessageSetWorldFlagC.h"
#include "CMessageSetWorldFlagD.h"
#include "CMessageSpecialMode.h"
#include "CMessageUpdateGlobalCreatureList.h"
#include "CMessageScreenShake.h"
#include "CMessageSetTrigger.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CPathSearch.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CSoundMixer.h"
#include "CTessel.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CWorldMap.h"
#include "CScreenStart.h"
#include "SessionServices.h"
#include "TsAssert.h"

namespace {

// Effect opcodes sent by these actions.
constexpr WORD OPCODE_DAMAGE = 12;
constexpr WORD OPCODE_DEATH = 13;
// Parameters of the deaths of actions 68 and 131.
constexpr LONG DEATH_EXPLODING = 0x100;
constexpr LONG DEATH_SILENT = 4;
constexpr DWORD STATE_DEAD = 0x800;
// Ticks a viewport mark of action 68 lasts.
constexpr WORD TIMING_INSTANT = 1;
// An hour and the world clock's ticks.
constexpr DWORD TICKS_PER_HOUR = 4500;
// The trigger a creature near a region's trigger point delivers to it, and how near it must be.
constexpr SHORT TRIGGER_REGION_CLICKED = 214;
constexpr LONG REGION_CELLS = 2;
// Effect opcodes of the calm and experience actions, and the experience feedback.
constexpr WORD OPCODE_CALM = 4;
constexpr WORD OPCODE_XP = 104;
constexpr WORD FEEDBACK_XP = 50;
// The rain of action 344: its weather type, tint and level.
constexpr BYTE WEATHER_RAIN = 1;
constexpr COLORREF RAIN_TINT = 0xFFFFFF;
constexpr INT RAIN_LEVEL = 8;
// The expansion's save slots replace the first three.
constexpr BYTE EXPANSION_SLOT_OFFSET = 3;
// The auto-pause reason of action 218.
constexpr DWORD AUTOPAUSE_SCRIPT = 0x100;
constexpr INT SCOPE_LENGTH = 6;
// The bit of the area's 16-bit flag word that action 321 sets or clears.
constexpr WORD AREA_TYPE_BIT_321 = 0x80;

COmnGame* BuiltInGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }
CScreenWorld* BuiltInWorld() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr; }

// Builds an effect from an item-effect record and sends it to the target creature.
void SendEffect(CGameAIBase& caller, LONG targetId, WORD nOpcode, LONG nParam1, LONG nParam2, BOOL bWithSource)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, nOpcode);
    item.param1 = nParam1;
    item.param2 = nParam2;
    item.timing = TIMING_INSTANT;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&item, bWithSource ? caller.GetPos() : CPoint(-1, -1),
        bWithSource ? caller.GetId() : -1, CPoint(-1, -1), -1);
    if (pEffect == nullptr) {
        return;
    }
    SessionServices::SendGameMessage(new CMessageAddEffect(caller.GetId(), targetId, pEffect, 0));
}

} // namespace

BOOL CGameAIBase::ExecuteBuiltInAction(SHORT nActionId, SHORT& nResult)
{
    COmnGame* pGame = BuiltInGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    const LONG n = m_curAction.m_specificID;
    nResult = ACTION_DONE;

    // The action's target of an object type, held shared while the row works on it.
    auto withTarget = [&](BYTE nType, const std::function<void(CGameObject*)>& fnRow) {
        CGameObject* pTarget = GetTargetShareOfType(nType);
        if (pTarget == nullptr) {
            return;
        }
        fnRow(pTarget);
        pGame->m_cObjectArray.ReleaseShare(pTarget->GetId(), CGameObjectArray::THREAD_ASYNCH, INFINITE);
    };
    auto withCreature = [&](const std::function<void(CGameSprite*)>& fnRow) {
        withTarget(TYPE_SPRITE, [&](CGameObject* pTarget) {
            if (pTarget->GetObjectType() == TYPE_SPRITE) {
                fnRow(static_cast<CGameSprite*>(pTarget));
            }
        });
    };

    switch (nActionId) {
    // ---- game and world state ----
    case 64:
        // The area forgets what the party explored.
        if (m_pArea != nullptr && m_pArea->m_visibility.m_pMap != nullptr) {
            const LONG nTiles
                = static_cast<LONG>(m_pArea->m_visibility.m_nWidth) * m_pArea->m_visibility.m_nHeight;
            for (LONG i = 0; i < nTiles; i++) {
                m_pArea->m_visibility.m_pMap[i].fetch_and(static_cast<WORD>(~CVisibilityMap::TILE_EXPLORED));
            }
        }
        return TRUE;
    case 65:
        SessionServices::SendGameMessage(new CMessageExploreArea(
            m_pArea != nullptr ? m_pArea->m_resRef.GetResRefStr() : CString(), m_id, m_id));
        return TRUE;
    case 66:
        pGame->m_worldTime.AdvanceCurrentTime(static_cast<DWORD>(n) * TICKS_PER_HOUR);
        return TRUE;
    case 67: {
        CScreenWorld* pWorld = BuiltInWorld();
        if (pWorld != nullptr) {
            pWorld->m_weather.SetWeather(pGame->m_pGameAreaMaster,
                static_cast<DWORD>(pGame->m_worldTime.m_gameTime.load(std::memory_order_relaxed)),
                static_cast<BYTE>(n));
        }
        return TRUE;
    }
    case 121:
    case 122:
        SessionServices::SendGameMessage(new CMessageCutSceneMode(nActionId == 121 ? 1 : 0, m_id, m_id));
        return TRUE;
    case 136: {
        CScreenWorld* pWorld = BuiltInWorld();
        if (pWorld != nullptr) {
            pWorld->m_nScrollFollowId = CGameObjectArray::INVALID_INDEX;
        }
        return TRUE;
    }
    case 162:
        // The reputation becomes n.
        pGame->AddReputation(static_cast<SHORT>((n - pGame->m_nReputation / 10) * 10), FALSE);
        return TRUE;
    case 163:
        pGame->AddReputation(static_cast<SHORT>(n * 10), FALSE);
        return TRUE;
    case 164:
        pGame->AddExperienceParty(static_cast<DWORD>(n));
        return TRUE;
    case 173:
        pGame->m_cJournal.AddEntry(static_cast<STRREF>(n), static_cast<WORD>(m_curAction.m_specificID2 & 0xFFFF));
        return TRUE;
    case 235:
        pGame->m_cJournal.SetQuestDone(static_cast<STRREF>(n));
        return TRUE;
    case 263:
        pGame->m_cJournal.RemoveEntry(static_cast<STRREF>(n));
        return TRUE;
    case 185: {
        // Only a listed and loaded area becomes the master area.
        CPoint ptCell;
        const BOOL bListed = pGame->GetRuleTables().m_tMastArea.Find(m_curAction.m_string1, ptCell, TRUE);
        CGameArea* pArea = bListed ? pGame->GetArea(m_curAction.m_string1) : nullptr;
        if (pArea != nullptr) {
            pGame->m_pGameAreaMaster = pArea;
            return TRUE;
        }
        if (!bListed) {
            const CString sMessage = m_curAction.m_string1 + ": That's no master area, that's my wife!";
            WarningFailed(__LINE__, __FILE__, "FALSE", sMessage);
        }
        nResult = ACTION_FAILED;
        return TRUE;
    }
    case 186: {
        CScreenWorld* pWorld = BuiltInWorld();
        if (pWorld != nullptr) {
            pWorld->ExportPartyCharacters();
        }
        return TRUE;
    }
    case 190: {
        // Saving runs outside a session or on the host; the expansion's slots follow the first
        // three.
        if (SessionServices::IsClient()) {
            return TRUE;
        }
        BYTE nSlot = static_cast<BYTE>(n);
        if (pGame->m_bExpansion != 0 && nSlot <= 2) {
            nSlot = static_cast<BYTE>(nSlot + EXPANSION_SLOT_OFFSET);
            m_curAction.m_specificID = nSlot;
        }
        SessionServices::SendGameMessage(new CMessageSaveGame(nSlot, m_id, m_id));
        return TRUE;
    }
    case 218:
        if (GetObjectType() == TYPE_SPRITE) {
            AutoPause(AUTOPAUSE_SCRIPT);
        } else {
            nResult = ACTION_FAILED;
        }
        return TRUE;
    case 236:
        pGame->StorePartyLocations(FALSE);
        return TRUE;
    case 275:
        if (m_pArea != nullptr) {
            m_pArea->SetSong(3, 3, TRUE);
        }
        return TRUE;
    case 286:
    case 287: {
        CScreenWorld* pWorld = BuiltInWorld();
        if (pWorld != nullptr) {
            if (nActionId == 286) {
                pWorld->HideInterface();
            } else {
                pWorld->UnhideInterface();
            }
        }
        return TRUE;
    }
    case 310: {
        // Global creatures of a script name move to another area.
        if (m_curAction.m_string1.IsEmpty() || m_curAction.m_string2.IsEmpty()) {
            nResult = ACTION_FAILED;
            return TRUE;
        }
        for (POSITION pos = pGame->m_lstGlobalCreatures.GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstGlobalCreatures.GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            const BOOL bNamed = pObject->GetAIType().GetName().CompareNoCase(m_curAction.m_string1) == 0;
            const CPoint ptAt = (m_curAction.m_dest.x == 0 && m_curAction.m_dest.y == 0) ? pObject->GetPos()
                                                                                         : m_curAction.m_dest;
            pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            if (bNamed) {
                SessionServices::SendGameMessage(new CMessageMoveGlobal(m_curAction.m_string2, ptAt, m_id, id));
            }
        }
        return TRUE;
    }
    case 254:
        SessionServices::SendGameMessage(new CMessageScreenShake(static_cast<WORD>(n),
            static_cast<CHAR>(static_cast<BYTE>(m_curAction.m_dest.x)),
            static_cast<CHAR>(static_cast<BYTE>(m_curAction.m_dest.y)), 1, m_id, m_id));
        return TRUE;
    case 237:
    case 326: {
        // Staged: the party back to its stored places, then the handler of action 183, by turns.
        // The stage is kept in the action's second number.
        for (;;) {
            LONG& nStage = m_curAction.m_specificID2;
            if (nStage == 0 || (nActionId == 237 && nStage > 1)) {
                const SHORT nAnswer = pGame->RestorePartyToLocations(
                    GetObjectType() == TYPE_SPRITE ? this : nullptr, nActionId == 326);
                if (nAnswer != ACTION_DONE) {
                    nResult = nAnswer;
                    return TRUE;
                }
                nStage = 1;
                nResult = ACTION_NORMAL;
                return TRUE;
            }
            if (nStage == 1) {
                // The wait for every player of a session (done at once outside one).
                const SHORT nAnswer = WaitForAllPlayers();
                if (nAnswer != ACTION_DONE) {
                    nResult = nAnswer;
                    return TRUE;
                }
                nStage = 2;
                nResult = ACTION_NORMAL;
                return TRUE;
            }
            nStage++;
            if (nActionId == 326) {
                nResult = nStage > 15 ? ACTION_DONE : ACTION_FAILED;
                return TRUE;
            }
        }
    }

    case 230:
        pGame->RestParty(255, TRUE, 0, TRUE, 0);
        return TRUE;
    case 299:
        SessionServices::SendGameMessage(new CMessageSetWorldFlagA(n, m_id, m_id));
        return TRUE;
    case 300:
        SessionServices::SendGameMessage(new CMessageSetWorldFlagB(n, m_id, m_id));
        return TRUE;
    case 312:
        SessionServices::SendGameMessage(new CMessageSetWorldFlagC(n, m_id, m_id));
        return TRUE;
    case 313:
        SessionServices::SendGameMessage(new CMessageSetWorldFlagD(n, m_id, m_id));
        return TRUE;
    case 314:
    case 315:
        SessionServices::SendGameMessage(new CMessageSetAreaValue(m_pArea != nullptr ? m_pArea->m_resRef.GetResRefStr()
                                                                                    : CString(),
            static_cast<BYTE>(n), nActionId == 314 ? 1 : 0, m_id, m_id));
        return TRUE;
    case 317:
        if (g_pTessel != nullptr) {
            g_pTessel->cSoundMixer.StartSong(n, 3, FALSE);
        }
        return TRUE;
    case 338:
        SessionServices::SendGameMessage(new CMessageSpecialMode(n, m_id, m_id));
        return TRUE;
    case 343:
        pGame->StartExpansion(FALSE, FALSE, -1);
        return TRUE;
    case 344: {
        // Rain over the master area.
        CScreenWorld* pWorld = BuiltInWorld();
        if (pWorld != nullptr) {
            pWorld->m_weather.SetWeather(pGame->m_pGameAreaMaster,
                static_cast<DWORD>(pGame->m_worldTime.m_gameTime.load(std::memory_order_relaxed)), WEATHER_RAIN);
        }
        if (pGame->m_pGameAreaMaster != nullptr) {
            pGame->m_pGameAreaMaster->m_cOmnara.SetCurrentWeather(RAIN_TINT, WEATHER_RAIN, RAIN_LEVEL, 0);
        }
        return TRUE;
    }
    case 216:
    case 217:
        SessionServices::SendGameMessage(new CMessageUpdateGlobalCreatureList(nActionId == 216 ? 1 : 0, m_id, m_id));
        return TRUE;

    // ---- the area's flag words, its piles, world-map links and the start screen ----
    case 321:
    case 330:
    case 331:
    case 332:
    case 333:
        if (m_pArea != nullptr) {
            WORD& wType = m_pArea->m_header.m_areaType;
            DWORD& dwFlags = m_pArea->m_header.m_flags;
            switch (nActionId) {
            case 321:
                wType = static_cast<WORD>(n != 0 ? (wType | AREA_TYPE_BIT_321) : (wType & ~AREA_TYPE_BIT_321));
                break;
            case 330:
                wType = static_cast<WORD>(wType | static_cast<WORD>(n));
                break;
            case 331:
                wType = static_cast<WORD>(wType & ~static_cast<WORD>(n));
                break;
            case 332:
                dwFlags |= static_cast<DWORD>(n);
                break;
            default:
                dwFlags &= ~static_cast<DWORD>(n);
                break;
            }
        }
        return TRUE;
    case 264:
        // This area's ground piles go to the named area, at their places or gathered at the point.
        if (m_pArea != nullptr) {
            m_pArea->CopyGroundPiles(m_curAction.m_string1, m_curAction.m_dest);
        }
        return TRUE;
    case 347: {
        // Every world-map link from the first area to the second gets the encounter chance.
        CWorldMap& map = pGame->m_cWorldMap;
        for (DWORD nMap = 0; nMap < map.GetNumMaps(); nMap++) {
            const LONG nFrom = map.FindAreaByName(nMap, m_curAction.m_string1);
            const LONG nTo = map.FindAreaByName(nMap, m_curAction.m_string2);
            if (nFrom < 0 || nTo < 0) {
                continue;
            }
            CDWordList* pLinks = map.GetLinkList(nMap, static_cast<DWORD>(nFrom));
            if (pLinks == nullptr) {
                continue;
            }
            for (int nIndex = 0; nIndex < pLinks->GetCount(); nIndex++) {
                CWorldMapLinks* pLink = map.GetLink(nMap, pLinks->GetAt(nIndex));
                if (pLink != nullptr && pLink->m_nArea == static_cast<DWORD>(nTo)) {
                    pLink->m_nEncounterChance = static_cast<DWORD>(n);
                }
            }
            delete pLinks;
        }
        return TRUE;
    }
    case 309:
    case 325:
        // Back to the start screen (the start screen keeps no flag of its own for 309 yet).
        if (g_pTessel != nullptr && g_pTessel->m_pActiveEngine != nullptr && g_pTavrelTessel->m_pEngineStart != nullptr) {
            g_pTessel->m_pActiveEngine->SelectEngine(g_pTavrelTessel->m_pEngineStart);
        }
        return TRUE;

    // ---- tokens ----
    case 247: {
        CString sText;
        CRuleTables::FetchText(static_cast<STRREF>(n), sText);
        CRuleTables::SetToken(m_curAction.m_string1, sText);
        return TRUE;
    }
    case 248:
        withCreature([&](CGameSprite* pSprite) { CRuleTables::SetToken(m_curAction.m_string1, pSprite->GetName()); });
        return TRUE;
    case 335: {
        // A missing variable (or a table that cannot be reached) prints 0.
        CString sWhole = m_curAction.m_string1;
        CVariable* pVariable = GetVariable(sWhole.Left(SCOPE_LENGTH),
            sWhole.GetLength() > SCOPE_LENGTH ? sWhole.Mid(SCOPE_LENGTH) : CString());
        char szValue[16];
        std::snprintf(szValue, sizeof(szValue), "%d", pVariable != nullptr ? static_cast<int>(pVariable->m_nValue) : 0);
        CRuleTables::SetToken(m_curAction.m_string2, CString(szValue));
        return TRUE;
    }

    // ---- actions on a target creature ----
    case 68:
        withCreature([&](CGameSprite* pSprite) { SendEffect(*this, pSprite->GetId(), OPCODE_DEATH, 0, DEATH_EXPLODING, TRUE); });
        return TRUE;
    case 131:
        withCreature([&](CGameSprite* pSprite) {
            if ((pSprite->GetActiveStats()->m_generalState & STATE_DEAD) == 0) {
                SendEffect(*this, pSprite->GetId(), OPCODE_DEATH, 0, DEATH_SILENT, TRUE);
            }
        });
        return TRUE;
    case 153:
    case 154:
    case 155:
    case 156:
    case 157:
    case 158:
    case 159:
        // One type byte of the target's AI type, in all three kept types; the other machines learn
        // of it from the machine that controls the creature.
        withCreature([&](CGameSprite* pSprite) {
            const BYTE nValue = static_cast<BYTE>(n);
            auto change = [&](CAIObjectType& type) {
                BYTE* aBytes[] = { &type.m_ea, &type.m_general, &type.m_race, &type.m_class, &type.m_specific,
                    &type.m_gender, &type.m_align };
                *aBytes[nActionId - 153] = nValue;
            };
            CAIObjectType type(pSprite->GetAIType());
            change(type);
            pSprite->SetAllAITypes(type, FALSE, FALSE);
            change(pSprite->m_typeAIOriginal);
            change(pSprite->m_typeAIPersistent);
            if (pSprite->IsControlledHere()) {
                SessionServices::SendGameMessage(new CMessageSpriteUpdate(pSprite, m_id, pSprite->GetId()));
            }
        });
        return TRUE;
    case 298:
    case 306:
        withCreature([&](CGameSprite* pSprite) {
            const LONG nAmount = nActionId == 298
                ? n
                : static_cast<LONG>(static_cast<LONGLONG>(pSprite->m_baseStats.m_hitPoints) * n / 100);
            SendEffect(*this, pSprite->GetId(), OPCODE_DAMAGE, nAmount, m_curAction.m_specificID2, TRUE);
        });
        return TRUE;

    case 125:
        withCreature([&](CGameSprite* pSprite) {
            if (pGame->GetCharacterPortraitNum(pSprite->GetId()) == -1) {
                SessionServices::SendGameMessage(new CMessageSetObjectEnabled(0, m_id, pSprite->GetId()));
            }
        });
        return TRUE;
    case 126:
        withCreature([&](CGameSprite* pSprite) {
            SessionServices::SendGameMessage(new CMessageSetObjectEnabled(1, m_id, pSprite->GetId()));
        });
        return TRUE;
    case 132:
    case 271:
        withCreature([&](CGameSprite* pSprite) {
            SessionServices::SendGameMessage(
                new CMessagePlaySoundSetLine(n, nActionId == 271 ? 1 : 0, m_id, pSprite->GetId()));
        });
        return TRUE;
    case 241:
        withCreature([&](CGameSprite* pSprite) { SendEffect(*this, pSprite->GetId(), OPCODE_CALM, 0, 0, TRUE); });
        return TRUE;
    case 259:
        withCreature([&](CGameSprite* pSprite) {
            SendEffect(*this, pSprite->GetId(), OPCODE_XP, n, 0, FALSE);
            pSprite->FeedBack(FEEDBACK_XP, n, 0, 0, -1, 0, CString(""));
        });
        return TRUE;
    case 320:
        withCreature([&](CGameSprite* pSprite) {
            // The entry (the action's second number) takes the text reference (its first).
            SessionServices::SendGameMessage(new CMessageSetStat(
                static_cast<BYTE>(m_curAction.m_specificID2), static_cast<DWORD>(n), m_id, pSprite->GetId()));
        });
        nResult = ACTION_FAILED;
        return TRUE;

    // ---- other targets ----
    case 301:
    case 316:
        // A static object or a sound object switched on or off.
        withTarget(nActionId == 301 ? TYPE_STATIC : TYPE_SOUND, [&](CGameObject* pTarget) {
            SessionServices::SendGameMessage(new CMessageSetObjectEnabled(n, m_id, pTarget->GetId()));
        });
        return TRUE;
    case 329:
        // A creature more than two cells from the region's trigger point does nothing.
        withTarget(TYPE_TRIGGER, [&](CGameObject* pTarget) {
            if (pTarget->GetObjectType() != TYPE_TRIGGER) {
                return;
            }
            CGameTrigger* pRegion = static_cast<CGameTrigger*>(pTarget);
            if (GetObjectType() == TYPE_SPRITE) {
                const CPoint cellMe(m_pos.x / CPathSearch::GRID_SQUARE_SIZEX, m_pos.y / CPathSearch::GRID_SQUARE_SIZEY);
                const CPoint ptTrigger = pRegion->m_ptUse;
                const CPoint cellRegion(
                    ptTrigger.x / CPathSearch::GRID_SQUARE_SIZEX, ptTrigger.y / CPathSearch::GRID_SQUARE_SIZEY);
                if (GetBoxDistance(cellMe, cellRegion) > REGION_CELLS) {
                    return;
                }
            }
            CAITrigger trigger(TRIGGER_REGION_CLICKED, GetAIType(), 0);
            SessionServices::SendGameMessage(new CMessageSetTrigger(trigger, m_id, pRegion->GetId()));
        });
        return TRUE;
    default:
        return FALSE;
    }
}
