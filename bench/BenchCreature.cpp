// The creature core's per-tick update and the paper-doll figure's drawing, each beside a reference
// in the same run.
//
//   BM_CreatureUpdate/standing      one character's AIUpdate in the creature test bed, standing
//   BM_CreatureUpdate/walking       the same while it walks straight lines to and fro across the
//                                   area (the order that starts each leg is part of the loop,
//                                   once in some 60 updates)
//   BM_PlainStepLowerBound                    a struct with a fixed-point position, a step and four frame
//                                   counters, advanced as a walking figure's are (a floor: no
//                                   action, no search, no area, no message)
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
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"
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
    for (auto _ : state) {
        if (bWalking && c.m_pPath == nullptr) {
            c.StartWalking(bEast ? WALK_EAST : WALK_WEST, FALSE);
            bEast = !bEast;
            nLegs++;
        }
        c.AIUpdate();
        benchmark::DoNotOptimize(c.m_pos);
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
    g_pBench.reset();
    return nResult;
}
