// COmnGame: resting. The test whether the party may rest (or open a store), the request a client
// sends to the host, the rest proper in rounds of eight game hours with its healing and spell
// refresh, the rest encounter, the clock and the rented room's price, and the dream or rest movie
// that follows.
//
// Everything that changes a creature goes as a game message; the clock and the gold change through
// their own operations. Sums of hit points, gold and prices are 64-bit.
#include "COmnGame.h"

#include <algorithm>
#include <cstdlib>

#include "CAIAction.h"
#include "CAIResponse.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageInsertResponse.h"
#include "CMessageSetDialogStateValue.h"
#include "CMessageSetTrigger.h"
#include "COmnCursor.h"
#include "CScreenChapter.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"

using namespace SessionServices;

namespace {

// Game time counts 4500 ticks to the hour, so eight hours are 36000 and a day is 108000, three
// rounds of rest.
constexpr DWORD EIGHT_HOURS = 36000;
constexpr DWORD ONE_DAY = 108000;
// Day runs from 06:00 (27000 / 4500) up to the last tick before 21:00 (94500 / 4500), both ends
// included.
constexpr DWORD DAY_FROM = 27000;
constexpr DWORD DAY_UNTIL = 94499;
constexpr WORD EFFECT_HEAL = 17;
constexpr SHORT ACTION_REST = 96;
constexpr SHORT TRIGGER_PARTY_RESTED = 147;
constexpr WORD FEEDBACK_REST_TIME = 7;
// Both modes are compared with the save's mode as whole values, not tested bit by bit.
constexpr DWORD MODE_DIALOG = 0x182;
constexpr DWORD MODE_CUT_SCENE = 0x502;
constexpr INT PERMISSION_REST = 6;
// Stands for "no dream" where a dream travels as a byte; RestPartyLocal turns it into -1 and back
// again for the announcement.
constexpr BYTE NO_DREAM = 0xFF;
// The heal of each member in a session once the rounds cover the party's missing hit points.
constexpr LONG FULL_HEAL = 1000;
constexpr WORD AREA_OUTDOOR = 0x01;
constexpr WORD AREA_CITY = 0x08;
constexpr WORD AREA_FOREST = 0x10;
constexpr WORD AREA_DUNGEON = 0x20;
constexpr WORD AREA_REST_ALLOWED = 0x80;
// dx² + dy² × 16 / 9 above this: the party is apart (512 pixels, the vertical × 4/3).
constexpr LONGLONG APART_DISTANCE_SQUARED = 262144;

CTavrelTessel* App()
{
    return g_pTavrelTessel;
}

// The session as the message layer sees it.
BOOL SessionOpen()
{
    return App() != nullptr && App()->m_cTavrelMessage.Network().GetSessionOpen();
}
BOOL SessionHost()
{
    return SessionOpen() && App()->m_cTavrelMessage.Network().GetSessionHosting();
}

// Shared or exclusive access, retried while SHARED or DENIED when bRetry; null when the creature
// cannot be reached (nothing to release).
CGameSprite* Access(CGameObjectArray& objects, LONG id, BOOL bDeny, BOOL bRetry, BOOL bRetryDenied = TRUE)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    for (;;) {
        rc = bDeny ? objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                   : objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        const BOOL bBusy = rc == CGameObjectArray::SHARED || (bRetryDenied && rc == CGameObjectArray::DENIED);
        if (!bRetry || !bBusy) {
            break;
        }
    }
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    // The access was granted but the object is not a creature, so it is given back here: the
    // caller sees null and will not release it.
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        if (bDeny) {
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        } else {
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

void Release(CGameObjectArray& objects, LONG id, BOOL bDeny)
{
    if (bDeny) {
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    } else {
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// The list keeps object ids in its pointer slots. Copying them out first lets the callers walk the
// ids while they send messages or take creatures, without holding a list position.
std::vector<LONG> Familiars(const CPtrList& list)
{
    std::vector<LONG> aIds;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        aIds.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(list.GetNext(pos))));
    }
    return aIds;
}

// The creature is this machine's: no session, or its controlling player is the local one.
BOOL IsLocal(CGameSprite& sprite)
{
    if (!SessionOpen()) {
        return TRUE;
    }
    return static_cast<DWORD>(sprite.m_remotePlayerId)
        == App()->m_cTavrelMessage.Network().GetLocalPlayerID();
}

// Measured against the active maximum, not the base one that the session branch of RestPartyLocal
// reads. The result is negative when the creature has more hit points than that maximum.
LONG MissingHitPoints(CGameSprite& sprite)
{
    return static_cast<LONG>(sprite.GetActiveStats()->m_nMaxHitPoints) - sprite.m_baseStats.m_hitPoints;
}

// Does nothing when the engine is already the active one. Otherwise the switch goes through the
// engine that is active now, and through the application only when there is none.
void ActivateIfNot(CEngine* pEngine)
{
    if (pEngine == nullptr || g_pTessel == nullptr) {
        return;
    }
    if (g_pTessel->m_pActiveEngine != pEngine) {
        if (g_pTessel->m_pActiveEngine != nullptr) {
            g_pTessel->m_pActiveEngine->SelectEngine(pEngine);
        } else {
            g_pTessel->SelectEngine(pEngine);
        }
    }
}

} // namespace

