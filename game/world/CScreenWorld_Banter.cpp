// CScreenWorld: the party's own talk. The party sound queue plays one line at a time; idle
// remarks suit the kind of area; pairs of members exchange lines or start an interaction dialog
// as the INTERACT table says; members react to a death as the DEATH table says. Game-loop thread
// only; creatures are reached through the object table.
#include "CScreenWorld.h"

#include "C2DArray.h"
#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageFacePoint.h"
#include "CMessagePlaySoundSet.h"
#include "CMessagePlaySoundSetLine.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

namespace {

// Sound-set types of the party's talk.
constexpr BYTE SOUND_BORED_FOREST = 15;
constexpr BYTE SOUND_BORED_CITY = 16;
constexpr BYTE SOUND_BORED_DUNGEON = 17;
constexpr BYTE SOUND_BORED_DAY = 18;
constexpr BYTE SOUND_BORED_NIGHT = 19;
constexpr BYTE SOUND_BANTER_CHAT = 25;
constexpr BYTE SOUND_BANTER_INTERACT = 26;
constexpr BYTE SOUND_BANTER_OTHER = 27;
constexpr BYTE SOUND_DEATH_ANY = 28;
constexpr BYTE SOUND_DEATH_MARKED = 29;
constexpr BYTE SOUND_ANSWER_INTERACT = 31;
constexpr BYTE SOUND_ANSWER_CHAT = 32;
constexpr SHORT ACTION_INTERACT = 168;
// Counted once per UpdatePartySounds call: an entry with 36 is removed on the 37th call, because
// removal waits for a value of 0 or less.
constexpr LONG DEATH_PAUSE_TICKS = 36;
constexpr LONG BATTLE_COUNTDOWN_REST = -45;
constexpr INT BANTER_PARTY_MAX = 6;

COmnGame* BanterGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

void BanterSend(CMessage* pMessage) { SessionServices::SendGameMessage(pMessage); }

// random x n / 32768.
INT BanterDraw(INT n) { return static_cast<INT>((static_cast<LONGLONG>(rand()) * n) >> 15); }

// The creature of the id under a share (bDeny: a deny) on the game loop, retried while another
// thread holds it; null on any other failure.
CGameSprite* BanterTake(LONG id, BOOL bDeny)
{
    COmnGame* pGame = BanterGame();
    if (pGame == nullptr || id == CGameObjectArray::INVALID_INDEX) {
        return nullptr;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    const BYTE rc = bDeny ? objects.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject)
                          : objects.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject);
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    // The type is checked under the lock and before the static_cast. The lock is given back here
    // because a null result tells the caller that it holds nothing.
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        bDeny ? objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE))
              : objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

// Pairs with a BanterTake that returned non-null, with the same bDeny. BanterGame() goes unchecked
// because BanterTake succeeds only when there is a game.
void BanterRelease(LONG id, BOOL bDeny)
{
    CGameObjectArray& objects = BanterGame()->GetObjectArray();
    bDeny ? objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE))
          : objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}

// The idle remark's sound type for an area's type word at the time of day (0: none).
BYTE BoredSoundType(WORD nAreaType, DWORD nGameTime)
{
    // The order decides when several bits are set: forest beats dungeon, dungeon beats city, and
    // the time of day counts only when none of the three is set.
    if (nAreaType & AREA_TYPE_FOREST) {
        return SOUND_BORED_FOREST;
    }
    if (nAreaType & AREA_TYPE_DUNGEON) {
        return SOUND_BORED_DUNGEON;
    }
    if (nAreaType & AREA_TYPE_CITY) {
        return SOUND_BORED_CITY;
    }
    if (nAreaType & AREA_TYPE_DAYNIGHT) {
        // A day is 108000 ticks. A game time of 210000 leaves 102000, past 99000, so the night
        // line is picked; night runs on over the wrap up to 26999. The gaps from 27000 to 31499
        // and from 94500 to 98999 belong to neither and give 0.
        const DWORD nTimeOfDay = nGameTime % 108000;
        if (nTimeOfDay >= 31500 && nTimeOfDay < 94500) {
            return SOUND_BORED_DAY;
        }
        if (nTimeOfDay >= 99000 || nTimeOfDay < 27000) {
            return SOUND_BORED_NIGHT;
        }
    }
    return 0;
}

} // namespace

// UpdatePartySounds plays the entry later and deletes it. The sound index is chosen now so that
// its length can be stored as the time the entry holds the queue. The caller keeps the speaker
// locked during this call; the entry stores just the id, because the creature may be gone when its
// turn comes.
void CScreenWorld::QueuePartyLine(CGameSprite& speaker, BYTE nSoundType)
{
    auto* pEntry = new CSoundSetEntry();
    pEntry->nEntry = speaker.ChooseSoundSetIndex(nSoundType);
    pEntry->nTime = static_cast<DWORD>(speaker.GetSoundSetLength(pEntry->nEntry));
    pEntry->nObjectId = speaker.m_id;
    m_lstSoundSetQueue.AddTail(pEntry);
}

