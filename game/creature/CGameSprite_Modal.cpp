// CGameSprite: the modal actions (the battle song, searching, hiding and turning) every 100 ticks
// of the creature's AI clock, and the passive search of party members for secret doors. Every
// change to another object leaves as a message.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameTrigger.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageContainerStatus.h"
#include "CMessageDoorStatus.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "CMessageTriggerStatus.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsUtil.h"

namespace {

// The states in which a creature cannot keep up a modal action.
constexpr DWORD MODAL_STATE_BLOCKED = 0x8000082F;
// With this timing the duration field holds the game time at which the effect ends, not a length:
// the song passes nGameTime + 100.
constexpr DWORD MODAL_TIMING_ABSOLUTE = 0x1000;
// Door, region and container bits.
constexpr DWORD MODAL_DOOR_SECRET = 0x80;
constexpr DWORD MODAL_DOOR_SECRET_FOUND = 0x100;
constexpr DWORD MODAL_TRAP_DETECTABLE = 0x8;
// A region with either bit is passed over by the search before the trap test, so it is neither
// detected nor highlighted.
constexpr DWORD MODAL_REGION_EXCLUDED = 0x100 | 0x800;
constexpr WORD MODAL_HIGHLIGHT_TICKS = 400;
constexpr LONG MODAL_DIFFICULTY_NEVER = 100;
// The general type of undead, and the class group that a commanding turner makes afraid.
constexpr BYTE MODAL_GENERAL_UNDEAD = 4;
constexpr BYTE MODAL_CLASS_GROUP_FIENDS = 207;
constexpr SHORT MODAL_ACTION_TURNED = 184;
constexpr SHORT MODAL_TRIGGER_TURNED = 8;
constexpr SHORT MODAL_TRIGGER_TRAP_FOUND = 84;
constexpr INT MODAL_HIDE_COOLDOWN = 90;

COmnGame* ModalGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes ownership of the message: it is queued, or deleted here when there is no game object to
// queue it on. Callers must not touch it afterwards.
void ModalSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// Holds an object of the table for one step: exclusively (bDeny) or shared, retrying while
// another thread holds it.
class CModalHold {
public:
    // The loop goes round again on SHARED and DENIED; any other failure leaves Get() at NULL,
    // which callers must test before using the object.
    CModalHold(COmnGame& game, LONG id, BOOL bDeny)
        : m_game(game)
        , m_id(id)
        , m_bDeny(bDeny)
    {
        BYTE nResult;
        do {
            nResult = bDeny ? game.GetObjectArray().GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &m_pObject, INFINITE)
                            : game.GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &m_pObject, INFINITE);
        } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
        // A NULL pointer also tells the destructor that there is no hold to give back.
        if (nResult != CGameObjectArray::SUCCESS) {
            m_pObject = nullptr;
        }
    }
    ~CModalHold()
    {
        if (m_pObject == nullptr) {
            return;
        }
        if (m_bDeny) {
            m_game.GetObjectArray().ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        } else {
            m_game.GetObjectArray().ReleaseShare(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // A copy would release the same hold a second time.
    CModalHold(const CModalHold&) = delete;
    CModalHold& operator=(const CModalHold&) = delete;
    CGameObject* Get() const { return m_pObject; }

private:
    COmnGame& m_game;
    LONG m_id;
    BOOL m_bDeny;
    CGameObject* m_pObject = nullptr;
};

// A trap is found when it is set, not found yet, detectable by skill and not beyond every skill.
BOOL ModalFindsTrap(WORD nTrapped, WORD nFound, WORD nDifficulty, LONG nSkill)
{
    // Equal skill is enough: difficulty 40 is found with skill 40. Difficulty 100 is refused
    // separately, because a skill of 100 or more would otherwise pass the comparison.
    return nTrapped != 0 && nFound == 0 && static_cast<LONG>(nDifficulty) <= nSkill
        && nDifficulty != MODAL_DIFFICULTY_NEVER;
}

// The ids of every object within half the visual range.
void ModalObjectsAround(CGameSprite& sprite, CPtrList& ids)
{
    // Without an area the list stays as it was passed in, so the callers' loops simply have
    // nothing to visit.
    CGameArea* pArea = sprite.GetArea();
    if (pArea != nullptr) {
        pArea->GetAllInRange(sprite.m_pos, CAIObjectType::ANYONE, static_cast<SHORT>(sprite.GetVisualRange() / 2),
            sprite.GetTerrainTable(), ids, FALSE, TRUE);
    }
}

// The list's pointers are object ids in disguise; they must be turned back into numbers and looked
// up, not dereferenced.
LONG ModalId(void* p)
{
    return static_cast<LONG>(reinterpret_cast<intptr_t>(p));
}

} // namespace

// Builds the effect from a cleared item record, so fields not set here keep the values
// ClearItemEffect gives them. This creature is the source, and nProbabilityHigh is the upper end
// of a probability window that starts at 0.
CGameEffect* CGameSprite::MakeModalEffect(WORD nOpcode, LONG nParam1, LONG nParam2, DWORD nTiming, DWORD nDuration,
    const CPoint& target, const char* szResource, BYTE nProbabilityHigh)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, nOpcode);
    record.param1 = nParam1;
    record.param2 = nParam2;
    record.timing = static_cast<WORD>(nTiming);
    record.duration = nDuration;
    record.probabilityHigh = nProbabilityHigh;
    record.probabilityLow = 0;
    if (szResource != nullptr) {
        CResRef(szResource).CopyToBytes(record.resource);
    }
    return CGameEffect::CreateEffect(&record, m_pos, m_id, target, -1);
}