// A variable that does not exist reads as 0, so callers cannot tell it from one set to 0.
LONG COmnGame::GetGlobalValue(const CString& sName)
{
    CVariable* pVariable = m_variables.FindKey(sName);
    return pVariable != nullptr ? pVariable->m_nValue : 0;
}

// Decides who carries the rest out. Without a session it runs here at once. A client sends the
// request to the host and rests locally only inside the host's announcement; otherwise its own
// request would be sent again instead of carried out. The host hands the values to the world
// screen. Only the two local paths use nDream. FALSE also comes back when a dream script answered
// and no rest takes place.
BOOL COmnGame::RestParty(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    if (CheckPartyDreamScripts()) {
        // The rest was asked for in a rented room, so each member is sent the dialog state message
        // before the world screen comes back.
        if (bRenting) {
            for (INT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
                const LONG id = m_characterPortraits[n];
                SendGameMessage(new CMessageSetDialogStateValue(0, id, id));
            }
        }
        if (App() != nullptr) {
            ActivateIfNot(App()->m_pEngineWorld);
        }
        return FALSE;
    }
    if (!SessionOpen()) {
        return RestPartyLocal(nDream, nHeal, bRenting, bMovie, nCost);
    }
    CTavrelMessage& layer = App()->m_cTavrelMessage;
    if (!SessionHost()) {
        if (layer.m_bInRestAnnouncement) {
            return RestPartyLocal(nDream, nHeal, bRenting, bMovie, nCost);
        }
        layer.RequestRest(nHeal, bRenting, bMovie, nCost);
        return TRUE;
    }
    CScreenWorld* pWorld = App()->m_pEngineWorld;
    const DWORD nMode = m_gameSave.m_mode;
    // A dialogue, a cut scene, a taken dialogue lock or a hard pause puts the rest off: its values
    // are left with the world screen instead of being started now.
    const BOOL bDefer = nMode == MODE_DIALOG || nMode == MODE_CUT_SCENE
        || m_multiplayerSettings.m_bDialogLockTaken || (pWorld != nullptr && pWorld->m_bHardPaused);
    if (pWorld == nullptr) {
        return TRUE;
    }
    if (bDefer) {
        pWorld->SetRestParameters(nHeal, bRenting, bMovie, nCost);
    } else {
        pWorld->StartRest(nHeal, bRenting, bMovie, nCost);
    }
    return TRUE;
}

// Asks the members' dream scripts in slot order and stops at the first one with a non-empty
// response, so at most one member answers for each rest. An empty response counts as no answer.
// TRUE makes RestParty give up the rest.
BOOL COmnGame::CheckPartyDreamScripts()
{
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        const LONG id = m_characters[n];
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CGameSprite* pSprite = Access(m_cObjectArray, id, FALSE, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        BOOL bAnswered = FALSE;
        if (pSprite->m_pDreamScript != nullptr) {
            // The script is searched with an empty trigger list, while the member is held shared.
            CTypedPtrList<CPtrList, CAITrigger*> noTriggers;
            CAIResponse* pResponse = pSprite->m_pDreamScript->Find(noTriggers, pSprite);
            if (pResponse != nullptr && !pResponse->m_actionList.IsEmpty()) {
                SendGameMessage(new CMessageInsertResponse(*pResponse, FALSE, TRUE, id, id));
                bAnswered = TRUE;
            }
            delete pResponse;
        }
        Release(m_cObjectArray, id, FALSE);
        if (bAnswered) {
            return TRUE;
        }
    }
    return FALSE;
}

