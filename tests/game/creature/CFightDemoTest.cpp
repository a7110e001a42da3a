// The demo fight end to end: the demo data set built by tkpack's own code from data/demo, the game
// started on it headless, a new game with the demo party in the start area, the party selected
// with a box drag and sent against Rook, the hedge bandit, as one group. The members walk up and
// swing in rounds timed by the set's attack schedules; their rolls, the damage that reaches him and
// the triggers he receives are watched pass by pass. His compiled script strikes back at his
// attacker and, once he is first hit, throws DMSPELL at him. Ticked by hand, seeded: the same seed
// gives the same fight, line for line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CAIScript.h"
#include "CAIScriptFile.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "DamagedTriggerNotes.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CResText.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CTextDisplayLine.h"
#include "CUIControlTextDisplay.h"
#include "CVidOmn.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "DemoWorldSteps.h"
#include "RandSeed.h"
#include "ShellFixture.h"
#include "TestSourcePaths.h"
#include "afx/CSingleLock.h"

namespace {

// Bounds on the updates the fight may take (guards against a hang, not measurements).
const int FIGHT_DEMO_MAX_UPDATES = 1500;
// The party's start places, which a box over this rectangle selects.
const CPoint FIGHT_DEMO_BOX_FROM(400, 350);
const CPoint FIGHT_DEMO_BOX_TO(530, 450);
// The updates over which two runs of one seed are compared line for line.
const int FIGHT_DEMO_COMPARED_UPDATES = 400;
// The updates the fight goes on after his spell's release.
const int FIGHT_DEMO_AFTER_CAST = 200;
// The hit points of every fighter: no one falls during the fight.
const SHORT FIGHT_DEMO_HIT_POINTS = 30000;
// Rook's mirror images while he casts (a blow reaches him one time in FIGHT_DEMO_IMAGES + 1).
const BYTE FIGHT_DEMO_IMAGES = 255;
// The ids of the triggers and actions watched.
const SHORT TRIGGER_ATTACKED = 2;
const SHORT TRIGGER_HIT = 32;
const SHORT TRIGGER_MAGE_SPELL = 145;
const SHORT TRIGGER_SPELL_TARGET = 161;
const SHORT ACTION_ATTACK = 3;
const SHORT ACTION_CAST_UNMEMORISED = 191;

// What one fight showed, gathered update by update.
struct FightLog {
    std::vector<std::string> aLines; // the message window's paragraphs, "name|text"
    std::map<LONG, std::set<SHORT>> triggers; // per creature id, the trigger ids it received
    std::set<LONG> swingers; // the members seen in an attack round on Rook
    std::set<LONG> rookTargets; // the ids Rook's attack actions named
    std::vector<SHORT> aCastSequences; // Rook's sequences while action 191 was current
    LONG nCastTarget = -1; // the id his cast named
    int nCastStart = -1; // the update at which action 191 became current
    int nCastRelease = -1; // the update of his feedback 5
    SHORT nCounterAtRelease = -1; // his casting counter at the release
    std::set<LONG> presentAtRelease; // the creatures within his long visual range at the release
    std::vector<std::pair<LONG, LONG>> hits; // per hit, the creature hurt and the amount
    CDamagedTriggerNotes hitNotes;
};

class CFightDemoTest : public DemoSetSuite<CFightDemoTest> {
protected:
    void TearDown() override { Stop(); }

    void Start(int nSeed)
    {
        ShellFixture& shell = m_run.Prepare(s_pSet->Path());
        // Every kind of feedback line, the attack rolls among them.
        shell.Ini().Set("Game Options", "Effect Text Level", 63);
        m_pApp = m_run.Launch([nSeed] { srand(RandSeedFor(nSeed)); });
        ASSERT_NE(m_pApp, nullptr);
        m_pWorld = m_pApp->m_pEngineWorld;
        m_pArea = Game().GetVisibleArea();
        ASSERT_NE(m_pArea, nullptr);
    }

    void Stop()
    {
        m_run.Stop();
        m_pArea = nullptr;
        m_pWorld = nullptr;
        m_pApp = nullptr;
    }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }

    CGameSprite* Sprite(LONG id) { return DemoWorldSteps(m_pApp, m_pArea, [] {}).Sprite(id); }

