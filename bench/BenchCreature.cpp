// The creature core's per-tick update and the paper-doll figure's drawing, each beside a reference
// in the same run.
//
//   BM_CreatureUpdate/standing      one character's AIUpdate in the creature test bed, standing
//                                   (its queued messages run after every fifth update)
//   BM_CreatureUpdate/walking       the same while it walks straight lines to and fro across the
//                                   area (the order that starts each leg is part of the loop,
//                                   once in some 60 updates)
//   BM_CreatureUpdate/fighting      one creature's AIUpdate among five fighters in reach of each
//                                   other, each attacking the next in rounds (one attack a round:
//                                   decision, wind-up, strike with its to-hit and damage rolls),
//                                   the creatures in turn; every fifth update the queued messages
//                                   run (faces, sequences, triggers, damage, feedback lines)
//   BM_PlainStepLowerBound                    a struct with a fixed-point position, a step and four frame
//                                   counters, advanced as a walking figure's are (a floor: no
//                                   action, no search, no area, no message)
//   BM_StatsRebuild                 a forced statistics refresh (UpdateEffectsAndStats) of a
//                                   creature with 20 lasting effects: the interval rolls, the copy
//                                   of the statistics, the reload from the record, every effect's
//                                   timing step and the bonus record added
//   BM_StatsCopyReloadLowerBound    one CDerivedStats copy and one Reload from the same record
//                                   (a floor: no effects, no bonus, no rolls)
//   BM_PaperDollRender/{1,4}/{565,32}  CGameSprite::Render of the figure: the body alone, and body,
//                                   helmet, shield and weapon
//   BM_PlainCellDraw/{565,32}       the surface form of CVidCell::Render (the landed single-image
//                                   path) of one body frame of the same size, at the same place:
//                                   the reference of the body alone, the floor of four layers
//                                   (under the name BM_PlainCellDrawLowerBound)
//
// The figure is a human fighter (0x5100) whose images are made by the paper-doll image builder of
// the tests, 48 x 80 pixels a frame; the display runs on memory surfaces.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BmpBuilder.h"
#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameEffectDamage.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CStandInLog.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "PaperDollBamBuilder.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD PAPER_DOLL = 0x5100;
// Where the figure stands while it is drawn, and the two ends of its walk.
const CPoint STAND(320, 240);
const CPoint WALK_WEST(104, 246);
const CPoint WALK_EAST(536, 246);
const WORD MELEE[6] = { 40, 30, 30, 0, 0, 0 };
const WORD UNEQUIP[6] = { 34, 33, 33, 0, 0, 0 };
// The fighters: five creatures a cell or two apart, away from the standing figure.
const CPoint FIGHTERS[] = { CPoint(104, 402), CPoint(120, 402), CPoint(136, 402), CPoint(120, 414), CPoint(104, 414) };
constexpr int FIGHTER_COUNT = 5;
constexpr int REBUILD_EFFECTS = 20;

// A sword of 1d8+2.
std::vector<BYTE> SwordBytes()
{
    SItmFile item;
    item.nItemType = 20;
    SItmAbility a;
    a.nType = 1;
    a.nRange = 1;
    a.nDamageDiceCount = 1;
    a.nDamageDiceSize = 8;
    a.nDamageBonus = 2;
    a.nWord1C = 2;
    a.aAttackPercent = { 40, 30, 30 };
    item.aAbilities.push_back(a);
    return ItemPresets::Bytes(item);
}

// The attack schedule of one attack a round: the decision, the wind-up, the strike and its end a
// few passes apart, the round's end at pass 20 (every delay row alike).
std::vector<BYTE> AttackTableBytes()
{
    BmpSpec table;
    table.nBits = 8;
    table.nWidth = 100;
    table.nHeight = 11;
    table.aPalette.assign(256 * 3, 0);
    table.aPixels.assign(size_t(table.nWidth) * size_t(table.nHeight), 0);
    const int aColumns[] = { 1, 3, 5, 7, 9, 20 };
    const uint8_t aPhases[] = { 10, 6, 7, 9, 8, 15 };
    for (int y = 0; y < table.nHeight; y++) {
        for (int i = 0; i < 6; i++) {
            table.aPixels[size_t(y) * size_t(table.nWidth) + size_t(aColumns[i])] = aPhases[i];
        }
    }
    return table.Bytes();
}

