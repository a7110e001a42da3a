// The world screen's movies, the host's blocking sequences and deferred requests, and the release
// of areas, against a session layer the tests script (its messages are recorded).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CMessage.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "ScreenWorldFixture.h"
#include "win32/Time.h"

namespace {

enum ERole { ROLE_ALONE, ROLE_HOST, ROLE_CLIENT };

class CScreenWorldSequencesTest : public ScreenWorldFixture {
protected:
    void TearDown() override
    {
        for (INT n = 0; n < COMNGAME_MAX_AREAS - 1; n++) {
            delete m_pGame->m_gameAreas[n];
            m_pGame->m_gameAreas[n] = nullptr;
        }
        if (m_pOwnVisible != nullptr && m_pGame->m_gameAreas[COMNGAME_MAX_AREAS - 1] == m_pOwnVisible) {
            m_pGame->m_gameAreas[COMNGAME_MAX_AREAS - 1] = nullptr;
            delete m_pOwnVisible;
        }
        CTavrelMessage& layer = m_pApp->m_cTavrelMessage;
        layer.m_bAreaReleaseQuery = 0;
        layer.m_sAreaReleaseArea = "";
        m_pApp->cNetwork.m_bSessionHosting = FALSE;
        PlSetTickCountOffset(0);
        PlFreezeTickCount(FALSE);
        ScreenWorldFixture::TearDown();
    }

    void SetRole(ERole eRole)
    {
        m_pApp->cNetwork.m_bSessionOpen = eRole != ROLE_ALONE;
        m_pApp->cNetwork.m_bSessionHosting = eRole == ROLE_HOST;
    }

    static int Count(const char* szPrefix)
    {
        return static_cast<int>(CTestCallLog::EntriesStartingWith(szPrefix).size());
    }

    // A loaded area in slot nSlot (never saved) with nCount party members.
    CGameArea* AddArea(INT nSlot, const char* szName, BYTE nCount)
    {
        CGameArea* pArea = new CGameArea(static_cast<BYTE>(nSlot));
        pArea->m_nAreaId = static_cast<BYTE>(nSlot);
        pArea->m_resRef = CResRef(szName);
        pArea->m_bAreaLoaded = 1;
        pArea->m_nCharacters = nCount;
        pArea->m_header.m_flags |= 1;
        m_pGame->m_gameAreas[nSlot] = pArea;
        return pArea;
    }

    // A visible area in the last slot that the test owns (DeleteArea may free it).
    CGameArea* AddVisibleArea(const char* szName)
    {
        m_pOwnVisible = AddArea(COMNGAME_MAX_AREAS - 1, szName, 1);
        m_pGame->SetVisibleArea(COMNGAME_MAX_AREAS - 1);
        return m_pOwnVisible;
    }

    // The session layer's view of the session: this machine hosts in slot 0, Ana holds slot 1.
    void InstallHostWithAna()
    {
        m_net = CSessionNetworkDouble();
        m_net.Host(10, "Host");
        m_net.SetPlayer(1, 20, "Ana");
        m_net.Install();
    }
    static std::vector<BYTE> Signal(BYTE nValue) { return { 0xFF, 'S', 'S', 'S', nValue }; }
    // The pause states sent to every player.
    int PauseStates() const
    {
        int n = 0;
        for (const auto& send : m_net.m_aSends) {
            n += send.message.size() == 11 && send.message[1] == 'Q' && send.message[2] == 'A' ? 1 : 0;
        }
        return n;
    }