// Passes the effect on inside a message. A NULL effect is dropped, so no message goes out without
// one.
void CGameSprite::SendModalEffect(LONG idTarget, CGameEffect* pEffect)
{
    if (pEffect != nullptr) {
        ModalSend(new CMessageAddEffect(m_id, idTarget, pEffect, 0));
    }
}

// Called on every update but works on one tick in 100. The passive search for doors comes first
// and does not depend on the modal state; the modal action follows.
void CGameSprite::ProcessModalAction()
{
    COmnGame* pGame = ModalGame();
    // The id picks the tick within each hundred, which spreads the creatures' work: id 250 acts
    // when the clock reads 50, 150, 250 and so on.
    if (pGame == nullptr || m_nUpdateTicks % 100 != static_cast<DWORD>(m_id) % 100) {
        return;
    }
    // Counted before the checks below, so the one-in-three rhythm of hiding runs on while the
    // creature is blocked or time is stopped.
    m_nModalTicks++;
    CDerivedStats* pStats = GetActiveStats();
    // Leaving here skips the passive door search as well as the modal action.
    if ((pStats->m_generalState & MODAL_STATE_BLOCKED) != 0) {
        return;
    }
    // A nonzero m_nStat197 lets the creature carry on while time is stopped for it.
    if (pGame->IsTimeStoppedFor(m_id) && pStats->m_nStat197 == 0) {
        return;
    }
    const DWORD nGameTime = pGame->GetWorldTimer().m_gameTime.load();

    // 2. Party members notice secret doors around them.
    if (pGame->GetCharacterPortraitNum(m_id) != -1 && GetArea() != nullptr) {
        const LONG nChance = GetSearchChance();
        // One roll serves every door of this pass. Luck goes in negated because a low roll is the
        // good one here.
        const LONG nRoll = RandomWithBias(100, -static_cast<LONG>(pStats->m_nLuck));
        CPtrList ids;
        ModalObjectsAround(*this, ids);
        for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
            const LONG id = ModalId(ids.GetNext(pos));
            // Exclusive, because the door's flags are written below. The hold ends with each turn
            // of the loop, also when it is left by continue.
            CModalHold hold(*pGame, id, TRUE);
            if (hold.Get() == nullptr || hold.Get()->GetObjectType() != TYPE_DOOR) {
                continue;
            }
            CGameDoor* pDoor = static_cast<CGameDoor*>(hold.Get());
            if ((pDoor->m_dwFlags & MODAL_DOOR_SECRET) == 0) {
                continue;
            }
            // A door already found has its highlight renewed, without a new test, sound or
            // message.
            if ((pDoor->m_dwFlags & MODAL_DOOR_SECRET_FOUND) != 0) {
                pDoor->SetTrapHighlightTime(MODAL_HIGHLIGHT_TICKS);
                continue;
            }
            // Zero means that no difficulty was set and counts as 100, the hardest case of the
            // test below.
            const LONG nDifficulty = pDoor->m_secretDetectionDifficulty != 0
                ? static_cast<LONG>(pDoor->m_secretDetectionDifficulty)
                : MODAL_DIFFICULTY_NEVER;
            // A higher difficulty leaves less room for the roll. With chance 10, difficulty 40
            // gives roll - 61 < 10, so rolls up to 70 succeed; difficulty 100 gives roll - 1 < 10,
            // so rolls up to 10 do.
            if (nRoll - (101 - nDifficulty) < nChance) {
                PlaySoundResRef(CResRef("ACT_09"));
                pDoor->SetTrapHighlightTime(MODAL_HIGHLIGHT_TICKS);
                pDoor->m_dwFlags |= MODAL_DOOR_SECRET_FOUND;
                // Sent after the bit is set, so the door the message is built from is already
                // marked as found.
                ModalSend(new CMessageDoorStatus(*pDoor, m_id, pDoor->m_id));
            }
        }
    }

    // 3. The modal action.
    switch (m_nModalState) {
    case 1:
        ModalBattleSong(*pGame, nGameTime);
        break;
    case 2:
        ModalSearch(*pGame);
        break;
    case 3:
        // Hiding is tried on every third pass, 300 ticks apart, which matches the 300 added to the
        // game time for its effect.
        if (m_nModalTicks % 3 == 0) {
            ModalHide(nGameTime);
        }
        break;
    case 4:
        ModalTurnUndead(*pGame);
        break;
    default:
        break;
    }
}

