// The periphery's benchmark program: static animations and the party's portraits drawn, each
// beside a reference in the same run, the ratios printed at the end.
//
//   BM_StaticRender       40 statics drawn (CGameStatic::Render: the schedule and performance
//                         checks, the visibility of the static's tile, the FX surface cleared, the
//                         cell drawn transparent, the walls in front, copied back)
//   BM_StaticCellsDirect  the reference: the same 40 cells (CVidCell of the statics' BAM, each at
//                         its static's frame) drawn at the same places through the viewport's FX
//                         steps with the same flags
//   BM_PortraitRender     six party portraits drawn (COmnGame::RenderPortrait: the party order,
//                         the member's share, the picture's resource, the health tint drawn whole
//                         and the unhurt rows again untinted, three state icons each)
//   BM_PortraitBitmapsDirect  the reference: six CVidBitmap draws of the same pictures with the
//                         same tint flag, at the same places, and the same 18 icon cells (CVidCell
//                         of "STATES"); it leaves the same pixels as the portraits (checked first)
//
// The scene is the creature test bed's area (640 x 512, explored and seen) on the memory surfaces
// at 16 bits; the BAM is the world fixture's sprite (one frame of 40 x 56). The six members stand
// in the area at full health; each portrait is a seeded 38 x 60 picture at 24 bits, the icons
// 13 x 13 squares.
#include <cstring>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchAreaScene.h"
#include "BenchRatios.h"
#include "BmpBuilder.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameStatic.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"

namespace {

constexpr int kStatics = 40;
const char* const kStaticBam = "ZZBSTAT";
// What the static draws a plain cell with: transparent on a cleared FX surface.
constexpr DWORD kStaticFlags = CVIDIMG_TRANSPARENT | CVIDCELL_FXPREP_CLEARFILL;

// The portraits: six buttons of 54 x 58 down the screen's right edge, three state icons each.
constexpr int kPortraits = 6;
constexpr int kPortraitIcons = 3;
const char* const kPortraitBmps[kPortraits] = { "ZZBPORA", "ZZBPORB", "ZZBPORC", "ZZBPORD", "ZZBPORE", "ZZBPORF" };
constexpr LONG kPortraitX = 580;
constexpr LONG kPortraitY = 10;
constexpr LONG kPortraitStep = 60;
constexpr SIZE kPortraitButton = { 54, 58 };
// Where the portrait's picture goes in its button (the 38 x 60 picture centred, less the 3-pixel
// margin, then inside it), the tint an unhurt member's picture shows, and the first state icon's
// sequence.
constexpr LONG kPictureDX = (54 - 38) / 2 - 3 + 3;
constexpr LONG kPictureDY = 3;
constexpr LONG kPictureW = 38;
constexpr LONG kPictureH = 60;
constexpr COLORREF kWholeTint = RGB(255, 255, 255);
constexpr SHORT kFirstStateIcon = 65;
constexpr LONG kIconSize = 13;

// "STATES": 68 sequences, each one 13 x 13 square in its own palette index, its centre at the
// bottom left as the state icons have it.
std::vector<BYTE> StatesBam()
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 5));
    for (WORD n = 0; n < kFirstStateIcon + kPortraitIcons; n++) {
        BamFrameSpec frame;
        frame.nWidth = kIconSize;
        frame.nHeight = kIconSize;
        frame.nCentreX = 0;
        frame.nCentreY = kIconSize;
        frame.aPixels.assign(kIconSize * kIconSize, static_cast<BYTE>(20 + n % 200));
        frame.eStore = BamFrameSpec::PLAIN;
        bam.AddSequence({ bam.AddFrame(frame) });
    }
    return bam.Bam();
}