    CGameArea* m_pOwnVisible = nullptr;
    CSessionNetworkDouble m_net;
};

// PlayMovie by role: queued, asked of the host, played for every player, or played here; the
// host's orders mark the day and night switches and the death panel.
TEST_F(CScreenWorldSequencesTest, PlayMovieFollowsTheSessionRole)
{
    struct Case {
        const char* szLabel;
        ERole eRole;
        const char* szMovie;
        BYTE bFromHost, bQueue;
        BOOL bResult;
        int nRequests; // 'N','R' to the host
        BYTE bHardPaused, bNightToDay, bDayToNight;
        BOOL bDeathQueued;
    };
    const Case aCases[] = {
        { "alone", ROLE_ALONE, "NITEDAY", 0, 0, TRUE, 0, 0, 0, 0, FALSE },
        { "queued", ROLE_HOST, "ZZMOVIE", 0, 1, FALSE, 0, 0, 0, 0, FALSE },
        { "client asks the host", ROLE_CLIENT, "DEATHAND", 0, 0, FALSE, 1, 0, 0, 0, FALSE },
        { "the host's death order", ROLE_CLIENT, "deathand", 1, 0, TRUE, 0, 0, 0, 0, TRUE },
        { "the host's dusk order", ROLE_CLIENT, "DAYNITE", 1, 0, TRUE, 0, 0, 0, 1, FALSE },
        { "host plays for all", ROLE_HOST, "NITEDAY", 0, 0, FALSE, 0, 1, 1, 0, FALSE },
    };
    // The session layer's messages go to a double that plays the same role.
    CSessionNetworkDouble net;
    net.Install();
    auto sent = [&](BYTE nType, BYTE nSubtype) {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : net.m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == nType && send.message[2] == nSubtype ? 1 : 0;
        }
        return n;
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szLabel);
        net.m_aSends.clear();
        if (c.eRole == ROLE_HOST) {
            net.Host(1, "Ann");
        } else if (c.eRole == ROLE_CLIENT) {
            net.Client(1, 2, "Bob", 0, 1, "Ann");
        } else {
            net.m_bSessionOpen = FALSE;
        }
        m_pWorld->m_bHardPaused = 0;
        m_pWorld->m_bNightToDayPending = 0;
        m_pWorld->m_bDayToNightPending = 0;
        m_pWorld->m_bDeathMovieQueued = FALSE;
        m_pWorld->m_pendingMovieResRef = CResRef();
        CTestCallLog::Clear();
        SetRole(c.eRole);
        EXPECT_EQ(m_pWorld->PlayMovie(CResRef(c.szMovie), c.bFromHost, c.bQueue), c.bResult);
        EXPECT_EQ(sent('N', 'R'), c.nRequests);
        EXPECT_EQ(m_pWorld->m_bHardPaused.load(), c.bHardPaused);
        EXPECT_EQ(m_pWorld->m_bNightToDayPending, c.bNightToDay);
        EXPECT_EQ(m_pWorld->m_bDayToNightPending, c.bDayToNight);
        EXPECT_EQ(m_pWorld->m_bDeathMovieQueued, c.bDeathQueued);
        EXPECT_TRUE(m_pWorld->m_movieResRef.IsEmpty());
        EXPECT_EQ(sent('N', 'A'), c.eRole == ROLE_HOST && !c.bQueue ? 1 : 0);
    }

    // Queued twice before the tick: only the second waits.
    SetRole(ROLE_ALONE);
    m_pWorld->PlayMovie(CResRef("FIRST"), 0, 1);
    m_pWorld->PlayMovie(CResRef("SECOND"), 0, 1);
    EXPECT_EQ(m_pWorld->m_pendingMovieResRef, CResRef("SECOND"));
}