// A song resource in the derived stats replaces the built-in song: it is cast on the singer and
// the party loop below is not reached.
void CGameSprite::ModalBattleSong(COmnGame& game, DWORD nGameTime)
{
    FeedBack(57, 0, 0, 0, 0, 0, CString());
    const CResRef song(GetActiveStats()->m_effectResRef);
    if (!song.IsEmpty()) {
        FireSpell(song, this, FALSE, -1, nullptr, FALSE, FALSE);
        return;
    }
    // Goes through the party's slots, not the surroundings, so distance from the singer plays no
    // part. Empty slots are skipped.
    for (INT n = 0; n < COmnGame::MAX_CHARACTERS; n++) {
        const LONG id = game.GetCharacterSlot(n);
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        // The end lies 100 ahead, the spacing of the passes, so a song that is kept up renews its
        // effects as the old ones run out.
        const DWORD nUntil = nGameTime + 100;
        SendModalEffect(id, MakeModalEffect(142, 0, 40, MODAL_TIMING_ABSOLUTE, nUntil, CPoint(-1, -1), nullptr, 100));
        SendModalEffect(id, MakeModalEffect(23, 10, 0, MODAL_TIMING_ABSOLUTE, nUntil, CPoint(-1, -1), nullptr, 100));
        SendModalEffect(id, MakeModalEffect(161, 1, 0, MODAL_TIMING_ABSOLUTE, nUntil, CPoint(-1, -1), nullptr, 100));
        SendModalEffect(id, MakeModalEffect(101, 1, 24, MODAL_TIMING_ABSOLUTE, nUntil, CPoint(-1, -1), nullptr, 100));
    }
}