class CStaticScene {
public:
    CStaticScene()
    {
        m_bed.Set().Record(kStaticBam, "BAM", CWorldFixture::SpriteBam().Bam());
        for (int n = 0; n < kPortraits; n++) {
            m_bed.Set().Record(kPortraitBmps[n], "BMP", BmpSpec::Seeded24(kPictureW, kPictureH, 89u + n).Bytes());
        }
        m_bed.Set().Record(CGameSprite::STATES_RESREF, "BAM", StatesBam());
        m_bed.Build();
        m_bed.SetClock(FALSE);
        m_bDisplay = m_bed.StartDisplay(EVidFormat::RGB565);
        if (!m_bDisplay) {
            return;
        }
        m_bed.Frame();
        const std::vector<CPoint> aGrid = BenchViewGrid(m_bed.Area().m_cOmnara, kStatics, 70, 90);
        for (int n = 0; n < kStatics; n++) {
            CAreaFileStatic r {};
            const std::string sName = "ZZBST" + std::to_string(n);
            memcpy(r.m_scriptName, sName.c_str(), sName.size());
            r.m_posX = static_cast<WORD>(aGrid[static_cast<size_t>(n)].x);
            r.m_posY = static_cast<WORD>(aGrid[static_cast<size_t>(n)].y);
            r.m_schedule = 0xFFFFFF;
            memcpy(r.m_animation, kStaticBam, strlen(kStaticBam));
            r.m_dwFlags = CGameStatic::FLAG_SHOWN | CGameStatic::FLAG_FIRST_FRAME;
            r.m_chance = 100;
            CGameStatic* p = new CGameStatic(&m_bed.Area(), &r);
            if (p->GetId() == -1) {
                return;
            }
            m_aStatics.push_back(p);
            m_aPlaces.push_back(CPoint(r.m_posX, r.m_posY));
        }
        m_cell.SetResRef(CResRef(kStaticBam), FALSE);
        // The party: six members away from the statics' rows, each with its own portrait and
        // three state icons.
        for (int n = 0; n < kPortraits; n++) {
            CGameSprite* pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(0x6000), CPoint(60 + 40 * n, 40));
            if (pMember == nullptr) {
                return;
            }
            memset(pMember->m_baseStats.m_portraitSmall, 0, sizeof(pMember->m_baseStats.m_portraitSmall));
            memcpy(pMember->m_baseStats.m_portraitSmall, kPortraitBmps[n], strlen(kPortraitBmps[n]));
            pMember->m_cellStates.SetResRef(CResRef(CGameSprite::STATES_RESREF));
            pMember->m_lstPortraitIcons = { 0, 1, 2 };
            m_aMembers.push_back(pMember);
            m_aPortraits[n].m_resBitmap.SetResRef(CResRef(kPortraitBmps[n]), TRUE, FALSE);
        }
        m_states.SetResRef(CResRef(CGameSprite::STATES_RESREF));
    }

    BOOL Ready() const { return m_bDisplay && m_aStatics.size() == static_cast<size_t>(kStatics); }
    BOOL PortraitsReady() const { return Ready() && m_aMembers.size() == static_cast<size_t>(kPortraits); }

    CreatureTestBed m_bed;
    BOOL m_bDisplay = FALSE;
    std::vector<CGameStatic*> m_aStatics;
    std::vector<CPoint> m_aPlaces;
    CVidCell m_cell;
    std::vector<CGameSprite*> m_aMembers;
    CVidBitmap m_aPortraits[kPortraits];
    CVidCell m_states;
};

CStaticScene* StaticScene(benchmark::State& state)
{
    return KeptBenchScene<CStaticScene>(state, "the statics were not made");
}

void BM_StaticRender(benchmark::State& state)
{
    CStaticScene* pScene = StaticScene(state);
    if (pScene == nullptr) {
        return;
    }
    CGameArea& area = pScene->m_bed.Area();
    CVidMode* pMode = pScene->m_bed.Mode();
    if (!EachBenchObjectDraws(pScene->m_bed, pScene->m_aStatics)) {
        state.SkipWithError("a static drew nothing");
        return;
    }
    for (auto _ : state) {
        for (CGameStatic* p : pScene->m_aStatics) {
            p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        }
    }
}
BENCHMARK(BM_StaticRender);

BOOL DrawStaticCell(COmnara& view, CVidCell& cell, const CPoint& pt)
{
    CPoint c;
    CSize size;
    if (!cell.GetCurrentCenterPoint(c, FALSE) || !cell.GetCurrentFrameSize(size, FALSE)) {
        return FALSE;
    }
    CVidCell* const apCells[1] = { &cell };
    return DrawBenchCellsInFxBox(view, apCells, 1, pt, size, c, kStaticFlags, nullptr);
}