    // Every creature of the area.
    std::vector<CGameSprite*> Creatures()
    {
        std::vector<LONG> aIds;
        {
            CSingleLock lock(&m_pArea->m_critSectLists, TRUE);
            for (POSITION pos = m_pArea->m_lVertSort.GetHeadPosition(); pos != nullptr;) {
                aIds.push_back(
                    static_cast<LONG>(reinterpret_cast<intptr_t>(m_pArea->m_lVertSort.GetNext(pos))));
            }
        }
        std::vector<CGameSprite*> a;
        for (LONG id : aIds) {
            if (CGameSprite* p = Sprite(id)) {
                a.push_back(p);
            }
        }
        return a;
    }

    CGameSprite* Named(const char* szName)
    {
        for (CGameSprite* p : Creatures()) {
            if (std::string(static_cast<const char*>(p->GetName())) == szName) {
                return p;
            }
        }
        return nullptr;
    }

    std::vector<CGameSprite*> Party()
    {
        std::vector<CGameSprite*> a;
        for (INT n = 0; n < Game().m_nCharacters; n++) {
            a.push_back(Sprite(Game().m_characterPortraits[n]));
        }
        return a;
    }

    // The hits dealt since the last look: each sends the creature it hurt the damaged trigger
    // (204) with the amount.
    static void NoteHits(FightLog& log)
    {
        log.hitNotes.Note([&log](LONG idHurt, LONG nAmount) { log.hits.emplace_back(idHurt, nAmount); });
    }

    // The trigger ids each creature holds now, added to the log.
    void NoteTriggers(FightLog& log)
    {
        for (CGameSprite* p : Creatures()) {
            for (POSITION pos = p->m_pendingTriggers.GetHeadPosition(); pos != nullptr;) {
                log.triggers[p->GetId()].insert(
                    static_cast<CAITrigger*>(p->m_pendingTriggers.GetNext(pos))->m_triggerID);
            }
        }
    }

    // One game-loop update: the queued messages, then the world screen's tick; the triggers that
    // the messages delivered are noted before the creatures' scripts take them. Then the wait
    // until the path-search thread holds no search of any creature, so that every update sees the
    // same searches.
    void Tick(FightLog* pLog = nullptr)
    {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        Game().m_searchLock.Lock();
        if (pLog != nullptr) {
            NoteHits(*pLog);
        }
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        if (pLog != nullptr) {
            NoteTriggers(*pLog);
        }
        m_pWorld->AsynchronousUpdate(TRUE);
        Game().m_searchLock.Unlock();
        if (pLog != nullptr) {
            NoteTriggers(*pLog);
        }
        ASSERT_TRUE(DemoGameRun::WaitForSearches(Game()))
            << "the path-search thread serves no request";
    }

    CPoint Screen(const CPoint& pt)
    {
        INT vx = 0;
        INT vy = 0;
        m_pArea->m_cOmnara.GetViewPosition(vx, vy);
        return CPoint(
            pt.x - vx + m_pArea->m_cOmnara.rViewPort.left, pt.y - vy + m_pArea->m_cOmnara.rViewPort.top);
    }

    void BoxSelect(const CPoint& from, const CPoint& to)
    {
        m_pArea->OnMouseMove(Screen(from));
        Tick();
        m_pArea->OnLButtonDown(Screen(from));
        m_pArea->OnMouseMove(Screen(to));
        m_pArea->OnLButtonUp(Screen(to));
    }