// The blocking sequences on the host: joins refused, the notice and the pause only on a running
// game; the sequence ends once every client signalled, the game then paused as before.
TEST_F(CScreenWorldSequencesTest, BlockingSequencesWaitForEveryClient)
{
    enum ESequence { SAVE, MOVIE };
    struct Case {
        ESequence eSequence;
        BYTE bPausedBefore;
        int nPauses; // pause toggles sent when the sequence starts
    };
    const Case aCases[] = {
        { SAVE, 0, 1 },
        { SAVE, 1, 0 },
        { MOVIE, 0, 1 },
        { MOVIE, 1, 0 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(::testing::Message() << c.eSequence << " paused " << static_cast<int>(c.bPausedBefore));
        SetRole(ROLE_HOST);
        m_pWorld->m_bPaused = c.bPausedBefore;
        m_pWorld->m_bHardPaused = 0;
        m_pWorld->m_nLastPauseTime = 0xFFFFFFFFu;
        m_pWorld->m_nLastUnpauseTime = 0xFFFFFFFFu;
        m_pGame->m_multiplayerSettings.m_bJoinRequests = 1;
        InstallHostWithAna();
        CTestCallLog::Clear();
        switch (c.eSequence) {
        case SAVE:
            m_pWorld->StartSaveSequence();
            break;
        case MOVIE:
            m_pWorld->PlayMovieForAll(CResRef("ZZMOVIE"));
            break;
        }
        EXPECT_EQ(PauseStates(), c.nPauses);
        EXPECT_EQ(m_pWorld->m_bPaused.load(), 1);
        EXPECT_EQ(m_pWorld->m_bHardPaused.load(), 1);
        EXPECT_EQ(m_pGame->m_multiplayerSettings.m_bJoinRequests, 0);

        // A client still missing: the sequence goes on (the check takes Ana's signal in).
        m_pWorld->CheckSequenceEnd();
        EXPECT_EQ(m_pWorld->m_bHardPaused.load(), 1);
        m_net.Queue("Ana", Signal('1'));
        m_pWorld->CheckSequenceEnd();
        EXPECT_EQ(m_pWorld->m_bHardPaused.load(), 1);
        // Every client signalled: over, joins open again, the pause as before the sequence.
        m_pWorld->CheckSequenceEnd();
        EXPECT_EQ(m_pWorld->m_bHardPaused.load(), 0);
        EXPECT_EQ(m_pWorld->m_bPaused.load(), c.bPausedBefore);
        EXPECT_EQ(m_pGame->m_multiplayerSettings.m_bJoinRequests, 1);
        EXPECT_EQ(m_pApp->m_cTavrelMessage.m_nSignalQueueEnd, 0); // consumed
        m_net = CSessionNetworkDouble();
    }
}

// A rest on the host: the pause (with its notice) only on a running game; an ordinary rest waits
// for the clients with joins refused; a rest in a rented room is over at once (joins allowed
// again), the game staying paused.
TEST_F(CScreenWorldSequencesTest, RestSequence)
{
    struct Case {
        BYTE bRenting, bMovie, bPausedBefore;
        int nPauses;
        BYTE bHardPausedAfter;
    };
    const Case aCases[] = {
        { 0, 1, 0, 1, 1 },
        { 0, 0, 1, 0, 1 },
        { 1, 0, 0, 1, 0 },
    };
    // A living member in an outdoor area; no feedback lines: the fixture has no calendar for the
    // rest's time line.
    CGameArea* pArea = ShowAreaA();
    pArea->m_header.m_areaType = 0x01;
    CGameSprite* pMember = new CGameSprite();
    m_pGame->m_cObjectArray.Add(&pMember->m_id, pMember, -1);
    pMember->GetActiveStats()->m_nMaxHitPoints = 10;
    pMember->m_baseStats.m_hitPoints = 10;
    pMember->m_pArea = pArea;
    pMember->m_pos = CPoint(100, 100);
    ASSERT_TRUE(m_pGame->AddCharacterToParty(pMember->m_id, -1));
    m_pGame->m_cOptions.m_nEffectTextLevel = 0;
    for (const Case& c : aCases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.bRenting) << static_cast<int>(c.bMovie)
                                          << static_cast<int>(c.bPausedBefore));
        SetRole(ROLE_HOST);
        m_pWorld->m_bPaused = c.bPausedBefore;
        m_pWorld->m_bHardPaused = 0;
        m_pWorld->m_nLastPauseTime = 0xFFFFFFFFu;
        m_pWorld->m_nLastUnpauseTime = 0xFFFFFFFFu;
        m_pGame->m_multiplayerSettings.m_bJoinRequests = 1;
        InstallHostWithAna();
        CTestCallLog::Clear();
        m_pWorld->StartRest(3, c.bRenting, c.bMovie, 0);
        EXPECT_EQ(PauseStates(), c.nPauses);
        EXPECT_EQ(m_pWorld->m_bPaused.load(), 1);
        EXPECT_EQ(m_pWorld->m_bHardPaused.load(), c.bHardPausedAfter);
        EXPECT_EQ(m_pGame->m_multiplayerSettings.m_bJoinRequests, c.bHardPausedAfter ? 0 : 1);
    }
    m_net = CSessionNetworkDouble();
    BOOL bOverflow = FALSE;
    m_pGame->RemoveCharacterFromParty(pMember->m_id, &bOverflow);
    pMember->m_pArea = nullptr;
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