PaperDollShape FrameShape()
{
    PaperDollShape shape;
    shape.nWidth = 48;
    shape.nHeight = 80;
    shape.nCentreX = 24;
    shape.nCentreY = 74;
    return shape;
}

// The creature test bed with the figure's images, one character standing in it, and the display
// in the format last asked for.
class CCreatureBench {
public:
    CCreatureBench()
    {
        PaperDollBamBuilder dolls;
        dolls.Body("CHMB1", FrameShape());
        dolls.Part("WQLSW", FALSE, FrameShape()).Part("WQLS1", FALSE, FrameShape()).Part("WQLH1", TRUE, FrameShape());
        dolls.WriteTo([this](const std::string& sFile, const std::vector<BYTE>& aBytes) {
            m_bed.Set().Record(sFile.substr(0, sFile.find('.')), "BAM", aBytes);
        });
        m_bed.Set().Record("BNSWORD", "ITM", SwordBytes());
        m_bed.Set().Record("RNDBASE1", "BMP", AttackTableBytes());
        m_bed.Build();
        m_bed.World().FixClock(100000);
        m_bed.World().HookSleeps(TRUE);
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), STAND, 0);
        if (m_pSprite != nullptr) {
            // A few updates: the creature is seen and has settled into its standing sequence.
            m_bed.Tick(4);
        }
        m_cell.SetResRef(CResRef("CHMB1G1"), FALSE);
    }
    ~CCreatureBench()
    {
        m_bed.StopDisplay();
        m_bed.World().HookSleeps(FALSE);
    }

    BOOL Ready() const { return m_pSprite != nullptr && m_pSprite->GetAnimation() != nullptr; }

    // The five fighters, made on first use: one attack a round, a sword each, each attacking the
    // next. FALSE when one was not made.
    BOOL Fighters()
    {
        if (!m_aFighters.empty()) {
            return TRUE;
        }
        for (int n = 0; n < FIGHTER_COUNT; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
            cre.nEnemyAlly = n % 2 == 0 ? 128 : 255;
            CGameSprite* p = m_bed.AddCreature(cre, FIGHTERS[n], 0);
            if (p == nullptr) {
                return FALSE;
            }
            p->m_baseStats.m_numberOfAttacks = 1;
            p->m_bRefreshStats = TRUE;
            delete p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
            p->m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef("BNSWORD"), 1, 0, 0, 0, 0);
            p->m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
            p->m_equipment.m_selectedWeaponAbility = 0;
            p->m_nCountdown = 8;
            m_aFighters.push_back(p);
        }
        for (int n = 0; n < FIGHTER_COUNT; n++) {
            CAIObjectType target;
            target.SetInstance(m_aFighters[size_t((n + 1) % FIGHTER_COUNT)]->m_id);
            m_aFighters[size_t(n)]->AddAction(CAIAction(3, target, 0, 0, 0));
        }
        return TRUE;
    }
    std::vector<CGameSprite*>& FighterList() { return m_aFighters; }
    CGameSprite& Sprite() { return *m_pSprite; }
    CreatureTestBed& Bed() { return m_bed; }
    CVidCell& Cell() { return m_cell; }

    BOOL Display(EVidFormat eFormat)
    {
        if (m_bDisplay && m_eFormat == eFormat) {
            return TRUE;
        }
        m_bDisplay = m_bed.StartDisplay(eFormat);
        m_eFormat = eFormat;
        return m_bDisplay;
    }

    // Body alone (1) or body, helmet, shield and weapon (4).
    void Layers(int nLayers)
    {
        CAnimationBase* pAnimation = m_pSprite->GetAnimation();
        const BYTE* pColors = m_pSprite->GetColorRangeValues();
        if (nLayers == 4) {
            pAnimation->EquipHelmet(CString("H1"), pColors);
            pAnimation->EquipWeapon(CString("SW"), pColors, 0, MELEE);
            pAnimation->EquipShield(CString("S1"), pColors);
        } else {
            pAnimation->EquipShield(CString(""), pColors);
            pAnimation->EquipWeapon(CString(""), pColors, 0, UNEQUIP);
            pAnimation->EquipHelmet(CString(""), pColors);
        }
    }

    // Stands the creature where it is drawn, facing down, ready.
    void Stand()
    {
        m_pSprite->DropSearchRequest();
        m_pSprite->ClearPath();
        m_pSprite->RemoveFromSearchMap();
        m_pSprite->m_pos = STAND;
        m_pSprite->m_posExact = CPoint(STAND.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(STAND.y) * 4096 / 3));
        m_pSprite->AddToSearchMap();
        m_pSprite->SetFacing(0);
        m_pSprite->SetSequence(CGameSprite::SEQ_READY);
        // Seen (no party member stands in the bed to see it).
        m_pSprite->m_nCountdown = 8;
    }

    // Runs the messages the creature sent itself (a walk's end).
    void RunMessages() { g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate(); }