    // The message window's paragraphs, each "name|text" (the name without its surrounding blanks
    // and the trailing dash, the text's lines joined by spaces).
    std::vector<std::string> Paragraphs()
    {
        std::vector<std::string> a;
        CUIControlTextDisplay* pText = m_pWorld->m_pActiveTextDisplay;
        if (pText == nullptr || pText->m_plstStrings == nullptr) {
            return a;
        }
        CTextDisplayLineList& lines = *pText->m_plstStrings;
        for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
            const POSITION posThis = pos;
            CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(lines.GetNext(pos));
            if (pLine->m_posBoss == posThis) {
                CString sName = pLine->m_sName;
                sName.TrimLeft();
                sName.TrimRight();
                std::string s = static_cast<const char*>(sName);
                if (!s.empty() && s.back() == '-') {
                    s.pop_back();
                }
                a.push_back(s + "|" + static_cast<const char*>(pLine->m_sText));
            } else if (!a.empty()) {
                a.back() += std::string(" ") + static_cast<const char*>(pLine->m_sText);
            }
        }
        return a;
    }

    // The party, selected by a box over its start places, sent against Rook; the fight watched
    // for nUpdates updates, or until done() holds.
    template <class F> void Fight(FightLog& log, int nUpdates, F done)
    {
        // The area's first frame lets the clock run.
        m_pArea->Render(m_pApp->GetCurrentVideoMode(), CVIDOMN_SURFACE_BACK);
        Tick();
        Tick();
        CGameSprite* pRook = Named("Rook");
        ASSERT_NE(pRook, nullptr) << "Rook is not in the start area";
        pRook->m_bRecordFeedBack = TRUE;
        // Hit points enough for the whole fight on both sides.
        std::vector<CGameSprite*> aFighters = Party();
        aFighters.push_back(pRook);
        for (CGameSprite* p : aFighters) {
            p->m_baseStats.m_hitPoints = FIGHT_DEMO_HIT_POINTS;
            p->m_baseStats.m_maxHitPoints = FIGHT_DEMO_HIT_POINTS;
            p->m_bRefreshStats = TRUE;
        }
        BoxSelect(FIGHT_DEMO_BOX_FROM, FIGHT_DEMO_BOX_TO);
        ASSERT_EQ(Game().m_group.GetCount(), 5);
        const std::vector<CGameSprite*> aParty = Party();
        const size_t nLinesBefore = Paragraphs().size();
        Game().m_group.GroupAttack(pRook->GetId());
        for (int n = 0; n < nUpdates && !done(log); n++) {
            Tick(&log);
            for (CGameSprite* p : aParty) {
                if (p->m_curAction.m_actionID == ACTION_ATTACK && p->m_nSwingCounter >= 0
                    && p->m_curAction.m_target.m_instanceId == pRook->GetId()) {
                    log.swingers.insert(p->GetId());
                }
            }
            const CAIAction& action = pRook->m_curAction;
            if (action.m_actionID == ACTION_ATTACK) {
                log.rookTargets.insert(action.m_target.m_instanceId);
            }
            // While he casts, mirror images take the blows that would spoil his spell.
            pRook->m_nMirrorImages
                = action.m_actionID == ACTION_CAST_UNMEMORISED && log.nCastRelease < 0 ? FIGHT_DEMO_IMAGES : 0;
            if (action.m_actionID == ACTION_CAST_UNMEMORISED) {
                if (log.nCastStart < 0) {
                    log.nCastStart = n;
                    log.nCastTarget = action.m_target.m_instanceId;
                }
                if (log.aCastSequences.empty() || log.aCastSequences.back() != pRook->m_nSequence) {
                    log.aCastSequences.push_back(pRook->m_nSequence);
                }
            }
            if (log.nCastRelease < 0) {
                for (const auto& call : pRook->m_aFeedBackCalls) {
                    if (call.nFeedback == 5) {
                        log.nCastRelease = n;
                        log.nCounterAtRelease = pRook->m_castCounter;
                        // Those the area finds within his long visual range then: a
                        // wanderer may have strayed beyond it.
                        CPtrList ids;
                        pRook->GetArea()->GetAllInRange(pRook->GetPos(), CAIObjectType::ANYONE,
                            pRook->GetVisualRangeLong(), pRook->GetVisibleTerrainTable(), ids, FALSE, TRUE);
                        for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
                            log.presentAtRelease.insert(
                                static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos))));
                        }
                    }
                }
            }
        }
        const std::vector<std::string> aAll = Paragraphs();
        log.aLines.assign(aAll.begin() + std::min(aAll.size(), nLinesBefore), aAll.end());
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CScreenWorld* m_pWorld = nullptr;
    CGameArea* m_pArea = nullptr;
};

// The natural roll of an attack-roll line ("... roll N + M = T" or "N - M = T"), or -1.
int NaturalRoll(const std::string& sLine)
{
    const size_t nAt = sLine.find("roll ");
    if (nAt == std::string::npos) {
        return -1;
    }
    int nRoll = 0;
    int nOther = 0;
    int nTotal = 0;
    char cSign = 0;
    if (std::sscanf(sLine.c_str() + nAt + 5, "%d %c %d = %d", &nRoll, &cSign, &nOther, &nTotal) != 4
        || (cSign != '+' && cSign != '-')) {
        return -1;
    }
    return nRoll;
}

