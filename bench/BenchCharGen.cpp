// The character generation screen's paper doll drawn, beside the plain bitmap drawing it builds
// on, in the same run:
//
//   BM_CharGenPaperDollFrame   the colour panel's paper doll (panel 13 control 1) invalidated and
//                              drawn for a figure whose name and colours are those of the last
//                              export: the creature's body looked up with shared access, the
//                              cache compared, "PpDollBo" loaded and drawn
//   BM_BitmapLoadAndDraw       the same "PpDollBo" loaded and drawn with CVidBitmap alone at the
//                              same place (the reference: the doll's own work is the look-up and
//                              the comparison on top of it)
//
// On the creature test bed: 32-bit memory surfaces, the member's animation one of our own that
// names its body (the screen reads nothing else of it).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "BenchCreatureBed.h"
#include "BenchRatios.h"
#include "BmpBuilder.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CVidPalette.h"
#include "CreatureTestBed.h"

namespace {

const CPoint STAND(200, 200);
const char* const BODY = "BNDOL";
const BYTE COLOURS[CVidPalette::NUM_RANGES] = { 30, 54, 52, 12, 23, 30, 0 };
const RECT DOLL = { 40, 40, 40 + 128, 40 + 160 };

// The body part with a range palette of the default colours.
class BenchDollAnimation : public CAnimationBase {
public:
    BenchDollAnimation() { std::memcpy(m_palette.m_rangeColors, COLOURS, sizeof(COLOURS)); }
    CVidPalette* GetPartPalette(BYTE part) override { return part == 0 ? &m_palette : nullptr; }
    CString GetPartResRef(BYTE part) override { return part == 0 ? CString(BODY) : CString(""); }

    CVidPalette m_palette { CVidPalette::TYPE_RANGE };
};

// The test bed with the body's inventory image and the exported doll picture, the member as the
// character being made, and the colour panel with its paper doll on the display.
class CCharGenBench {
public:
    CCharGenBench()
    {
        m_bed.Set().Record("BNDOLINV", "BAM",
            BenchBed::SolidBam(
                { { BenchBed::Solid(64, 80, 5), BenchBed::Solid(8, 8, 5), BenchBed::Solid(64, 80, 5) } }));
        m_bed.Set().Record("PPDOLLBO", "BMP", BmpSpec::Solid24(128, 160, 180, 120, 60).Bytes());
        m_pMember = BenchBed::StartBed(m_bed, 0x5100, STAND);
        if (m_pMember == nullptr) {
            return;
        }
        m_pMember->SetAnimation(new BenchDollAnimation());
        m_pApp = g_pTavrelTessel;
        m_pCreateChar = std::make_unique<CScreenCreateChar>();
        m_pApp->m_pEngineCreateChar = m_pCreateChar.get();
        m_pCreateChar->m_nCharacterId = m_pMember->m_id;
        // The figure was exported before: the cache holds its name and colours.
        COmnGame& game = m_bed.Game();
        game.m_asPaperDollNames[COmnGame::PAPER_DOLL_BODY] = BODY;
        std::memcpy(game.m_aPaperDollColors[COmnGame::PAPER_DOLL_BODY], COLOURS, sizeof(COLOURS));
    }

    ~CCharGenBench()
    {
        if (m_pCreateChar != nullptr) {
            m_pCreateChar->m_nCharacterId = CGameObjectArray::INVALID_INDEX;
            m_pCreateChar->m_cUIManager.UnInit();
            m_pApp->m_pActiveEngine = nullptr;
            m_pApp->m_pEngineCreateChar = nullptr;
        }
        BenchBed::StopBed(m_bed);
    }

    // The display and the panel, on first use; FALSE when either could not be made.
    BOOL Display()
    {
        if (m_pDoll != nullptr) {
            return TRUE;
        }
        if (m_pMember == nullptr || !m_bed.StartDisplay(EVidFormat::BPP32)) {
            return FALSE;
        }
        m_pCreateChar->pVidMode = m_bed.Mode();
        m_pApp->m_pActiveEngine = m_pCreateChar.get();
        CUIManager& manager = m_pCreateChar->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL info;
        info.nId = CScreenCreateChar::PANEL_COLORS;
        info.x = 0;
        info.y = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(m_pPanel);
        CHU_CONTROL_BUTTON record {};
        record.nId = 1;
        record.x = static_cast<WORD>(DOLL.left);
        record.y = static_cast<WORD>(DOLL.top);
        record.nWidth = 128;
        record.nHeight = 160;
        m_pDoll = new CUIControlButtonCharGenPaperDoll(m_pPanel, &record);
        m_pDoll->m_rClip = RECT { 0, 0, 640, 480 };
        m_pPanel->AddControl(m_pDoll);
        return TRUE;
    }

    CUIControlButtonCharGenPaperDoll* Doll() { return m_pDoll; }
    COmnGame& Game() { return m_bed.Game(); }

private:
    CreatureTestBed m_bed;
    CTavrelTessel* m_pApp = nullptr;
    CGameSprite* m_pMember = nullptr;
    std::unique_ptr<CScreenCreateChar> m_pCreateChar;
    CUIPanel* m_pPanel = nullptr;
    CUIControlButtonCharGenPaperDoll* m_pDoll = nullptr;
};

std::unique_ptr<CCharGenBench> g_pBench;

CCharGenBench* Bench(benchmark::State& state)
{
    return BenchBed::Fixture(g_pBench, state, "the generation screen's display could not be set up");
}

void BM_CharGenPaperDollFrame(benchmark::State& state)
{
    CCharGenBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CUIControlButtonCharGenPaperDoll* pDoll = pBench->Doll();
    if (!pDoll->Render(TRUE)
        || pBench->Game().m_asPaperDollNames[COmnGame::PAPER_DOLL_BODY] != CString(BODY)) {
        state.SkipWithError("the paper doll did not draw from its cached bitmap");
        return;
    }
    for (auto _ : state) {
        pDoll->InvalidateRect();
        pDoll->Render(FALSE);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_BitmapLoadAndDraw(benchmark::State& state)
{
    if (Bench(state) == nullptr) {
        return;
    }
    const CRect rClip(DOLL);
    for (auto _ : state) {
        CVidBitmap bitmap(CResRef("PpDollBo"), FALSE);
        bitmap.Render(0, DOLL.left, DOLL.top, rClip, 5, FALSE);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

} // namespace

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("BM_BitmapLoadAndDraw", BM_BitmapLoadAndDraw)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CharGenPaperDollFrame", BM_CharGenPaperDollFrame)
        ->Unit(benchmark::kMicrosecond);
    const int nResult
        = RunBenchmarksWithRatios(argc, argv, { { "BM_CharGenPaperDollFrame", "BM_BitmapLoadAndDraw" } });
    g_pBench.reset();
    return nResult;
}