private:
    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
    std::vector<CGameSprite*> m_aFighters;
    CVidCell m_cell;
    BOOL m_bDisplay = FALSE;
    EVidFormat m_eFormat = EVidFormat::RGB565;
};

std::unique_ptr<CCreatureBench> g_pBench;

CCreatureBench* Bench(benchmark::State& state)
{
    if (!g_pBench) {
        g_pBench = std::make_unique<CCreatureBench>();
    }
    if (!g_pBench->Ready()) {
        state.SkipWithError("the character was not made");
        return nullptr;
    }
    return g_pBench.get();
}

// ---- the update ----

void BM_CreatureUpdate(benchmark::State& state, BOOL bWalking)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameSprite& c = pBench->Sprite();
    pBench->Layers(4);
    pBench->Stand();
    BOOL bEast = TRUE;
    int64_t nLegs = 0;
    int nUpdates = 0;
    for (auto _ : state) {
        if (bWalking && c.m_pPath == nullptr) {
            c.StartWalking(bEast ? WALK_EAST : WALK_WEST, FALSE);
            bEast = !bEast;
            nLegs++;
        }
        c.AIUpdate();
        benchmark::DoNotOptimize(c.m_pos);
        // The messages the updates sent run as the game loop runs them (the fighting case runs
        // them after every fifth update too); left queued, a standing creature would ask for its
        // sequence again on every update.
        if (++nUpdates == FIGHTER_COUNT) {
            nUpdates = 0;
            pBench->RunMessages();
        }
    }
    state.counters["legs"] = static_cast<double>(nLegs);
    // A leg is some 60 updates: many more legs would mean the straight lines were refused.
    if (bWalking && (c.m_pos == STAND || nLegs > 1 + state.iterations() / 20)) {
        const std::string sError = "the character did not walk its straight legs (" + std::to_string(nLegs)
            + " legs in " + std::to_string(state.iterations()) + " updates)";
        state.SkipWithError(sError.c_str());
    }
    pBench->RunMessages();
    pBench->Stand();
}

// One update of a fighter in turn; the queued messages run after each round of five.
void BM_CreatureUpdateFighting(benchmark::State& state)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    if (!pBench->Fighters()) {
        state.SkipWithError("the fighters were not made");
        return;
    }
    // The stand-ins' records would grow with every strike.
    CStandInLog::Enable(FALSE);
    CGameEffectDamage::ClearRecords();
    srand(46);
    std::vector<CGameSprite*>& aFighters = pBench->FighterList();
    size_t n = 0;
    int64_t nRounds = 0;
    for (auto _ : state) {
        CGameSprite& c = *aFighters[n];
        c.m_nCountdown = 8;
        c.AIUpdate();
        benchmark::DoNotOptimize(c.m_nSwingCounter);
        if (++n == aFighters.size()) {
            n = 0;
            pBench->RunMessages();
            if (++nRounds % 4096 == 0) {
                CGameEffectDamage::ClearRecords();
            }
        }
    }
    pBench->RunMessages();
    // The fight must really be one: strikes that hit.
    const size_t nHits = CGameEffectDamage::Records().size();
    state.counters["hits"] = static_cast<double>(nHits);
    CGameEffectDamage::ClearRecords();
    CStandInLog::Enable(TRUE);
    if (nHits == 0 && state.iterations() > 2000) {
        state.SkipWithError("no strike hit: the fighters did not fight");
    }
}