// The casting time of DMSPELL's first ability, from its source record.
int SpellCastingTime()
{
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/records/dmspell.json");
    const nlohmann::json spell = nlohmann::json::parse(in, nullptr, false);
    if (spell.is_discarded()) {
        return -1;
    }
    return spell["abilities"][0]["castingSpeed"].get<int>();
}

// The party against Rook: the members armed for melee walk up and swing round after round; every
// attack roll's natural number is a d20's; the damage that reaches him lies within a long sword's
// or a staff's dice (doubled by a critical hit); he receives the attacked and hit triggers, strikes
// back at one of those who attacked him, and on his first wound throws DMSPELL at his attacker,
// once: the casting sequence, then the release sequence, the release after the casting time's
// passes, the spell triggers on the creatures round him and on his target.
TEST_F(CFightDemoTest, ThePartyFightsRookHeStrikesBackAndThrowsHisSpellOnce)
{
    // A seed under which every member reaches him (with some seeds one of them finds no way
    // through the others round him).
    Start(3);
    ASSERT_FALSE(HasFailure());
    FightLog log;
    int nAfterRelease = 0;
    Fight(log, FIGHT_DEMO_MAX_UPDATES,
        [&](const FightLog& l) { return l.nCastRelease >= 0 && ++nAfterRelease > FIGHT_DEMO_AFTER_CAST; });
    ASSERT_FALSE(HasFailure());
    CGameSprite* pRook = Named("Rook");
    ASSERT_NE(pRook, nullptr);
    const LONG idRook = pRook->GetId();
    EXPECT_EQ(pRook->GetAIType().GetEA(), 255);
    std::map<LONG, std::string> names;
    for (CGameSprite* p : Party()) {
        names[p->GetId()] = static_cast<const char*>(p->GetName());
    }

    // The members reach him and swing; one whose bow has no arrows gives up with the weapon's
    // trigger.
    EXPECT_GE(log.swingers.size(), 3u);
    for (const auto& [id, sName] : names) {
        if (log.swingers.count(id) == 0) {
            EXPECT_EQ(log.triggers[id].count(9), 1u) << sName << " neither swung nor lacked a usable weapon";
        }
        if (log.swingers.count(id) != 0) {
            EXPECT_NE(
                std::find(log.aLines.begin(), log.aLines.end(), sName + "|Attacks Rook"), log.aLines.end())
                << sName;
        }
    }

    // Every natural roll is a d20's.
    int nRolls = 0;
    int nCriticals = 0;
    std::set<std::string> rollers;
    for (const std::string& sLine : log.aLines) {
        const int nRoll = NaturalRoll(sLine);
        if (sLine.find("|Critical hit!") != std::string::npos && sLine.rfind("Rook|", 0) != 0) {
            nCriticals++;
        }
        if (sLine.find("roll ") == std::string::npos) {
            continue;
        }
        EXPECT_GE(nRoll, 1) << sLine;
        EXPECT_LE(nRoll, 20) << sLine;
        nRolls++;
        rollers.insert(sLine.substr(0, sLine.find('|')));
    }
    EXPECT_GE(nRolls, 8);
    EXPECT_EQ(rollers.count("Rook"), 1u) << "Rook rolled no attack";
    EXPECT_GE(rollers.size(), log.swingers.size() + 1);

    // The damage that reached him: 1d8 or 1d6, doubled only by a critical hit.
    int nOnRook = 0;
    int nDoubled = 0;
    for (const auto& [idHurt, nAmount] : log.hits) {
        if (idHurt != idRook) {
            continue;
        }
        nOnRook++;
        EXPECT_GE(nAmount, 1);
        EXPECT_LE(nAmount, 16);
        nDoubled += nAmount > 8 ? 1 : 0;
    }
    EXPECT_GE(nOnRook, 1);
    EXPECT_LE(nDoubled, nCriticals);
    EXPECT_EQ(log.triggers[idRook].count(TRIGGER_ATTACKED), 1u);
    EXPECT_EQ(log.triggers[idRook].count(TRIGGER_HIT), 1u);

    // He strikes back at those who attacked him, with his own attack line.
    ASSERT_FALSE(log.rookTargets.empty()) << "Rook never answered with an attack";
    for (LONG id : log.rookTargets) {
        EXPECT_EQ(log.swingers.count(id), 1u) << "Rook attacked " << id << ", who had not attacked him";
        EXPECT_NE(
            std::find(log.aLines.begin(), log.aLines.end(), "Rook|Attacks " + names[id]), log.aLines.end());
    }

    // His spell, once, at one who attacked him.
    ASSERT_GE(log.nCastStart, 0) << "Rook never cast";
    ASSERT_GE(log.nCastRelease, log.nCastStart) << "his spell was not released";
    EXPECT_EQ(log.swingers.count(log.nCastTarget), 1u);
    const std::vector<SHORT> aCasting { CGameSprite::SEQ_CONJURE, CGameSprite::SEQ_CAST };
    EXPECT_NE(
        std::search(log.aCastSequences.begin(), log.aCastSequences.end(), aCasting.begin(), aCasting.end()),
        log.aCastSequences.end())
        << "the casting sequence, then the release sequence";
    const int nCastingTime = SpellCastingTime();
    ASSERT_GT(nCastingTime, 0);
    EXPECT_EQ(log.nCounterAtRelease, nCastingTime * 10);
    EXPECT_EQ(std::count_if(pRook->m_aFeedBackCalls.begin(), pRook->m_aFeedBackCalls.end(),
                  [](const CGameSprite::SFeedBackCall& c) { return c.nFeedback == 5; }),
        1);
    EXPECT_EQ(
        std::count(log.aLines.begin(), log.aLines.end(), "Rook|Casts Ember Dart : " + names[log.nCastTarget]),
        1);
    // The mage-spell trigger on every creature within his long visual range at the release, the
    // target trigger on his target alone. A creature that came into the area after the release
    // (the courier of the area's script) heard nothing of it.
    for (CGameSprite* p : Creatures()) {
        if (log.presentAtRelease.count(p->GetId()) == 0) {
            continue;
        }
        EXPECT_EQ(log.triggers[p->GetId()].count(TRIGGER_MAGE_SPELL), 1u)
            << static_cast<const char*>(p->GetName());
        EXPECT_EQ(
            log.triggers[p->GetId()].count(TRIGGER_SPELL_TARGET), p->GetId() == log.nCastTarget ? 1u : 0u)
            << static_cast<const char*>(p->GetName());
    }
}

