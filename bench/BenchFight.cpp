// The game's per-tick paths on an area that holds what a fight holds: a party of six and twenty
// hostile creatures with scripts, each creature with lasting effects, a sword and an attack on a
// party member it stands next to (three or four around each; the party attacks them back), and a
// few projectiles in flight. Each entry stands
// beside a floor (LowerBound: less work, written plainly) in the same run; after the ratios each
// entry's time is printed as a share of the 33.3 ms tick (30 updates a second), which is also the
// frame budget.
//
//   BM_FightTick                     one whole game-loop update of the fight (CreatureTestBed::Tick:
//                                    the queued messages run, the world clock moves, the area's
//                                    AIUpdate over every object: throttle, creatures' updates with
//                                    their scripts, actions, effects and sight, projectiles)
//     BM_FightUpdatesLowerBound      the same 26 creatures' IsProcessed and AIUpdate called
//                                    directly (no area list walk, no object table, no messages
//                                    run, no projectiles)
//   BM_FightProcessAI                CGameAIBase::ProcessAI of the twenty scripted creatures in
//                                    turn: the script pass (ten blocks: a hit-point test, eight
//                                    false variable tests, True() with the attack as response) and
//                                    the action it keeps running
//     BM_FightScriptPlainLowerBound  the same variable look-ups and comparisons of the twenty
//                                    scripts written plainly (no action, no trigger list)
//   BM_FightMessages                 CMessageHandler::AsynchronousUpdate of the queue one area
//                                    update of the fight leaves (the update itself runs outside
//                                    the timing)
//     BM_FightMessagesDropLowerBound the same queue deleted unrun
//   BM_DialogStart                   a conversation's start: CGameDialog::LoadDialog of a dialog of
//                                    30 states (the resource checked and parsed, the starting
//                                    conditions compiled) and ChooseStartingState asking the
//                                    owner every condition (29 false variable tests, then True())
//     BM_DialogReadLowerBound        the same bytes read as they lie (a floor: no check, no
//                                    compiling, no condition asked)
//   BM_FightFrame/1280               one frame of the area at 1280 x 960 (32 bits) with the 26
//                                    creatures and the projectiles drawn (CGameArea::Render: the
//                                    ground tiles, the objects in depth order, the markers)
//     BM_FightScreenMemcpyLowerBound memcpy of 1280 x 960 pixels between page-aligned buffers
//
// The creatures are human fighters (0x5100) whose images are made by the paper-doll image
// builder of the tests; the display runs on memory surfaces; the clock stands still and the
// program's sleeps return at once. The stand-in log is on, as in the game.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchAlignedBytes.h"
#include "BenchFighterArt.h"
#include "BenchProjectileFlight.h"
#include "BenchRatios.h"
#include "CAIAction.h"
#include "CAICondition.h"
#include "CAIObjectType.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDialogState.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CProjectileBAM.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVidMode.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr WORD FIGHTER = 0x5100;
constexpr int PARTY = 6;
constexpr int HOSTILES = 20;
constexpr int PROJECTILES = 4;
constexpr int EFFECTS_EACH = 3;
constexpr int SCRIPT_VARIABLES = 8;
constexpr SHORT HIT_POINTS = 30000;
// The script's triggers: a variable equals a number, hit points less than, True().
constexpr SHORT TRIGGER_VARIABLE_EQUALS = 0x400F;
constexpr SHORT TRIGGER_HP_LESS = 0x4011;
constexpr SHORT TRIGGER_TRUE = 0x4023;
constexpr SHORT ACTION_ATTACK = 3;
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 960;
const char PROJECTILE_BAM[] = "ZZPRJBAM";
const char FIGHT_DIALOG[] = "ZZFGTDLG";
constexpr int DIALOG_STATES = 30;
// Lasting bonuses to statistics, permanent (timing 9): they stay through every rebuild.
constexpr WORD EFFECT_OPCODES[EFFECTS_EACH] = { 21, 22, 27 };