// ---- the statistics ----

// A creature of its own (not in the area's lists) with 20 lasting effects in its timed list.
class CStatsBench {
public:
    explicit CStatsBench(CreatureTestBed& bed)
    {
        m_pSprite = bed.NewCreature(CreatureTestBed::Creature(PAPER_DOLL), CPoint(500, 400), 0);
        if (m_pSprite == nullptr) {
            return;
        }
        for (int n = 0; n < REBUILD_EFFECTS; n++) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, static_cast<WORD>(100 + n));
            // Permanent: the effect stays in the list through every rebuild.
            record.timing = 9;
            record.param1 = n;
            CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pSprite->m_pos, m_pSprite->m_id, CPoint(-1, -1), -1);
            if (pEffect != nullptr) {
                m_pSprite->m_timedEffects.AddTail(pEffect);
            }
        }
        m_pSprite->m_bRefreshStats = TRUE;
        m_pSprite->UpdateEffectsAndStats();
    }
    CGameSprite* Sprite() { return m_pSprite; }

private:
    CGameSprite* m_pSprite = nullptr;
};

std::unique_ptr<CStatsBench> g_pStats;

CGameSprite* StatsSprite(benchmark::State& state)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return nullptr;
    }
    if (!g_pStats) {
        g_pStats = std::make_unique<CStatsBench>(pBench->Bed());
    }
    if (g_pStats->Sprite() == nullptr) {
        state.SkipWithError("the creature was not made");
    }
    return g_pStats->Sprite();
}

void BM_StatsRebuild(benchmark::State& state)
{
    CGameSprite* p = StatsSprite(state);
    if (p == nullptr) {
        return;
    }
    if (p->m_timedEffects.GetCount() != REBUILD_EFFECTS) {
        state.SkipWithError("the effects did not stay in the list");
        return;
    }
    for (auto _ : state) {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
    if (p->m_timedEffects.GetCount() != REBUILD_EFFECTS) {
        state.SkipWithError("the effects left the list");
    }
}

void BM_StatsCopyReloadLowerBound(benchmark::State& state)
{
    CGameSprite* p = StatsSprite(state);
    if (p == nullptr) {
        return;
    }
    CDerivedStats previous;
    for (auto _ : state) {
        previous = p->m_derivedStats;
        p->m_derivedStats.Reload(p->m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, p->m_memorizedSpellsLevelMage,
            p->m_memorizedSpellsLevelPriest);
        benchmark::DoNotOptimize(previous);
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
}

// The reference of an update: a position in 1/1024 pixel moved by its step, and the frame
// counters of four layers stepped round their sequence, as a walking figure's are.
struct SPlainWalker {
    LONG x = 320 * 1024;
    LONG y = 320 * 1024;
    LONG dx = 9 * 1024;
    LONG dy = 0;
    WORD aFrames[4] = { 0, 0, 0, 0 };
    WORD nLength = 8;
};

void BM_PlainStepLowerBound(benchmark::State& state)
{
    SPlainWalker w;
    for (auto _ : state) {
        w.x += w.dx;
        w.y += w.dy;
        if (w.x < 40 * 1024 || w.x > 600 * 1024) {
            w.dx = -w.dx;
        }
        for (WORD& f : w.aFrames) {
            f = static_cast<WORD>(f + 1 == w.nLength ? 0 : f + 1);
        }
        benchmark::DoNotOptimize(w);
        benchmark::ClobberMemory();
    }
}

// ---- the drawing ----

// The bench with its display started at the format; NULL (the run skipped) otherwise.
CCreatureBench* DisplayBench(benchmark::State& state, EVidFormat eFormat)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench != nullptr && !pBench->Display(eFormat)) {
        state.SkipWithError("the display did not start");
        return nullptr;
    }
    return pBench;
}