// One round of healing cast by the party on itself. nAmount is what the rest alone will have
// healed by the end of this round, so only local, living creatures missing more than that are
// treated. The result tells whether any cast succeeded. m_bRestNotHealed tells the loop in
// RestPartyLocal, outside a session, whether another round is worth having.
BOOL COmnGame::RestHealParty(INT nAmount, BOOL bFirstRound)
{
    m_bRestNotHealed = 0;
    // Spells are renewed from the second round on, before the casting, so that a later round can
    // use what the previous one spent.
    if (!bFirstRound) {
        RestRefreshSpells();
    }
    std::vector<LONG> aPatients;
    for (INT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        aPatients.push_back(m_characterPortraits[n]);
    }
    const std::vector<LONG> aFamiliars = Familiars(m_lstFamiliars);
    aPatients.insert(aPatients.end(), aFamiliars.begin(), aFamiliars.end());
    // Every member and familiar is tried as the caster for every patient, including for itself.
    const std::vector<LONG> aCasters = aPatients;
    BOOL bResult = FALSE;
    for (const LONG id : aPatients) {
        CGameSprite* pSprite = Access(m_cObjectArray, id, FALSE, FALSE);
        if (pSprite == nullptr) {
            continue;
        }
        // The need is tested under shared access, so creatures that need nothing are never taken
        // exclusively. The shared access must be given back before the exclusive one is asked for
        // below.
        const BOOL bNeeds = IsLocal(*pSprite) && pSprite->IsAlive() && MissingHitPoints(*pSprite) > nAmount;
        Release(m_cObjectArray, id, FALSE);
        if (!bNeeds) {
            continue;
        }
        pSprite = Access(m_cObjectArray, id, TRUE, TRUE, FALSE);
        if (pSprite == nullptr) {
            continue;
        }
        BOOL bHealed = FALSE;
        for (const LONG idCaster : aCasters) {
            if (pSprite->CastRestHealing(idCaster, nAmount, bFirstRound)) {
                bHealed = TRUE;
            }
        }
        bResult = bResult || bHealed;
        // Still missing more than the rest will give after all the casting. With nAmount 16 and 30
        // hit points missing the flag is set; with 16 missing it is not.
        if (!SessionOpen() && MissingHitPoints(*pSprite) > nAmount) {
            m_bRestNotHealed = 1;
        }
        Release(m_cObjectArray, id, TRUE);
        // The first patient no caster could help ends the round and those after it are not tried.
        // Success with earlier patients is kept in the result.
        if (!bHealed) {
            return bResult;
        }
    }
    return bResult;
}

// Looks at each member under shared access first and takes it exclusively only for the renewal.
// Familiars are not included, and members controlled by another machine are left to that machine.
void COmnGame::RestRefreshSpells()
{
    for (INT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
        const LONG id = m_characterPortraits[n];
        CGameSprite* pSprite = Access(m_cObjectArray, id, FALSE, FALSE);
        if (pSprite == nullptr) {
            continue;
        }
        const BOOL bRefresh = IsLocal(*pSprite) && pSprite->IsAlive();
        Release(m_cObjectArray, id, FALSE);
        if (!bRefresh) {
            continue;
        }
        pSprite = Access(m_cObjectArray, id, TRUE, TRUE, FALSE);
        if (pSprite != nullptr) {
            pSprite->RenewMemorizedSpells();
            Release(m_cObjectArray, id, TRUE);
        }
    }
}