void CGameSprite::ModalSearch(COmnGame& game)
{
    CDerivedStats* pStats = GetActiveStats();
    // Clamped before narrowing to a byte: 300 becomes 255, where a bare cast would give 44, and -1
    // becomes 0 instead of 255.
    const BYTE nWindow = static_cast<BYTE>(std::min<LONG>(std::max<LONG>(pStats->m_nDetectIllusion, 0), 255));
    const LONG nSkill = pStats->m_nTraps;
    CPtrList ids;
    ModalObjectsAround(*this, ids);
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = ModalId(ids.GetNext(pos));
        CModalHold hold(game, id, FALSE);
        CGameObject* pObject = hold.Get();
        if (pObject == nullptr) {
            continue;
        }
        switch (pObject->GetObjectType()) {
        case TYPE_SPRITE:
            if (static_cast<CGameSprite*>(pObject)->m_typeAI.IsEnemyOf(m_typeAI)) {
                // No roll is made here: the skill travels as the probability window of both
                // effects, so a higher skill widens their chance.
                SendModalEffect(id, MakeModalEffect(220, 9, 5, 0, 0, pObject->m_pos, nullptr, nWindow));
                SendModalEffect(id, MakeModalEffect(177, 7, 7, 0, 0, pObject->m_pos, "destself", nWindow));
            }
            break;
        case TYPE_DOOR: {
            CGameDoor* pDoor = static_cast<CGameDoor*>(pObject);
            BOOL bFound = FALSE;
            if (ModalFindsTrap(pDoor->m_trapped, pDoor->m_trapDetected, pDoor->m_trapDetectionDifficulty, nSkill)
                && (pDoor->m_dwFlags & MODAL_TRAP_DETECTABLE) != 0) {
                ModalSend(new CMessageSetTrigger(CAITrigger(MODAL_TRIGGER_TRAP_FOUND, m_typeAI, 0), m_id, id));
                pDoor->m_trapDetected = 1;
                FeedBack(11, 0, 0, 0, 0, 0, CString());
                AutoPause(0x400);
                bFound = TRUE;
            }
            // Also true for a trap found on an earlier pass: its highlight is renewed, while the
            // trigger, feedback and pause belong to the moment of discovery.
            if (pDoor->m_trapDetected != 0) {
                pDoor->SetTrapHighlightTime(MODAL_HIGHLIGHT_TICKS);
            }
            if (bFound) {
                ModalSend(new CMessageDoorStatus(*pDoor, m_id, id));
            }
            break;
        }
        case TYPE_TRIGGER: {
            CGameTrigger* pRegion = static_cast<CGameTrigger*>(pObject);
            if (pRegion->m_trapped == 0 || (pRegion->m_dwFlags & MODAL_REGION_EXCLUDED) != 0) {
                break;
            }
            BOOL bFound = FALSE;
            if (ModalFindsTrap(pRegion->m_trapped, pRegion->m_trapDetected, pRegion->m_trapDetectionDifficulty, nSkill)
                && (pRegion->m_dwFlags & MODAL_TRAP_DETECTABLE) != 0) {
                ModalSend(new CMessageSetTrigger(CAITrigger(MODAL_TRIGGER_TRAP_FOUND, m_typeAI, 0), m_id, id));
                pRegion->m_trapDetected = 1;
                FeedBack(11, 0, 0, 0, 0, 0, CString());
                AutoPause(0x400);
                bFound = TRUE;
            }
            if (pRegion->m_trapDetected != 0) {
                pRegion->SetTrapHighlightTime(static_cast<SHORT>(MODAL_HIGHLIGHT_TICKS));
            }
            if (bFound) {
                ModalSend(new CMessageSetAIState(
                    pRegion->m_dwFlags, pRegion->m_trapDetected, pRegion->m_trapped, m_id, id));
            }
            break;
        }
        case TYPE_CONTAINER: {
            CGameContainer* pContainer = static_cast<CGameContainer*>(pObject);
            // An untrapped container leaves here, before the highlight, even if its detected mark
            // is set.
            if (pContainer->m_trapped == 0) {
                break;
            }
            BOOL bFound = FALSE;
            // Doors and regions must also carry the detectable bit; for a container the difficulty
            // alone decides.
            if (ModalFindsTrap(pContainer->m_trapped, pContainer->m_trapDetected,
                    pContainer->m_trapDetectionDifficulty, nSkill)) {
                ModalSend(new CMessageSetTrigger(CAITrigger(MODAL_TRIGGER_TRAP_FOUND, m_typeAI, 0), m_id, id));
                pContainer->SetTrapDetected(TRUE);
                FeedBack(11, 0, 0, 0, 0, 0, CString());
                AutoPause(0x400);
                bFound = TRUE;
            }
            if (pContainer->m_trapDetected != 0) {
                pContainer->SetTrapHighlightTime(MODAL_HIGHLIGHT_TICKS);
            }
            if (bFound) {
                ModalSend(new CMessageContainerStatus(
                    pContainer->m_dwFlags, pContainer->m_trapDetected, pContainer->m_trapped, m_id, id));
            }
            break;
        }
        default:
            break;
        }
    }
}