// The setters only record; the chapter refuses numbers from 12 on.
TEST_F(CScreenWorldSequencesTest, DeferredRequestsAreRecordedForTheTick)
{
    m_pWorld->SetPendingChapter(3, CResRef("CHAP3"));
    EXPECT_EQ(m_pWorld->m_bChapterPending, 1);
    EXPECT_EQ(m_pWorld->m_nPendingChapter, 3u);
    m_pWorld->SetPendingChapter(12, CResRef("CHAP12"));
    EXPECT_EQ(m_pWorld->m_bChapterPending, 0);
    EXPECT_EQ(m_pWorld->m_nPendingChapter, 255u);
    EXPECT_TRUE(m_pWorld->m_pendingChapterResRef.IsEmpty());

    m_pWorld->SetPendingMovie(CResRef("MOV1"));
    m_pWorld->SetPendingMovie(CResRef("MOV2"));
    EXPECT_EQ(m_pWorld->m_bMoviePending, 1);
    EXPECT_EQ(m_pWorld->m_pendingHostMovieResRef, CResRef("MOV2"));
    m_pWorld->SetPendingWorldMap(7, 2);
    EXPECT_EQ(m_pWorld->m_bWorldMapPending, 1);
    EXPECT_EQ(m_pWorld->m_nWorldMapPlayerId, 7);
    m_pWorld->SetRestParameters(4, 1, 0, 25);
    EXPECT_EQ(m_pWorld->m_bRestPending, 1);
    EXPECT_EQ(m_pWorld->m_nRestParam4, 25);
    m_pWorld->SetReturnToWorldPending();
    EXPECT_EQ(m_pWorld->m_bReturnToWorldPending, 1);
    EXPECT_EQ(m_pWorld->m_bHardPaused.load(), 0);
}