void CScreenWorld::UpdatePartySounds()
{
    if (m_lstSoundSetQueue.IsEmpty()) {
        return;
    }
    auto* pEntry = static_cast<CSoundSetEntry*>(m_lstSoundSetQueue.GetHead());
    COmnGame* pGame = BanterGame();
    // The first call for an entry plays it and later calls count it down, so one line holds the
    // queue until its time is used up. bStarted is set before the party check: a speaker no longer
    // in the party is not played, but the entry still runs out and is removed in the normal way.
    if (!pEntry->bStarted) {
        pEntry->bStarted = TRUE;
        if (pGame == nullptr || pEntry->nObjectId == CGameObjectArray::INVALID_INDEX
            || pGame->GetCharacterPortraitNum(pEntry->nObjectId) == -1) {
            return;
        }
        BanterSend(new CMessagePlaySoundSetLine(pEntry->nEntry, 0, pEntry->nObjectId, pEntry->nObjectId));
        if (pEntry->nTriggerId != 0) {
            BanterSend(new CMessageSetTrigger(
                CAITrigger(pEntry->nTriggerId, pEntry->nTriggerParam), pEntry->nObjectId, pEntry->nObjectId));
            pEntry->nTriggerId = 0;
        }
        return;
    }
    // The old value is tested as signed. With nTime 2 the calls see 2, 1 and 0, and the third
    // removes the entry; the next entry starts on the following call.
    const LONG nBefore = static_cast<LONG>(pEntry->nTime);
    pEntry->nTime = static_cast<DWORD>(nBefore - 1);
    if (nBefore <= 0) {
        delete static_cast<CSoundSetEntry*>(m_lstSoundSetQueue.RemoveHead());
    }
}

void CScreenWorld::UpdatePartyComments()
{
    COmnGame* pGame = BanterGame();
    // m_bCommentForced skips the tick and chance tests below but not this one: with m_nBoredTicks
    // at 0 or the world clock stopped, a forced remark waits with its flag still set.
    if (pGame == nullptr || m_nBoredTicks == 0 || !pGame->m_worldTime.m_active) {
        return;
    }
    if (pGame->m_worldTime.m_gameTime % 600 != 0 && !m_bCommentForced) {
        return;
    }
    if (BanterDraw(100) > 15 && !m_bCommentForced) {
        return;
    }
    // The attempt is used up here, before a speaker is found. The bored count goes back to 0 even
    // if the member drawn can't be taken or stands in an area without a remark.
    m_bCommentForced = FALSE;
    m_bBoredTimerStarted = FALSE;
    m_nBoredTicks = 0;
    const INT nParty = pGame->m_nCharacters;
    if (nParty <= 0) {
        return;
    }
    const LONG id = pGame->GetCharacterId(static_cast<SHORT>(BanterDraw(nParty)));
    // The member who spoke last gets through only when a draw of ten gives 0; otherwise the remark
    // is dropped, not given to someone else.
    if (id == m_nCommentLastId && BanterDraw(10) != 0) {
        return;
    }
    m_nCommentLastId = id;
    CGameSprite* pSprite = BanterTake(id, FALSE);
    if (pSprite == nullptr) {
        return;
    }
    if (pSprite->m_pArea != nullptr) {
        const BYTE nType = BoredSoundType(pSprite->m_pArea->m_header.m_areaType, pGame->m_worldTime.m_gameTime);
        if (nType != 0) {
            QueuePartyLine(*pSprite, nType);
        }
    }
    BanterRelease(id, FALSE);
}

void CScreenWorld::ResetBanterPair()
{
    // The first id alone marks an exchange as running, since UpdateBanter stops early while it is
    // invalid. The step and dialog name may stay stale, because a new pair sets both.
    m_nBanterFirstId = CGameObjectArray::INVALID_INDEX;
    m_nBanterSecondId = CGameObjectArray::INVALID_INDEX;
}