// One attempt at hiding or staying hidden. Success renews a timed effect; failure ends the modal
// state and starts the cooldown.
void CGameSprite::ModalHide(DWORD nGameTime)
{
    CDerivedStats* pStats = GetActiveStats();
    const LONG nRoll = RandomWithBias(100, -static_cast<LONG>(pStats->m_nLuck)) + 1;
    BOOL bHidden = FALSE;
    // A roll of exactly 100 fails whatever the skill, and spares the search for enemies.
    if (nRoll != 100) {
        CGameArea* pArea = GetArea();
        const BOOL bEnemySeen = pArea != nullptr
            && pArea->GetNearest(m_id, m_typeAI.GetEnemyFilter(), GetVisualRange(), GetTerrainTable(), TRUE, FALSE,
                   FALSE, 0)
                != -1;
        const LONG nSkill = (static_cast<LONG>(pStats->m_nMoveSilently) + pStats->m_nHideInShadows) / 2;
        const LONG nLight = GetLightLevel();
        // Light scales the averaged skill down: light 30 and skill 80 give 70 * 80 / 100 = 56, so
        // a roll of 56 hides and 57 does not. An enemy in sight prevents going into hiding, but
        // not staying hidden.
        bHidden = (100 - nLight) * nSkill / 100 >= nRoll && !(bEnemySeen && !m_bModalHidden);
    }
    if (bHidden) {
        // Played on going into hiding, not on each renewal.
        if (!m_bModalHidden) {
            PlaySoundResRef(CResRef("ACT_07"));
        }
        FeedBack(17, 0, 0, 0, 0, 0, CString());
        SendModalEffect(m_id, MakeModalEffect(20, 1, 0, MODAL_TIMING_ABSOLUTE, nGameTime + 300, m_pos, nullptr, 100));
        m_bModalHidden = TRUE;
    } else {
        m_bModalHidden = FALSE;
        FeedBack(13, 0, 0, 0, 0, 0, CString());
        // State 0 matches no case in ProcessModalAction, so hiding is not tried again until the
        // state is set anew.
        SetModalState(0, TRUE);
        m_nStealthWaitTicks = MODAL_HIDE_COOLDOWN;
        UpdateButtonArray(255);
    }
}