std::string VariableName(int n)
{
    char sz[16];
    snprintf(sz, sizeof(sz), "FIGHTVAR%02d", n);
    return sz;
}

// A dialog of 30 states, each with two replies: the first 29 start on a variable test that is
// false, the last on True(), so that the start tries every condition.
std::vector<BYTE> DialogBytes()
{
    DLG_DESC d;
    for (int n = 0; n < DIALOG_STATES; n++) {
        DLG_STATE_DESC state;
        state.nText = 100 + n;
        state.nFirstReply = static_cast<DWORD>(2 * n);
        state.nReplyCount = 2;
        state.nConditionIndex = static_cast<DWORD>(n);
        d.aStates.push_back(state);
        for (int r = 0; r < 2; r++) {
            DLG_REPLY_DESC reply;
            reply.nFlags = 0x01 | (r == 1 ? 0x08 : 0);
            reply.nText = 200 + 2 * n + r;
            d.aReplies.push_back(reply);
        }
        d.aStateConditions.push_back(n + 1 < DIALOG_STATES
                ? "Global(\"" + VariableName(n % SCRIPT_VARIABLES) + "\",\"GLOBAL\",1)"
                : std::string("True()"));
    }
    CWriteStream out;
    std::string sError;
    if (!CDlgWriter::Write(d, out, sError)) {
        return {};
    }
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

// The hostile creatures' script: hit points below 10 (false), eight variable tests (false), then
// True() answering with the attack on the creature's party member.
CAIScript* FightScript(LONG idTarget)
{
    auto* pScript = new CAIScript();
    auto add = [&](const CAITrigger& trigger, const CAIAction& action) {
        CAICondition condition;
        condition.AddTrigger(trigger);
        CAIResponse response;
        response.m_weight = 1;
        response.AddAction(action);
        CAIResponseSet responses;
        responses.Add(response);
        pScript->Add(condition, responses);
    };
    CAIObjectType target;
    target.SetInstance(idTarget);
    CAITrigger hurt(TRIGGER_HP_LESS, 10);
    hurt.m_triggerCause = CAIObjectType::MYSELF;
    add(hurt, CAIAction(ACTION_ATTACK, target, 0, 0, 0));
    for (int n = 0; n < SCRIPT_VARIABLES; n++) {
        CAITrigger trigger(TRIGGER_VARIABLE_EQUALS, 1);
        trigger.m_string1 = ("GLOBAL" + VariableName(n)).c_str();
        add(trigger, CAIAction(ACTION_ATTACK, target, 0, 0, 0));
    }
    add(CAITrigger(TRIGGER_TRUE, 0), CAIAction(ACTION_ATTACK, target, 0, 0, 0));
    return pScript;
}

// The bed 24 x 20 tiles (1536 x 1280 pixels, every search cell open) with the fighters' images, the display
// at 1280 x 960, the party on the left, the hostiles facing them, the projectiles fired.
class CFightBench {
public:
    CFightBench()
        // (The area's name leaves room for the two letters of its search map's name.)
        : m_bed("ZZFGHT", 24, 20, std::vector<std::string>(1280 / 12, std::string(1536 / 16, '1')))
    {
        BenchFighterArt::Record(m_bed);
        m_bed.Set().Record(PROJECTILE_BAM, "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Set().Record(FIGHT_DIALOG, "DLG", DialogBytes());
        // The names the dialog's conditions are compiled with.
        const std::string sTriggers
            = "IDS V1.0\n0x4023 True()\n0x4030 False()\n0x400F Global(S:Name*,S:Area*,I:Value*)\n";
        m_bed.Set().Record("TRIGGER", "IDS", std::vector<BYTE>(sTriggers.begin(), sTriggers.end()));
        const std::string sObjects = "IDS V1.0\n1 Myself\n";
        m_bed.Set().Record("OBJECT", "IDS", std::vector<BYTE>(sObjects.begin(), sObjects.end()));
        m_bed.World().m_nResolution = SCREEN_WIDTH;
        m_bed.Build();
        m_bed.World().FixClock(100000);
        m_bed.World().HookSleeps(TRUE);
        m_bed.SetClock(TRUE);
        for (int n = 0; n < SCRIPT_VARIABLES; n++) {
            CVariable variable;
            snprintf(variable.m_name, sizeof(variable.m_name), "%s", VariableName(n).c_str());
            variable.m_nValue = 0;
            m_bed.Game().GetVariables().AddKey(variable);
        }
        for (int n = 0; n < PARTY; n++) {
            CGameSprite* p = m_bed.AddPartyMember(CreatureTestBed::Creature(FIGHTER), PartyPlace(n));
            if (p == nullptr || !Arm(p)) {
                return;
            }
            m_aParty.push_back(p);
        }
        for (int n = 0; n < HOSTILES; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(FIGHTER);
            cre.nEnemyAlly = 255;
            // Around its party member, a cell away: in reach, so that the fight needs no walk.
            const CPoint party = PartyPlace(n % PARTY);
            const CPoint aAround[] = { CPoint(16, 0), CPoint(-16, 0), CPoint(0, 12), CPoint(0, -12) };
            const CPoint around = aAround[n / PARTY];
            CGameSprite* p = m_bed.AddCreature(cre, CPoint(party.x + around.x, party.y + around.y), 0);
            if (p == nullptr || !Arm(p)) {
                return;
            }
            const LONG idTarget = m_aParty[static_cast<size_t>(n % PARTY)]->m_id;
            p->SetScript(0, FightScript(idTarget));
            m_aHostiles.push_back(p);
        }
        for (int n = 0; n < PARTY; n++) {
            CAIObjectType target;
            target.SetInstance(m_aHostiles[static_cast<size_t>(n)]->m_id);
            m_aParty[static_cast<size_t>(n)]->AddAction(CAIAction(ACTION_ATTACK, target, 0, 0, 0));
        }
        m_bDisplay = m_bed.StartDisplay(EVidFormat::BPP32);
        if (!m_bDisplay) {
            return;
        }
        m_bed.Area().m_cOmnara.SetViewPort(CRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT));
        m_bed.Area().m_cOmnara.bForceRedraw = TRUE;
        m_bed.ExploreAll(TRUE);
        Fire();
        // The fight under way: every creature has met its target and swung.
        m_bed.Tick(60);
        m_bReady = TRUE;
    }
    ~CFightBench()
    {
        ClearProjectiles();
        m_bed.StopDisplay();
        m_bed.World().HookSleeps(FALSE);
    }

    BOOL Ready() const { return m_bReady; }
    CreatureTestBed& Bed() { return m_bed; }
    std::vector<CGameSprite*> Creatures() const
    {
        std::vector<CGameSprite*> a = m_aParty;
        a.insert(a.end(), m_aHostiles.begin(), m_aHostiles.end());
        return a;
    }
    const std::vector<CGameSprite*>& Hostiles() const { return m_aHostiles; }

    // Hit points made good, so that the fight goes on however long the run; projectiles that
    // arrived fired again. Outside the timing.
    void Refresh()
    {
        for (CGameSprite* p : Creatures()) {
            if (p->m_baseStats.m_hitPoints < HIT_POINTS) {
                m_nHits++;
                p->m_baseStats.m_hitPoints = HIT_POINTS;
            }
        }
        if (++m_nTicks % 200 == 0) {
            Fire();
        }
    }

private:
    // The party members' places, far enough apart for each to stand among its attackers.
    static CPoint PartyPlace(int n) { return CPoint(120 + 120 * (n % 3), 120 + 120 * (n / 3)); }

    // A sword in the weapon slot, enough hit points, one attack a round, lasting effects.
    BOOL Arm(CGameSprite* p)
    {
        p->m_baseStats.m_numberOfAttacks = 1;
        p->m_baseStats.m_maxHitPoints = HIT_POINTS;
        p->m_baseStats.m_hitPoints = HIT_POINTS;
        delete p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
        p->m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef("BNSWORD"), 1, 0, 0, 0, 0);
        p->m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
        p->m_equipment.m_selectedWeaponAbility = 0;
        for (int n = 0; n < EFFECTS_EACH; n++) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, EFFECT_OPCODES[n]);
            record.timing = 9;
            record.param1 = n + 1;
            CGameEffect* pEffect = CGameEffect::CreateEffect(&record, p->m_pos, p->m_id, CPoint(-1, -1), -1);
            if (pEffect == nullptr) {
                return FALSE;
            }
            p->m_timedEffects.AddTail(pEffect);
        }
        p->m_bRefreshStats = TRUE;
        p->m_nCountdown = 8;
        return TRUE;
    }

    // A few projectiles from party members toward the hostiles' side.
    void Fire()
    {
        ClearProjectiles();
        std::vector<BYTE> a = BenchProjectileFlight::Record(PROJECTILE_BAM);
        for (int n = 0; n < PROJECTILES; n++) {
            CGameSprite* pFrom = m_aParty[static_cast<size_t>(n)];
            auto* p = new CProjectileBAM(a.data());
            p->Fire(&m_bed.Area(), pFrom->m_id, CGameObjectArray::INVALID_INDEX, pFrom->m_pos.x + 400,
                pFrom->m_pos.y, 0, 0);
            m_aProjectiles.push_back(p);
        }
    }
    void ClearProjectiles() { BenchProjectileFlight::Clear(m_bed, m_aProjectiles); }

    CreatureTestBed m_bed;
    BOOL m_bDisplay = FALSE;
    BOOL m_bReady = FALSE;
    std::vector<CGameSprite*> m_aParty;
    std::vector<CGameSprite*> m_aHostiles;
    std::vector<CProjectileBAM*> m_aProjectiles;
    int m_nTicks = 0;