// Each call may first choose a new pair, then moves the current exchange one step on. Step 0 plays
// the first speaker's line, a later step sends the reply, and ResetBanterPair ends it.
void CScreenWorld::UpdateBanter()
{
    COmnGame* pGame = BanterGame();
    if (pGame == nullptr || SessionServices::IsClient()) {
        return;
    }
    const C2DArray& interact = pGame->GetRuleTables().m_tINTERACT;
    const CString sDefault = interact.GetDefault();
    CGameArea* pVisible = pGame->GetVisibleArea();
    // A chance banter is tried only on multiples of 600 ticks, with a visible area at battle rest,
    // no delay left and no block. m_bBanterForced overrides all of these, but not the dialog mode
    // test below.
    const BOOL bTriggered = (pGame->m_worldTime.m_gameTime % 600 == 0 && pVisible != nullptr
                                && pVisible->m_nBattleCountdown == BATTLE_COUNTDOWN_REST && m_nBanterDelay <= 0
                                && !m_bBanterBlocked)
        || m_bBanterForced;
    CString sChosen;
    if (bTriggered) {
        if (pGame->m_gameSave.m_mode == CGameSave::INPUT_MODE_DIALOG) {
            return;
        }
        if (BanterDraw(100) <= 10 || m_bBanterForced) {
            ResetBanterPair();
            // b. The first speaker: the s-th candidate of the party, the last one skipped.
            const INT nParty = pGame->m_nCharacters;
            // For a party of A, B, C and D where B spoke last, s = 1 picks C: A makes nSeen 1, B
            // is skipped, C makes it 2. With s = 3 the three candidates never get past 3, so
            // nobody is chosen and the call ends, as it does for an empty party.
            const INT s = BanterDraw(nParty);
            LONG idFirst = CGameObjectArray::INVALID_INDEX;
            INT nSeen = 0;
            for (INT n = 0; n < nParty && n < BANTER_PARTY_MAX; n++) {
                const LONG id = pGame->GetCharacterId(static_cast<SHORT>(n));
                if (id == m_nBanterLastId) {
                    continue;
                }
                if (++nSeen > s) {
                    idFirst = id;
                    break;
                }
            }
            if (idFirst == CGameObjectArray::INVALID_INDEX) {
                return;
            }
            // Remembered even if no partner or dialog is found, so the next attempt passes this
            // member over. m_bBanterForced is cleared only once a pair stands, so a forced banter
            // tries again on later calls.
            m_nBanterLastId = idFirst;
            // c, d. The first speaker in its area and controllable; the nearest party-side object.
            CGameSprite* pFirst = BanterTake(idFirst, FALSE);
            if (pFirst == nullptr) {
                return;
            }
            LONG idSecond = CGameObjectArray::INVALID_INDEX;
            if (pFirst->m_listType == CGameObject::LIST_FRONT && pFirst->m_posVertList != nullptr
                && pFirst->m_pArea != nullptr && pFirst->IsControllable()) {
                idSecond = pFirst->m_pArea->GetNearest(idFirst, CAIObjectType(2, 0, 0, 0, 0, 0, 0),
                    static_cast<SHORT>(pFirst->GetVisualRange() / 2), pFirst->GetTerrainTable(), TRUE,
                    pFirst->GetCanSeeInvisible(), FALSE, 0);
            }
            const CString sFirstName = pFirst->GetScriptName();
            BanterRelease(idFirst, FALSE);
            CGameSprite* pSecond = BanterTake(idSecond, FALSE);
            if (pSecond == nullptr) {
                return;
            }
            const CString sSecondName = pSecond->GetScriptName();
            BanterRelease(idSecond, FALSE);
            // e. The dialog name; f. the pair.
            CString sName = interact.GetAt(sSecondName, sFirstName);
            // Outside a session a quarter of the tries replace the table's entry: with the
            // interaction dialog if m_nBoredTicks is above 0, otherwise with the default, which
            // means no banter.
            if (!SessionServices::InSession() && BanterDraw(100) < 25) {
                sName = m_nBoredTicks > 0 ? CString("*") : sDefault;
            }
            if (sName == sDefault) {
                return;
            }
            m_nBanterFirstId = idFirst;
            m_nBanterSecondId = idSecond;
            m_sBanterDialog = sName;
            sChosen = sName;
            m_nBanterStep = 0;
            m_bBanterForced = FALSE;
            m_bBoredTimerStarted = FALSE;
            m_nBoredTicks = 0;
        }
    }
    if (m_nBanterFirstId == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    if (m_nBanterStep == 0) {
        // sChosen is filled only in the call that picked the pair, which also runs step 0. The
        // first speaker gets an action aimed at the second, and the pair is dropped because no
        // spoken reply follows.
        if (sChosen == "*") {
            CAIAction action(ACTION_INTERACT);
            if (CGameSprite* pSecond = BanterTake(m_nBanterSecondId, FALSE)) {
                action.m_target = pSecond->GetAIType();
                BanterRelease(m_nBanterSecondId, FALSE);
            }
            BanterSend(new CMessageAddAction(action, m_nBanterFirstId, m_nBanterFirstId));
            ResetBanterPair();
            return;
        }
        if (m_sBanterDialog == sDefault) {
            return;
        }
        const BYTE nType = m_sBanterDialog == "c" ? SOUND_BANTER_CHAT
            : m_sBanterDialog == "i"              ? SOUND_BANTER_INTERACT
                                                  : SOUND_BANTER_OTHER;
        if (CGameSprite* pFirst = BanterTake(m_nBanterFirstId, TRUE)) {
            const BYTE nIndex = pFirst->ChooseSoundSetIndex(nType);
            // The reply waits for the length of the opening line: with a length of 40, step 0
            // plays it and the call that finds m_nBanterStep at 40 sends the answer.
            m_nBanterAnswerStep = pFirst->GetSoundSetLength(nIndex);
            BanterRelease(m_nBanterFirstId, TRUE);
            BanterSend(new CMessagePlaySoundSetLine(nIndex, 0, m_nBanterFirstId, m_nBanterFirstId));
        }
        if (nType == SOUND_BANTER_OTHER) {
            ResetBanterPair();
        } else {
            FaceBanterPair();
        }
    } else if (m_nBanterStep == m_nBanterAnswerStep) {
        if (m_sBanterDialog == sDefault) {
            return;
        }
        if (m_sBanterDialog == "c" || m_sBanterDialog == "i") {
            const BYTE nType = m_sBanterDialog == "c" ? SOUND_ANSWER_CHAT : SOUND_ANSWER_INTERACT;
            BanterSend(new CMessagePlaySoundSet(nType, TRUE, FALSE, m_nBanterSecondId, m_nBanterSecondId));
        }
        ResetBanterPair();
    }
    m_nBanterStep++;
}

void CScreenWorld::FaceBanterPair()
{
    // Both members are held at once because each one's facing is compared with the other's
    // position. If either can't be taken, nobody turns.
    CGameSprite* pFirst = BanterTake(m_nBanterFirstId, FALSE);
    if (pFirst == nullptr) {
        return;
    }
    CGameSprite* pSecond = BanterTake(m_nBanterSecondId, FALSE);
    if (pSecond != nullptr) {
        if (pFirst->m_nDirection != pFirst->GetDirectionTo(pSecond->m_pos)) {
            BanterSend(new CMessageFacePoint(pFirst->m_id, pFirst->m_id, pSecond->m_pos));
        }
        if (pSecond->m_nDirection != pSecond->GetDirectionTo(pFirst->m_pos)) {
            BanterSend(new CMessageFacePoint(pSecond->m_id, pSecond->m_id, pFirst->m_pos));
        }
        BanterRelease(m_nBanterSecondId, FALSE);
    }
    BanterRelease(m_nBanterFirstId, FALSE);
}

void CScreenWorld::AddDeathReactions(const CString& sName)
{
    COmnGame* pGame = BanterGame();
    if (pGame == nullptr) {
        return;
    }
    CString sDead = sName;
    sDead.MakeUpper();
    // An empty queue gets a silent wait before the first reaction; otherwise the reactions line up
    // behind what is already queued. bStarted is preset, so UpdatePartySounds plays nothing for
    // this entry and only counts it down.
    if (m_lstSoundSetQueue.IsEmpty()) {
        auto* pPause = new CSoundSetEntry();
        pPause->nTime = DEATH_PAUSE_TICKS;
        pPause->bStarted = TRUE;
        m_lstSoundSetQueue.AddTail(pPause);
    }
    const C2DArray& death = pGame->GetRuleTables().m_tDeath;
    const INT nParty = pGame->m_nCharacters;
    BOOL bMatched = FALSE;
    for (INT n = 0; n < nParty && n < BANTER_PARTY_MAX; n++) {
        const LONG id = pGame->GetCharacterId(static_cast<SHORT>(n));
        CGameSprite* pSprite = BanterTake(id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        CString sMember = pSprite->GetScriptName();
        sMember.MakeUpper();
        // Several members can be marked for one death, and each queues a line. The two names are
        // compared in upper case, so a difference in case can't let the dead member react to its
        // own death.
        if (pSprite->IsControllable() && sMember != sDead && death.GetAt(sDead, pSprite->GetScriptName()) == "1") {
            QueuePartyLine(*pSprite, SOUND_DEATH_MARKED);
            bMatched = TRUE;
        }
        BanterRelease(id, TRUE);
    }
    // When the table marks nobody, one member drawn at random may react. If the draw hits the dead
    // member or one who isn't controllable, there is no second draw and no line.
    if (bMatched || nParty <= 0) {
        return;
    }
    const LONG id = pGame->GetCharacterId(static_cast<SHORT>(BanterDraw(nParty)));
    if (CGameSprite* pSprite = BanterTake(id, TRUE)) {
        CString sMember = pSprite->GetScriptName();
        sMember.MakeUpper();
        if (pSprite->IsControllable() && sMember != sDead) {
            QueuePartyLine(*pSprite, SOUND_DEATH_ANY);
        }
        BanterRelease(id, TRUE);
    }
}