// The area's own movie for the time of day goes first, even in a rented room. Then comes the inn
// for a rented room, and only then the area type.
CResRef COmnGame::GetRestMovie(BOOL bDay, BYTE bRenting)
{
    CGameArea* pArea = GetVisibleArea();
    if (pArea != nullptr) {
        const CResRef& own = bDay ? pArea->m_restMovieDay : pArea->m_restMovieNight;
        if (!own.IsEmpty()) {
            return own;
        }
    }
    if (bRenting) {
        return CResRef("RESTINN");
    }
    // Dungeon is tested before the outdoor kinds, so a type of 0x21 (dungeon and outdoor) gives
    // RESTDUNG. No area, or none of these flags, ends at the inn movie.
    const WORD nType = pArea != nullptr ? pArea->m_header.m_areaType : 0;
    if ((nType & AREA_DUNGEON) != 0) {
        return CResRef("RESTDUNG");
    }
    if ((nType & (AREA_FOREST | AREA_CITY | AREA_OUTDOOR)) != 0) {
        return CResRef("RESTCAMP");
    }
    return CResRef("RESTINN");
}

// The host or a game without a session picks the dream, counts the rounds, and moves clock, gold
// and creatures. A client skips all that, takes the dream it was told and goes straight to the
// dream or movie. TRUE means that neither a dream nor a movie was left to run and the world or
// store screen was brought back here; FALSE also covers a movie that was wanted but disabled.
BOOL COmnGame::RestPartyLocal(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    // Values that reach here from another machine: a heal below 1 counts as 1 (the host's rounds
    // would never end), a price below 0 as 0.
    nHeal = std::max<INT>(nHeal, 1);
    nCost = std::max<INT>(nCost, 0);
    // Taken before the clock moves on, so the movie suits the hour at which the rest began. A time
    // of 135000 leaves 27000 after the day is taken off, which is just day.
    const BOOL bDay = (m_worldTime.m_gameTime.load() % ONE_DAY) >= DAY_FROM
        && (m_worldTime.m_gameTime.load() % ONE_DAY) <= DAY_UNTIL;
    const CAIAction rest(ACTION_REST);
    const CAITrigger rested(TRIGGER_PARTY_RESTED, 0);
    LONG dream = nDream == NO_DREAM ? -1 : static_cast<LONG>(nDream);
    const BOOL bSession = SessionOpen();
    const BOOL bClient = bSession && !SessionHost();
    BOOL bInterrupted = FALSE;

    if (!bClient) {
        // The dream: the next one up to the chapter, the chapter's own only by chance and never
        // right after a dream.
        const LONG nLast = GetGlobalValue(COMNGAME_DREAM);
        const LONG nChapter = GetGlobalValue(COMNGAME_CHAPTER);
        INT nNext = static_cast<INT>(nLast);
        if (App() != nullptr && App()->m_pEngineChapter != nullptr) {
            App()->m_pEngineChapter->GetNextDream(nNext);
        } else {
            nNext = -1;
        }
        // Staying at the last dream means no new one: further down a dream starts only when this
        // differs from the stored variable.
        dream = nLast;
        if (nNext >= 0 && nNext < nChapter) {
            dream = nNext;
        } else if (nNext >= 0 && nNext == nChapter && m_bDreamedLastRest == 0) {
            const LONG r = rand() & 0x7FFF;
            // r runs from 0 to 32767 and passes up to 10922, since 10922 * 3 is 32766: a chance of
            // one in three.
            if (r * 3 <= 32767) {
                dream = nNext;
            }
        }
        // Cleared only after the test above has read it; it is set again below if this rest brings
        // a dream.
        m_bDreamedLastRest = 0;
        if (App() != nullptr) {
            App()->m_cTavrelMessage.SendRestAnnouncement(
                dream < 0 ? NO_DREAM : static_cast<BYTE>(dream), nHeal, bRenting, bMovie, nCost);
        }

        // The rounds decide everything that follows: the time passed, the price and the heal. An
        // encounter leaves them at 0, which skips all three.
        LONGLONG nRounds = 0;
        BOOL bHealedAny = FALSE;
        LONGLONG nHealed = 0;
        LONGLONG nTotal = 0;
        const LONGLONG nGold = m_gameSave.m_nPartyGold;
        // At least 1, because the session's heal is divided by it.
        const LONGLONG nMembers = std::max<LONGLONG>(m_nCharacters, 1);
        const BOOL bHealParty = m_cOptions.m_bRestHealParty != 0;
        const BOOL bEncounterAllowed = m_bRestNoEncounters == 0 && !bRenting;
        if (!bSession) {
            for (;;) {
                // The amount grows with the rounds because the rest's own heal is applied only at
                // the end: with nHeal 8 it is 8, then 16, then 24. RestHealParty stands left of
                // the "or" so that an earlier success does not keep it from being called.
                bHealedAny = RestHealParty(static_cast<INT>(std::min<LONGLONG>(
                                               static_cast<LONGLONG>(nHeal) * (nRounds + 1), 0x7FFFFFFF)),
                                 nRounds == 0)
                    || bHealedAny;
                // Tested once, in the first round and after its casting, so spells already cast
                // stay cast when the rest is interrupted.
                if (bEncounterAllowed && nRounds == 0 && CheckRestEncounter()) {
                    bInterrupted = TRUE;
                    break;
                }
                nRounds++;
                // A further round in a rented room needs more gold than all rounds including it
                // cost. With a price of 10 and 25 gold a second round is allowed (25 > 20) but not
                // a third (25 > 30 fails).
                if (!(bHealParty && m_bRestNotHealed
                        && (!bRenting || nGold > static_cast<LONGLONG>(nCost) * (nRounds + 1)))) {
                    break;
                }
            }
        } else {
            // In a session no healing is cast. The rounds are estimated from the hit points
            // missing and from what the members report they could heal in one round.
            LONGLONG nHealPerRound = nHeal;
            if (bHealParty) {
                LONGLONG nMaxMissing = 0;
                std::vector<LONG> aIds(m_characterPortraits,
                    m_characterPortraits + std::min<INT>(m_nCharacters, MAX_CHARACTERS));
                // Marks where the familiars begin: their missing hit points count, but only the
                // party members before this index add healing.
                const size_t nParty = aIds.size();
                const std::vector<LONG> aFamiliars = Familiars(m_lstFamiliars);
                aIds.insert(aIds.end(), aFamiliars.begin(), aFamiliars.end());
                for (const LONG id : aIds) {
                    CGameSprite* pSprite = Access(m_cObjectArray, id, FALSE, TRUE);
                    if (pSprite == nullptr) {
                        continue;
                    }
                    const LONGLONG nMissing
                        = std::max<LONGLONG>(static_cast<LONGLONG>(pSprite->m_baseStats.m_maxHitPoints)
                                - pSprite->m_baseStats.m_hitPoints,
                            0);
                    nMaxMissing = std::max(nMaxMissing, nMissing);
                    nTotal += nMissing;
                    Release(m_cObjectArray, id, FALSE);
                }
                for (size_t i = 0; i < nParty; i++) {
                    CGameSprite* pSprite = Access(m_cObjectArray, aIds[i], FALSE, TRUE);
                    if (pSprite == nullptr) {
                        continue;
                    }
                    // A negative answer counts as 0, so the sum never falls below nHeal and each
                    // round makes progress.
                    nHealPerRound
                        += std::max<INT>(pSprite->GetRestHealing(static_cast<INT>(nMaxMissing)), 0);
                    Release(m_cObjectArray, aIds[i], FALSE);
                }
                bHealedAny = nHealPerRound > 0;
            } else {
                nTotal = nHeal;
            }
            if (bEncounterAllowed && CheckRestEncounter()) {
                bInterrupted = TRUE;
            } else {
                for (;;) {
                    // The first round counts only the plain heal for each member; the casters add
                    // theirs from the second. With nHeal 8, three members, 20 per round and 60
                    // missing, the sums are 24, 44 and 64, so three rounds. Renting at 10 with 30
                    // gold stops after two, because a third would cost all the gold.
                    nHealed += nRounds == 0 ? static_cast<LONGLONG>(nHeal) * nMembers : nHealPerRound;
                    nRounds++;
                    if (!bHealParty || nHealed >= nTotal
                        || (bRenting && static_cast<LONGLONG>(nCost) * (nRounds + 1) >= nGold)) {
                        break;
                    }
                }
            }
        }

        if (nRounds > 0) {
            const ULONGLONG nTicks = static_cast<ULONGLONG>(EIGHT_HOURS) * static_cast<ULONGLONG>(nRounds);
            // The clock is advanced in one step for all rounds, limited to 32 bits; three rounds
            // add 108000 ticks, one day.
            m_worldTime.AddCurrentTime(static_cast<DWORD>(std::min<ULONGLONG>(nTicks, 0xFFFFFFFFull)));
            FeedBack(FEEDBACK_REST_TIME, static_cast<LONG>(std::min<ULONGLONG>(nTicks, 0x7FFFFFFF)));
            if (bRenting) {
                const LONGLONG nPrice
                    = std::min<LONGLONG>(static_cast<LONGLONG>(nCost) * nRounds, 0x7FFFFFFF);
                AddPartyGold(-static_cast<LONG>(nPrice));
            }
            LONGLONG nAmount = static_cast<LONGLONG>(nHeal) * nRounds;
            if (bSession && bHealParty) {
                // If the rounds fell short, each member gets an equal share: 44 healed out of 60
                // among three members gives 14 each. Otherwise everyone gets the full heal.
                nAmount = nHealed < nTotal ? nHealed / nMembers : FULL_HEAL;
            }
            ITEM_EFFECT heal;
            CGameEffect::ClearItemEffect(&heal, EFFECT_HEAL);
            heal.param1 = static_cast<LONG>(std::min<LONGLONG>(nAmount, 0x7FFFFFFF));
            // Each creature gets an effect of its own, then the rest action, then the trigger. A
            // failed effect does not hold back the other two messages.
            const auto sendRest = [&](LONG id) {
                CGameEffect* pEffect
                    = CGameEffect::CreateEffect(&heal, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
                if (pEffect != nullptr) {
                    SendGameMessage(new CMessageAddEffect(id, id, pEffect, 0));
                }
                SendGameMessage(new CMessageAddAction(rest, id, id));
                SendGameMessage(new CMessageSetTrigger(rested, id, id));
            };
            for (INT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
                sendRest(m_characterPortraits[n]);
            }
            CGameArea* pArea = GetVisibleArea();
            if (pArea != nullptr) {
                // The area's and the game's script objects get the same trigger as the creatures,
                // so their scripts can react to the rest.
                SendGameMessage(new CMessageSetTrigger(rested, pArea->m_iAreaAI, pArea->m_iAreaAI));
            }
            SendGameMessage(new CMessageSetTrigger(rested, m_iGameAIObject, m_iGameAIObject));
            for (const LONG id : Familiars(m_lstFamiliars)) {
                sendRest(id);
            }
        }
        if ((m_cOptions.m_nEffectTextLevel & 0x10) != 0 && bHealedAny && !bInterrupted) {
            CMessageDisplayTextRef* pText = new CMessageDisplayTextRef(
                static_cast<STRREF>(-1), bHealParty ? 54347 : 54346, 0, RGB(0xC8, 0xFF, 0xC8), -1, 0, 0);
            pText->m_bMessageWindow = 0;
            pText->m_bFloatingText = 0;
            pText->m_bShowInMode502 = 0;
            pText->m_bPlaySound = 1;
            SendGameMessage(pText);
        }
        CTimerWorld::LogRest(dream, m_worldTime.m_gameTime.load());
    } else {
        // Told once the host's jump has come (CTimerWorld::OnTimeSynchronize).
        m_worldTime.m_nRestLineDream = dream;
    }

    // The dream or the movie, on every machine.
    BOOL bResult = FALSE;
    CScreenWorld* pWorld = App() != nullptr ? App()->m_pEngineWorld : nullptr;
    CScreenStore* pStore = App() != nullptr ? App()->m_pEngineStore : nullptr;
    const BOOL bStoreOpen = pStore != nullptr && pStore->m_bStoreOpen;
    CVariable* pDreamVariable = m_variables.FindKey(COMNGAME_DREAM);
    const LONG nDreamValue = pDreamVariable != nullptr ? pDreamVariable->m_nValue : 0;
    // Works the same on host and client: each compares the dream with its own variable. A missing
    // variable reads as 0, so dream 0 never starts without one.
    if (dream >= 0 && dream != nDreamValue) {
        if (!bClient) {
            m_bDreamedLastRest = 1;
        }
        if (pDreamVariable != nullptr) {
            // Stored before the dream starts, so a dream that fails to start is not offered again
            // as new.
            pDreamVariable->m_nValue = dream;
        }
        CScreenChapter* pChapter = App() != nullptr ? App()->m_pEngineChapter : nullptr;
        if (pChapter != nullptr && pChapter->StartDream(bRenting, CString())) {
            if (App() != nullptr) {
                ActivateIfNot(App()->m_pEngineChapter);
            }
        } else {
            bResult = TRUE;
        }
    } else {
        // The screen to return to is made active before the movie starts. A rented rest without a
        // movie is left to the switch at the end.
        if (!bRenting) {
            ActivateIfNot(pWorld);
        } else if (bMovie) {
            ActivateIfNot(bStoreOpen ? static_cast<CEngine*>(pStore) : static_cast<CEngine*>(pWorld));
        }
        if (!bMovie) {
            bResult = TRUE;
        } else if (App() != nullptr && !App()->m_bDisableMovies && App()->m_pEngineProjector != nullptr) {
            // The pointer goes while the movie plays (the screen the movie returns to shows it
            // again), and the rest's movie may be ended by the player.
            COmnCursor* pCursor = App()->m_pObjectCursor;
            // Remembered so that a movie that does not start brings back only a pointer that was
            // visible before.
            const BOOL bPointerShown = pCursor != nullptr && pCursor->m_bVisible;
            if (pCursor != nullptr) {
                pCursor->SetVisible(FALSE);
            }
            CTavrelProjector* pProjector = App()->m_pEngineProjector;
            pProjector->m_bSkippable = TRUE;
            pProjector->PlayMovie(GetRestMovie(bDay, bRenting));
            // A movie the data set lacks is skipped and the screen stays: its pointer comes back
            // at once rather than staying hidden until another screen is shown.
            if (App()->m_pActiveEngine != pProjector) {
                pProjector->m_bSkippable = FALSE;
                if (pCursor != nullptr) {
                    pCursor->SetVisible(bPointerShown);
                }
            }
        }
    }
    if (bResult) {
        // Only a client's unrented rest that ended here, without a dream or movie, reports to the
        // server.
        if (bClient && !bRenting && App() != nullptr) {
            App()->m_cTavrelMessage.SendSignal(CTavrelMessage::SIGNAL_SERVER, '1');
        }
        ActivateIfNot(bRenting && bStoreOpen ? static_cast<CEngine*>(pStore) : static_cast<CEngine*>(pWorld));
    }
    return bResult;
}

// The tick count the area fills in is not used; only whether an encounter happened matters.
BOOL COmnGame::CheckRestEncounter()
{
    CGameArea* pArea = GetVisibleArea();
    LONG nTicks = 0;
    return pArea != nullptr && pArea->CheckRestEncounter(&nTicks);
}

// Gathers the state of the party first, then tests in a fixed order: nobody alive, saving not
// possible, party apart, no permission, unsuitable area. The first failure picks the string. The
// string is written on success too (15358), and a null pStrError is allowed.
BOOL COmnGame::CanRest(STRREF* pStrError, BOOL bInStore)
{
    STRREF nDummy = 0;
    STRREF& strError = pStrError != nullptr ? *pStrError : nDummy;
    strError = 10309;
    BOOL bAreaOk = TRUE;
    BOOL bNobody = TRUE;
    BOOL bApart = FALSE;
    CResRef refArea;
    CPoint refPoint;
    BOOL bHaveReference = FALSE;
    const auto visit = [&](LONG id, BOOL bDistance) {
        CGameSprite* pSprite = Access(m_cObjectArray, id, TRUE, TRUE);
        // A creature that cannot be reached counts as apart, which also ends both loops below. If
        // it is the first one visited, nobody has been found alive and that message wins.
        if (pSprite == nullptr) {
            bApart = TRUE;
            return;
        }
        CGameArea* pArea = pSprite->GetArea();
        if (pSprite->IsAlive() && pArea != nullptr) {
            bNobody = FALSE;
            if (bAreaOk) {
                bAreaOk
                    = (pArea->m_header.m_areaType & (AREA_OUTDOOR | AREA_DUNGEON | AREA_REST_ALLOWED)) != 0;
            }
            // The first living creature is the reference for all the others. The dead are left out
            // of the area and distance tests.
            if (!bHaveReference) {
                bHaveReference = TRUE;
                refArea = pArea->m_resRef;
                refPoint = pSprite->m_pos;
            } else if (!(pArea->m_resRef == refArea)) {
                bApart = TRUE;
            } else if (bDistance) {
                const LONGLONG dx = static_cast<LONGLONG>(pSprite->m_pos.x) - refPoint.x;
                const LONGLONG dy = static_cast<LONGLONG>(pSprite->m_pos.y) - refPoint.y;
                // 384 pixels straight down give 147456 * 16 / 9 = 262144, which is not above the
                // limit, so that is the vertical counterpart of 512 pixels sideways. At 400 pixels
                // the vertical case is apart (284444) and the horizontal one is not (160000).
                if (dx * dx + (dy * dy * 16) / 9 > APART_DISTANCE_SQUARED) {
                    bApart = TRUE;
                }
            }
        }
        Release(m_cObjectArray, id, TRUE);
    };
    for (INT n = 0; n < m_nCharacters && n < MAX_CHARACTERS && !bApart; n++) {
        visit(m_characterPortraits[n], TRUE);
    }
    for (const LONG id : Familiars(m_lstFamiliars)) {
        if (bApart) {
            break;
        }
        // Familiars must be in the same area, but their distance is not measured.
        visit(id, FALSE);
    }
    if (bNobody) {
        strError = 10309;
        return FALSE;
    }
    // The save test writes its own reason into strError, which the switch turns into the matching
    // one for resting; a reason not listed becomes 10309.
    if (!CanSaveGame(&strError, TRUE, bInStore)) {
        switch (strError) {
        case 16501:
            strError = 16500;
            break;
        case 54401:
            strError = 54404;
            break;
        default:
            strError = 10309;
            break;
        }
        return FALSE;
    }
    if (bApart) {
        strError = 16457;
        return FALSE;
    }
    if (!m_singlePlayerPermissions.GetPermission(PERMISSION_REST)) {
        strError = 17198;
        return FALSE;
    }
    // A store is exempt from the area test, so a room can be rented where camping is refused.
    if (!bAreaOk && !bInStore) {
        strError = 16499;
        return FALSE;
    }
    strError = 15358;
    return TRUE;
}

// Looser than CanRest: the living must share one area, but distance, permission and area type are
// not tested, and a party with nobody alive is not refused for that. On success this function sets
// no string of its own.
BOOL COmnGame::CanOpenStore(STRREF* pStrError)
{
    STRREF nDummy = 0;
    STRREF& strError = pStrError != nullptr ? *pStrError : nDummy;
    BOOL bApart = FALSE;
    BOOL bHaveReference = FALSE;
    CResRef refArea;
    std::vector<LONG> aIds(
        m_characterPortraits, m_characterPortraits + std::min<INT>(m_nCharacters, MAX_CHARACTERS));
    const std::vector<LONG> aFamiliars = Familiars(m_lstFamiliars);
    aIds.insert(aIds.end(), aFamiliars.begin(), aFamiliars.end());
    for (const LONG id : aIds) {
        if (bApart) {
            break;
        }
        CGameSprite* pSprite = Access(m_cObjectArray, id, TRUE, TRUE);
        if (pSprite == nullptr) {
            bApart = TRUE;
            break;
        }
        if (pSprite->IsAlive()) {
            CGameArea* pArea = pSprite->GetArea();
            // A living creature without an area counts as apart here, whereas CanRest passes over
            // it.
            if (pArea == nullptr) {
                bApart = TRUE;
            } else if (!bHaveReference) {
                bHaveReference = TRUE;
                refArea = pArea->m_resRef;
            } else if (!(pArea->m_resRef == refArea)) {
                bApart = TRUE;
            }
        }
        Release(m_cObjectArray, id, TRUE);
    }
    // Comes before the test for a scattered party, so when both fail the reason for not saving is
    // the one reported.
    if (!CanSaveGame(&strError, TRUE, TRUE)) {
        switch (strError) {
        case 16501:
            strError = 20049;
            break;
        case 16502:
            strError = 261;
            break;
        default:
            strError = 10847;
            break;
        }
        return FALSE;
    }
    if (bApart) {
        strError = 20690;
        return FALSE;
    }
    return TRUE;
}