public:
    // Creatures found hurt by Refresh (strikes that hit) since the count was last taken.
    int64_t TakeHits()
    {
        const int64_t n = m_nHits;
        m_nHits = 0;
        return n;
    }

private:
    int64_t m_nHits = 0;
};

std::unique_ptr<CFightBench> g_pFight;

CFightBench* Fight(benchmark::State& state)
{
    if (!g_pFight) {
        g_pFight = std::make_unique<CFightBench>();
    }
    if (!g_pFight->Ready()) {
        state.SkipWithError("the fight was not set up (creatures, display or projectiles)");
        return nullptr;
    }
    return g_pFight.get();
}

CMessageHandler& Messages()
{
    return g_pTavrelTessel->m_cMessageHandler;
}

void BM_FightTick(benchmark::State& state)
{
    CFightBench* pFight = Fight(state);
    if (pFight == nullptr) {
        return;
    }
    pFight->TakeHits();
    for (auto _ : state) {
        pFight->Bed().Tick(1);
        state.PauseTiming();
        pFight->Refresh();
        state.ResumeTiming();
    }
    // The fight must really be one: strikes that hit.
    const int64_t nHits = pFight->TakeHits();
    state.counters["hits"]
        = benchmark::Counter(static_cast<double>(nHits), benchmark::Counter::kAvgIterations);
    if (nHits == 0 && state.iterations() > 2000) {
        state.SkipWithError("no strike hit: the creatures did not fight");
    }
}