// Two runs with one seed give the same fight, line for line.
TEST_F(CFightDemoTest, OneSeedGivesTheSameFightLineForLine)
{
    std::vector<std::string> aRuns[2];
    for (auto& aLines : aRuns) {
        Start(7);
        ASSERT_FALSE(HasFailure());
        FightLog log;
        Fight(log, FIGHT_DEMO_COMPARED_UPDATES, [](const FightLog&) { return false; });
        ASSERT_FALSE(HasFailure());
        aLines = log.aLines;
        Stop();
    }
    EXPECT_GE(std::count_if(aRuns[0].begin(), aRuns[0].end(),
                  [](const std::string& s) { return s.find("roll ") != std::string::npos; }),
        4);
    EXPECT_EQ(aRuns[0], aRuns[1]);
}

// tkpack's DMBANDIT.BCS is the game's own compile of his source.
TEST_F(CFightDemoTest, HisCompiledScriptIsTheGamesOwnCompileOfItsSource)
{
    Start(1);
    ASSERT_FALSE(HasFailure());
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/scripts/dmbandit.ais", std::ios::binary);
    const std::string sSource((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(sSource.empty());
    CAIScriptFile compiler;
    compiler.ParseScriptString(CString(sSource.c_str()));
    EXPECT_EQ(std::string(static_cast<const char*>(compiler.GetErrorText())), "");
    ASSERT_NE(compiler.GetScript(), nullptr);
    EXPECT_EQ(compiler.GetScript()->m_caList.GetCount(), 2);
    BYTE* pOwn = nullptr;
    const LONG nOwn = compiler.GetScript()->WriteToBuffer(&pOwn);
    const std::string sOwn(reinterpret_cast<const char*>(pOwn), nOwn > 0 ? static_cast<size_t>(nOwn) : 0);
    delete[] pOwn;

    CResHelper<CResText, CAIScript::RESTYPE_BCS> res { CResRef("DMBANDIT") };
    const BYTE* p = static_cast<const BYTE*>(res.GetData());
    ASSERT_NE(p, nullptr) << "no DMBANDIT.BCS in the set";
    const std::string sPacked(reinterpret_cast<const char*>(p), res.GetDataSize());
    res.ReleaseData();
    EXPECT_EQ(sPacked, sOwn);
}

} // namespace