// Works in two rounds: undead nearby for any turner, then the fiends' class group for a turner
// whose alignment commands. Each target is judged by its level against the turner's m_nStat55.
void CGameSprite::ModalTurnUndead(COmnGame& game)
{
    FeedBack(54, 0, 0, 0, 0, 0, CString());
    CGameArea* pArea = GetArea();
    if (pArea == nullptr) {
        return;
    }
    const LONG nTurn = GetActiveStats()->m_nStat55;
    const BYTE nAlign = m_typeAI.GetAlignment();
    const BOOL bCommands = nAlign == 0x13 || nAlign == 0x23 || nAlign == 0x33;
    CPtrList ids;
    ModalObjectsAround(*this, ids);
    BOOL bAffected = FALSE;
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = ModalId(ids.GetNext(pos));
        CModalHold hold(game, id, FALSE);
        if (hold.Get() == nullptr || hold.Get()->GetObjectType() != TYPE_SPRITE) {
            continue;
        }
        CGameSprite* pUndead = static_cast<CGameSprite*>(hold.Get());
        if (pUndead->m_typeAI.GetGeneral() != MODAL_GENERAL_UNDEAD || pUndead->GetActiveStats()->m_nStat188 != 0) {
            continue;
        }
        // Taken from the id, so the same undead gets the same 0 to 3 on every pass: a failed
        // attempt does not succeed by mere repetition.
        const LONG r = id % 4;
        const LONG nLevel = pUndead->GetActiveStats()->m_nLevel1;
        // For level 5 and r = 2, a turning value of 7 to 11 turns the undead, 12 or more takes the
        // stronger branch below, and less than 7 does nothing.
        if (nTurn < nLevel + 7 && nLevel + r <= nTurn) {
            FeedBack(56, 0, 0, 0, 0, 0, CString());
            SendModalEffect(id, MakeModalEffect(141, 0, 0, 0, 0, pUndead->m_pos, nullptr, 100));
            ModalSend(new CMessageSetTrigger(CAITrigger(MODAL_TRIGGER_TURNED, m_typeAI, 0), m_id, id));
            CAIAction turned(MODAL_ACTION_TURNED);
            // The turning strength travels with the action multiplied by 100: a value of 9 arrives
            // as 900.
            turned.m_specificID = nTurn * 100;
            turned.m_target = m_typeAI;
            ModalSend(new CMessageAddAction(turned, m_id, id));
            bAffected = TRUE;
        } else if (nTurn >= nLevel + 7) {
            if (bCommands) {
                SendModalEffect(id, MakeModalEffect(241, 0, 4, 0, 60, pUndead->m_pos, nullptr, 100));
            } else {
                SendModalEffect(id, MakeModalEffect(13, 0, 8, 0, 0, pUndead->m_pos, nullptr, 100));
            }
            bAffected = TRUE;
        }
    }
    // Played once per round, however many undead were affected.
    if (bAffected) {
        PlaySoundResRef(CResRef("ACT_06"));
    }
    if (!bCommands) {
        return;
    }
    CPtrList fiends;
    CAIObjectType group;
    group.m_class = MODAL_CLASS_GROUP_FIENDS;
    pArea->GetAllInRange(m_pos, group, static_cast<SHORT>(GetVisualRange() / 2), GetTerrainTable(), fiends, FALSE, FALSE);
    // Cleared so that success against the undead does not play the sound again for the fiends.
    bAffected = FALSE;
    for (POSITION pos = fiends.GetHeadPosition(); pos != nullptr;) {
        const LONG id = ModalId(fiends.GetNext(pos));
        CModalHold hold(game, id, FALSE);
        if (hold.Get() == nullptr || hold.Get()->GetObjectType() != TYPE_SPRITE) {
            continue;
        }
        CGameSprite* pFiend = static_cast<CGameSprite*>(hold.Get());
        // With a 15-bit rand() this gives 0 to 3, drawn afresh on each pass, unlike the fixed
        // value used for the undead.
        const LONG r = std::rand() * 4 >> 15;
        const LONG nLevel = pFiend->GetActiveStats()->m_nLevel1;
        // The fiend's level plus the draw must not exceed the turning value less 3: level 6 with r
        // = 2 needs at least 11.
        if (nLevel + r > nTurn - 3) {
            continue;
        }
        // Higher levels shake it off sooner: average level 10 gives 31. The floor of 0 matters
        // because a negative value, as at level 45, would become a huge unsigned duration.
        const DWORD nDuration
            = static_cast<DWORD>(std::max<LONG>(41 - pFiend->GetActiveStats()->GetAverageLevel(pFiend->m_typeAI.GetClass()), 0));
        FeedBack(74, 0, 0, 0, 0, 0, CString());
        SendModalEffect(id, MakeModalEffect(141, 0, 0, 0, 0, pFiend->m_pos, nullptr, 100));
        SendModalEffect(id, MakeModalEffect(24, 0, 0, 0, nDuration, pFiend->m_pos, nullptr, 100));
        SendModalEffect(id, MakeModalEffect(142, 0, 36, 0, nDuration, pFiend->m_pos, nullptr, 100));
        ModalSend(new CMessageSetTrigger(CAITrigger(MODAL_TRIGGER_TURNED, m_typeAI, 0), m_id, id));
        bAffected = TRUE;
    }
    if (bAffected) {
        PlaySoundResRef(CResRef("ACT_06"));
    }
}