void BM_StaticCellsDirect(benchmark::State& state)
{
    CStaticScene* pScene = StaticScene(state);
    if (pScene == nullptr) {
        return;
    }
    COmnara& view = pScene->m_bed.Area().m_cOmnara;
    for (const CPoint& pt : pScene->m_aPlaces) {
        if (!DrawStaticCell(view, pScene->m_cell, pt)) {
            state.SkipWithError("the cells were not drawn");
            return;
        }
    }
    for (auto _ : state) {
        for (const CPoint& pt : pScene->m_aPlaces) {
            DrawStaticCell(view, pScene->m_cell, pt);
        }
    }
}
BENCHMARK(BM_StaticCellsDirect);
const CBenchRatio s_staticRender("BM_StaticRender", "BM_StaticCellsDirect");

CStaticScene* PortraitScene(benchmark::State& state)
{
    CStaticScene* pScene = StaticScene(state);
    if (pScene != nullptr && !pScene->PortraitsReady()) {
        state.SkipWithError("the party was not made");
        return nullptr;
    }
    return pScene;
}

const RECT kScreen = { 0, 0, 640, 480 };

BOOL DrawPortraits(CStaticScene& scene)
{
    BOOL bAll = TRUE;
    for (SHORT n = 0; n < kPortraits; n++) {
        const POINT pt = { kPortraitX, kPortraitY + kPortraitStep * n };
        bAll &= scene.m_bed.Game().RenderPortrait(n, pt, kPortraitButton, FALSE, FALSE, FALSE, kScreen, FALSE);
    }
    return bAll;
}

void BM_PortraitRender(benchmark::State& state)
{
    CStaticScene* pScene = PortraitScene(state);
    if (pScene == nullptr) {
        return;
    }
    // Each portrait must really draw its picture and its icons.
    pScene->m_bed.World().FillBackSurface(3);
    const VidRef::Image before = pScene->m_bed.BackSurface();
    if (!DrawPortraits(*pScene) || pScene->m_bed.BackSurface().aBytes == before.aBytes) {
        state.SkipWithError("the portraits drew nothing");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawPortraits(*pScene));
    }
}
BENCHMARK(BM_PortraitRender);

BOOL DrawPortraitsDirect(CStaticScene& scene)
{
    BOOL bAll = TRUE;
    const CRect rScreen(kScreen);
    for (int n = 0; n < kPortraits; n++) {
        const LONG x = kPortraitX + kPictureDX;
        const LONG y = kPortraitY + kPortraitStep * n + kPictureDY;
        const CRect rPicture(x, y, x + kPictureW, y + kPictureH);
        CVidBitmap& bitmap = scene.m_aPortraits[n];
        bitmap.SetTintColor(kWholeTint);
        bAll &= bitmap.Render(CVIDOMN_SURFACE_BACK, x, y, rPicture, CVIDPALETTE_TINT, FALSE);
        for (int i = 0; i < kPortraitIcons; i++) {
            scene.m_states.SetSequence(static_cast<SHORT>(kFirstStateIcon + i));
            scene.m_states.SetFrame(0);
            bAll &= scene.m_states.Render(CVIDOMN_SURFACE_BACK, x + i * kIconSize, y + kPictureH, rPicture, nullptr, 0, 0, -1);
        }
    }
    return bAll;
}

void BM_PortraitBitmapsDirect(benchmark::State& state)
{
    CStaticScene* pScene = PortraitScene(state);
    if (pScene == nullptr) {
        return;
    }
    // The same pixels as the portraits.
    pScene->m_bed.World().FillBackSurface(3);
    DrawPortraits(*pScene);
    const VidRef::Image portraits = pScene->m_bed.BackSurface();
    pScene->m_bed.World().FillBackSurface(3);
    if (!DrawPortraitsDirect(*pScene) || pScene->m_bed.BackSurface().aBytes != portraits.aBytes) {
        state.SkipWithError("the pictures were not drawn as the portraits are");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawPortraitsDirect(*pScene));
    }
}
BENCHMARK(BM_PortraitBitmapsDirect);
const CBenchRatio s_portraitRender("BM_PortraitRender", "BM_PortraitBitmapsDirect");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