void BM_PaperDollRender(benchmark::State& state, int nLayers, EVidFormat eFormat)
{
    CCreatureBench* pBench = DisplayBench(state, eFormat);
    if (pBench == nullptr) {
        return;
    }
    pBench->Layers(nLayers);
    pBench->Stand();
    CGameSprite& c = pBench->Sprite();
    CGameArea& area = pBench->Bed().Area();
    CVidMode* pMode = pBench->Bed().Mode();
    // The first drawing must change the back surface.
    pBench->Bed().World().FillBackSurface(3);
    const VidRef::Image before = pBench->Bed().BackSurface();
    c.Render(&area, pMode, CVIDOMN_SURFACE_BACK);
    if (pBench->Bed().BackSurface().aBytes == before.aBytes) {
        state.SkipWithError("the figure drew nothing");
        return;
    }
    for (auto _ : state) {
        c.Render(&area, pMode, CVIDOMN_SURFACE_BACK);
    }
}

void BM_PlainCellDraw(benchmark::State& state, EVidFormat eFormat)
{
    CCreatureBench* pBench = DisplayBench(state, eFormat);
    if (pBench == nullptr) {
        return;
    }
    CVidCell& cell = pBench->Cell();
    const RECT rClip = { 0, 0, 640, 480 };
    cell.m_pFrame = nullptr;
    if (!cell.Render(CVIDOMN_SURFACE_BACK, STAND.x, STAND.y, rClip, nullptr, 0, 0, -1)) {
        state.SkipWithError("the surface form answered FALSE");
        return;
    }
    for (auto _ : state) {
        cell.Render(CVIDOMN_SURFACE_BACK, STAND.x, STAND.y, rClip, nullptr, 0, 0, -1);
    }
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_PlainStepLowerBound", BM_PlainStepLowerBound);
    benchmark::RegisterBenchmark("BM_CreatureUpdate/standing", BM_CreatureUpdate, FALSE);
    benchmark::RegisterBenchmark("BM_CreatureUpdate/walking", BM_CreatureUpdate, TRUE);
    ratios.emplace_back("BM_CreatureUpdate/standing", "BM_PlainStepLowerBound");
    ratios.emplace_back("BM_CreatureUpdate/walking", "BM_PlainStepLowerBound");
    benchmark::RegisterBenchmark("BM_CreatureUpdate/fighting", BM_CreatureUpdateFighting);
    ratios.emplace_back("BM_CreatureUpdate/fighting", "BM_CreatureUpdate/standing");
    benchmark::RegisterBenchmark("BM_StatsCopyReloadLowerBound", BM_StatsCopyReloadLowerBound);
    benchmark::RegisterBenchmark("BM_StatsRebuild", BM_StatsRebuild);
    ratios.emplace_back("BM_StatsRebuild", "BM_StatsCopyReloadLowerBound");
    // Grouped by format, so that the display starts twice in all.
    const struct {
        EVidFormat eFormat;
        const char* szName;
    } aFormats[] = { { EVidFormat::RGB565, "565" }, { EVidFormat::BPP32, "32" } };
    for (const auto& format : aFormats) {
        const std::string sCell = std::string("BM_PlainCellDraw/") + format.szName;
        benchmark::RegisterBenchmark(sCell.c_str(), BM_PlainCellDraw, format.eFormat);
        const std::string sCellBound = std::string("BM_PlainCellDrawLowerBound/") + format.szName;
        benchmark::RegisterBenchmark(sCellBound.c_str(), BM_PlainCellDraw, format.eFormat);
        for (int nLayers : { 1, 4 }) {
            const std::string sName = "BM_PaperDollRender/" + std::to_string(nLayers) + "/" + format.szName;
            benchmark::RegisterBenchmark(sName.c_str(), BM_PaperDollRender, nLayers, format.eFormat);
            ratios.emplace_back(sName, nLayers == 1 ? sCell : sCellBound);
        }
    }
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_pStats.reset();
    g_pBench.reset();
    return nResult;
}