void BM_FightUpdatesLowerBound(benchmark::State& state)
{
    CFightBench* pFight = Fight(state);
    if (pFight == nullptr) {
        return;
    }
    const std::vector<CGameSprite*> aCreatures = pFight->Creatures();
    DWORD nFrame = 0;
    for (auto _ : state) {
        for (CGameSprite* p : aCreatures) {
            if (p->IsProcessed(TRUE, nFrame)) {
                p->AIUpdate();
            }
        }
        nFrame++;
        state.PauseTiming();
        Messages().ClearMessages();
        pFight->Refresh();
        state.ResumeTiming();
    }
}

void BM_FightProcessAI(benchmark::State& state)
{
    CFightBench* pFight = Fight(state);
    if (pFight == nullptr) {
        return;
    }
    const std::vector<CGameSprite*>& aHostiles = pFight->Hostiles();
    for (auto _ : state) {
        for (CGameSprite* p : aHostiles) {
            p->ProcessAI();
        }
        state.PauseTiming();
        Messages().ClearMessages();
        pFight->Refresh();
        state.ResumeTiming();
    }
}

void BM_FightScriptPlainLowerBound(benchmark::State& state)
{
    CFightBench* pFight = Fight(state);
    if (pFight == nullptr) {
        return;
    }
    CVariableHash& variables = pFight->Bed().Game().GetVariables();
    std::vector<CString> aNames;
    for (int n = 0; n < SCRIPT_VARIABLES; n++) {
        aNames.push_back(CString(VariableName(n).c_str()));
    }
    const std::vector<CGameSprite*>& aHostiles = pFight->Hostiles();
    for (auto _ : state) {
        int nTrue = 0;
        for (CGameSprite* p : aHostiles) {
            nTrue += p->m_baseStats.m_hitPoints < 10 ? 1 : 0;
            for (const CString& sName : aNames) {
                CVariable* pVariable = variables.FindKey(sName);
                nTrue += pVariable != nullptr && pVariable->m_nValue == 1 ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(nTrue);
    }
}

void BM_FightMessages(benchmark::State& state, BOOL bRun)
{
    CFightBench* pFight = Fight(state);
    if (pFight == nullptr) {
        return;
    }
    CGameArea& area = pFight->Bed().Area();
    size_t nQueued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Messages().ClearMessages();
        pFight->Refresh();
        area.AIUpdate();
        nQueued += Messages().m_lMessages.size();
        state.ResumeTiming();
        if (bRun) {
            Messages().AsynchronousUpdate();
        } else {
            Messages().ClearMessages();
        }
    }
    state.counters["messages"]
        = benchmark::Counter(static_cast<double>(nQueued), benchmark::Counter::kAvgIterations);
}

// A conversation's start with a hostile creature: the dialog loaded (the resource demanded,
// checked and parsed, its 30 starting conditions compiled) and its starting state chosen (every
// condition asked of the owner). The announcing message is given up outside the timing.
void BM_DialogStart(benchmark::State& state)
{
    CFightBench* pFight = Fight(state);
    if (pFight == nullptr) {
        return;
    }
    CGameSprite* pOwner = pFight->Hostiles().front();
    const LONG idTalker = pFight->Creatures().front()->m_id;
    CGameDialog dialog;
    BOOL bStarted = FALSE;
    for (auto _ : state) {
        dialog.Reset();
        dialog.LoadDialog(CResRef(FIGHT_DIALOG), idTalker, pOwner->m_id, FALSE);
        bStarted = dialog.ChooseStartingState(pOwner);
        state.PauseTiming();
        Messages().ClearMessages();
        state.ResumeTiming();
    }
    // Only the last state may start: every variable test must have been compiled and found false.
    LONG nHolding = 0;
    LONG nLast = -1;
    for (LONG n = 0; n < dialog.GetStateCount(); n++) {
        if (dialog.GetState(n)->EvaluateStartingCondition(pOwner)) {
            nHolding++;
            nLast = n;
        }
    }
    Messages().ClearMessages();
    if (dialog.GetStateCount() != DIALOG_STATES || !bStarted || nHolding != 1 || nLast != DIALOG_STATES - 1) {
        const std::string sError = "the dialog did not load, or a state other than the last could start ("
            + std::to_string(dialog.GetStateCount()) + " states, " + std::to_string(nHolding)
            + " could start, " + std::to_string(nLast) + " last)";
        state.SkipWithError(sError.c_str());
    }
}

// The dialog's bytes read as they lie: the resource demanded, every state's and reply's fields
// summed and every condition text's length taken (no check, no compiling, no condition asked).
void BM_DialogReadLowerBound(benchmark::State& state)
{
    const std::vector<BYTE> aBytes = DialogBytes();
    for (auto _ : state) {
        DWORD nSum = 0;
        DWORD nStates = 0;
        DWORD nStatesAt = 0;
        memcpy(&nStates, aBytes.data() + 8, 4);
        memcpy(&nStatesAt, aBytes.data() + 12, 4);
        for (DWORD n = 0; n < nStates && nStatesAt + 16 * (n + 1) <= aBytes.size(); n++) {
            DWORD aFields[4];
            memcpy(aFields, aBytes.data() + nStatesAt + 16 * n, sizeof(aFields));
            nSum += aFields[0] + aFields[1] + aFields[2] + aFields[3];
        }
        for (BYTE b : aBytes) {
            nSum += b == '(' ? 1 : 0;
        }
        benchmark::DoNotOptimize(nSum);
    }
}

void BM_FightFrame(benchmark::State& state)
{
    CFightBench* pFight = Fight(state);
    if (pFight == nullptr) {
        return;
    }
    for (auto _ : state) {
        pFight->Bed().Frame();
    }
}

void BM_FightScreenMemcpyLowerBound(benchmark::State& state)
{
    const size_t nBytes = static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4;
    CBenchAlignedBytes a(nBytes, 1);
    CBenchAlignedBytes b(nBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), nBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("BM_FightTick", BM_FightTick)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FightUpdatesLowerBound", BM_FightUpdatesLowerBound)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FightProcessAI", BM_FightProcessAI)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FightScriptPlainLowerBound", BM_FightScriptPlainLowerBound)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FightMessages", BM_FightMessages, TRUE)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FightMessagesDropLowerBound", BM_FightMessages, FALSE)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DialogStart", BM_DialogStart)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DialogReadLowerBound", BM_DialogReadLowerBound)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FightFrame/1280", BM_FightFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FightScreenMemcpyLowerBound", BM_FightScreenMemcpyLowerBound)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const std::vector<std::pair<std::string, std::string>> aRatios = {
        { "BM_FightTick", "BM_FightUpdatesLowerBound" },
        { "BM_FightProcessAI", "BM_FightScriptPlainLowerBound" },
        { "BM_FightMessages", "BM_FightMessagesDropLowerBound" },
        { "BM_DialogStart", "BM_DialogReadLowerBound" },
        { "BM_FightFrame/1280", "BM_FightScreenMemcpyLowerBound" },
    };
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [sEntry, sReference] : aRatios) {
        auto entry = reporter.m_times.find(sEntry);
        auto reference = reporter.m_times.find(sReference);
        if (entry != reporter.m_times.end() && reference != reporter.m_times.end() && reference->second > 0) {
            printf("%s\n", RatioLine(sEntry, sReference, entry->second, reference->second).c_str());
        }
    }
    for (const char* szEntry : { "BM_FightTick", "BM_FightFrame/1280" }) {
        auto entry = reporter.m_times.find(szEntry);
        if (entry != reporter.m_times.end()) {
            printf("share of the 33.3 ms tick %s: %.2f%%\n", szEntry, entry->second / (1.0 / 30.0) * 100.0);
        }
    }
    for (const std::string& sError : reporter.m_errors) {
        printf("error %s\n", sError.c_str());
    }
    g_pFight.reset();
    benchmark::Shutdown();
    return reporter.m_errors.empty() ? 0 : 1;
}