// The scripts' synchronisation point on the host's tick: while one runs and is not complete,
// Ana's '5' completes it; the requesters are released then, a synchronisation the host started
// waits for its own script.
TEST_F(CScreenWorldSequencesTest, SyncSignalIsAnsweredOnceComplete)
{
    SetRole(ROLE_HOST);
    InstallHostWithAna();
    CTavrelMessage& layer = m_pApp->m_cTavrelMessage;
    struct Case {
        const char* szWhat;
        BYTE bRunning, bComplete;
        BYTE nRequesters;
        BOOL bSignalled; // Ana's '5' queued
        int nReleases; // 's','P' to Ana
        BYTE bRunningAfter, bCompleteAfter;
    };
    const Case aCases[] = {
        { "none runs", 0, 0, 0x02, TRUE, 0, 0, 0 },
        { "Ana silent", 1, 0, 0x02, FALSE, 0, 1, 0 },
        { "Ana asked and signalled", 1, 0, 0x02, TRUE, 1, 0, 0 },
        { "the host's own", 1, 0, 0x00, TRUE, 0, 1, 1 },
        { "already complete", 1, 1, 0x02, TRUE, 0, 1, 1 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        layer.m_bSyncRunning = c.bRunning;
        layer.m_bSyncComplete = c.bComplete;
        layer.m_nSyncRequesters = c.nRequesters;
        layer.RemoveSignals(CTavrelMessage::SIGNAL_SERVER, '5');
        if (c.bSignalled) {
            layer.OnSignal(1, Signal('5').data(), 5);
        }
        m_net.m_aSends.clear();
        m_pWorld->CheckSyncSignals();
        int nReleases = 0;
        for (const auto& send : m_net.m_aSends) {
            nReleases += send.sName == "Ana" && send.message == std::vector<BYTE> { 0xFF, 's', 'P' } ? 1 : 0;
        }
        EXPECT_EQ(nReleases, c.nReleases);
        EXPECT_EQ(m_net.m_aSends.size(), static_cast<size_t>(c.nReleases));
        EXPECT_EQ(layer.m_bSyncRunning, c.bRunningAfter);
        EXPECT_EQ(layer.m_bSyncComplete, c.bCompleteAfter);
    }
    layer.m_bSyncRunning = 0;
    layer.m_bSyncReleased = 0;
    layer.m_bSyncComplete = 0;
    layer.m_nSyncRequesters = 0;
    layer.RemoveSignals(CTavrelMessage::SIGNAL_SERVER, '5');
    m_net = CSessionNetworkDouble();
}

// The host's query: never for an occupied, unentered (0xFF) or visible area; the slot before the
// random start is skipped; re-sent every 5 s while a player has not answered; 'n' keeps the area
// (entry allowed again), all 'y' deletes it.
TEST_F(CScreenWorldSequencesTest, UnusedAreasAreReleasedOnlyWhenEveryPlayerAgrees)
{
    SetRole(ROLE_HOST);
    InstallHostWithAna();
    PlFreezeTickCount(TRUE);
    // The area-release messages sent: queries, and the decision bytes in order.
    auto queries = [this]() {
        int n = 0;
        for (const auto& send : m_net.m_aSends) {
            n += send.message == std::vector<BYTE> { 0xFF, 'k', 's', 6, 'Z', 'Z', 'F', 'R', 'E', 'E' } ? 1 : 0;
        }
        return n;
    };
    auto decisions = [this]() {
        std::vector<int> a;
        for (const auto& send : m_net.m_aSends) {
            if (send.message.size() == 11 && send.message[1] == 'k' && send.message[2] == 'd') {
                a.push_back(send.message[10]);
            }
        }
        return a;
    };
    CTavrelMessage& layer = m_pApp->m_cTavrelMessage;
    AddVisibleArea("ZZVIS");

    // Every other area occupied or never entered: no query.
    AddArea(2, "ZZBUSY", 2);
    AddArea(5, "ZZNEW", 0xFF);
    for (unsigned nSeed = 1; nSeed <= 12; nSeed++) {
        srand(nSeed);
        m_pWorld->CheckUnusedAreas();
        EXPECT_EQ(layer.m_bAreaReleaseQuery, 0);
    }

    // The one free area lies just before the start slot: not examined this tick.
    unsigned nSeed = 1;
    INT nStart = 0;
    for (;; nSeed++) {
        srand(nSeed);
        nStart = rand() % COMNGAME_MAX_AREAS;
        const INT nBefore = (nStart + COMNGAME_MAX_AREAS - 1) % COMNGAME_MAX_AREAS;
        if (nBefore != 2 && nBefore != 5 && nBefore != COMNGAME_MAX_AREAS - 1) {
            break;
        }
    }
    const INT nFree = (nStart + COMNGAME_MAX_AREAS - 1) % COMNGAME_MAX_AREAS;
    CGameArea* pFree = AddArea(nFree, "ZZFREE", 0);
    srand(nSeed);
    m_pWorld->CheckUnusedAreas();
    EXPECT_EQ(layer.m_bAreaReleaseQuery, 0);

    struct Case {
        BYTE nAnswer;
        BOOL bDeleted;
    };
    const Case aCases[] = { { 'n', FALSE }, { 'y', TRUE } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(static_cast<char>(c.nAnswer));
        m_net.m_aSends.clear();
        PlSetTickCountOffset(0);
        // A start slot at the free area's.
        for (nSeed = 1;; nSeed++) {
            srand(nSeed);
            if (rand() % COMNGAME_MAX_AREAS == nFree) {
                break;
            }
        }
        srand(nSeed);
        m_pWorld->CheckUnusedAreas();
        ASSERT_EQ(layer.m_bAreaReleaseQuery, 1);
        EXPECT_EQ(std::string(static_cast<const char*>(layer.m_sAreaReleaseArea)), "ZZFREE");
        EXPECT_EQ(pFree->m_bAreaLoaded, 0) << "no entry while the release is asked";
        EXPECT_EQ(queries(), 1);

        // A player (slot 1) that has not answered: re-sent only after 5 s.
        EXPECT_EQ(layer.m_areaReleaseAnswers[1], 'p');
        PlSetTickCountOffset(5000);
        m_pWorld->CheckUnusedAreas();
        EXPECT_EQ(queries(), 1);
        PlSetTickCountOffset(5001);
        m_pWorld->CheckUnusedAreas();
        EXPECT_EQ(queries(), 2);
        PlSetTickCountOffset(10001);
        m_pWorld->CheckUnusedAreas();
        EXPECT_EQ(queries(), 2);

        layer.m_areaReleaseAnswers[1] = c.nAnswer;
        m_pWorld->CheckUnusedAreas();
        EXPECT_EQ(layer.m_bAreaReleaseQuery, 0);
        EXPECT_EQ(decisions(), std::vector<int> { c.bDeleted ? 1 : 0 });
        EXPECT_EQ(m_pGame->m_gameAreas[nFree] == nullptr, c.bDeleted);
        if (!c.bDeleted) {
            EXPECT_EQ(pFree->m_bAreaLoaded, 1);
        }
        PlSetTickCountOffset(0);
    }
}

// A client's answer to the host's query, and the decision on its copy.
TEST_F(CScreenWorldSequencesTest, ClientAnswersForItsOwnCopy)
{
    SetRole(ROLE_CLIENT);
    AddVisibleArea("ZZVIS");
    CGameArea* pFree = AddArea(1, "ZZFREE", 0);
    AddArea(2, "ZZNEW", 0xFF);
    AddArea(3, "ZZBUSY", 1);
    struct Case {
        const char* szArea;
        BYTE nAnswer;
    };
    const Case aCases[] = {
        { "ZZGONE", 'n' }, { "ZZNEW", 'n' }, { "ZZBUSY", 'n' }, { "ZZVIS", 'n' }, { "ZZFREE", 'y' },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(m_pWorld->AnswerAreaReleaseQuery(CString(c.szArea)), c.nAnswer) << c.szArea;
    }
    EXPECT_EQ(pFree->m_bAreaLoaded, 0);
    m_pWorld->OnAreaReleaseDecision(CString("ZZFREE"), 0);
    EXPECT_EQ(pFree->m_bAreaLoaded, 1);
    m_pWorld->OnAreaReleaseDecision(CString("ZZGONE"), 1); // not loaded here: ignored
    m_pWorld->OnAreaReleaseDecision(CString("ZZFREE"), 1);
    EXPECT_EQ(m_pGame->m_gameAreas[1], nullptr);
}

// Deleting the visible area: the view goes to another loaded area; with none, the area is kept
// (it stays the visible area) instead of leaving the view on an empty slot.
TEST_F(CScreenWorldSequencesTest, DeletingTheVisibleAreaKeepsAValidVisibleArea)
{
    struct Case {
        BOOL bOther;
        BYTE nVisibleAfter;
        BOOL bKept;
    };
    const Case aCases[] = { { FALSE, COMNGAME_MAX_AREAS - 1, TRUE }, { TRUE, 4, FALSE } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.bOther);
        CGameArea* pVisible = AddVisibleArea("ZZVIS");
        if (c.bOther) {
            AddArea(6, "ZZSIX", 0);
            AddArea(4, "ZZFOUR", 0);
        }
        m_pWorld->DeleteArea(pVisible);
        EXPECT_EQ(m_pGame->m_nVisibleArea, c.nVisibleAfter);
        EXPECT_NE(m_pGame->GetVisibleArea(), nullptr);
        EXPECT_EQ(m_pGame->m_gameAreas[COMNGAME_MAX_AREAS - 1] != nullptr, c.bKept);
        if (!c.bKept) {
            m_pOwnVisible = nullptr;
        }
        for (INT n = 0; n < COMNGAME_MAX_AREAS - 1; n++) {
            delete m_pGame->m_gameAreas[n];
            m_pGame->m_gameAreas[n] = nullptr;
        }
        if (m_pOwnVisible != nullptr) {
            m_pGame->m_gameAreas[COMNGAME_MAX_AREAS - 1] = nullptr;
            delete m_pOwnVisible;
            m_pOwnVisible = nullptr;
        }
        m_pGame->SetVisibleArea(COMNGAME_MAX_AREAS - 1);
    }
}

} // namespace
