// The monster families' frame: sixty animations stepped and drawn, beside the same cells drawn
// plainly in the same run.
//
//   BM_AnimationsFrame/{565,32}  sixty animations from the factory (effects with shadows, birds,
//                                one-figure humanoids, ambient life, several-group and two-group
//                                0x7000 monsters with a second layer and a palette bitmap, 0x9000,
//                                0x8000, and the armed 0xA000 and 0x2000 figures with a bow; false
//                                colour and not), each stepped one frame and drawn through its
//                                family's Render at its place
//   BM_CellsFrame/{565,32}       the reference: the same current cells of each animation (its body
//                                and its weapon, the names, cycles and frames the animation
//                                reports), stepped and drawn with one FX cycle each (prepare, lock,
//                                the cells, walls, unlock, copy back) at the same places and flags
//
// The ratio of the first to the second is the families' own cost over drawing their cells (the
// aim: at most 1.3). The images are drawn by the demo's monster generator, 16 to 48 pixels a
// body; the display runs on memory surfaces over the creature test bed's area.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CMonsterArtGenerator.h"
#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"

namespace {

struct SKind {
    WORD nId;
    const char* szWeapon;
};
const SKind KINDS[] = { { 0x0400, "" }, { 0xD000, "" }, { 0x4000, "" }, { 0xB200, "" }, { 0xC100, "" },
    { 0x7300, "" }, { 0x7F3B, "" }, { 0x7B01, "" }, { 0x9000, "" }, { 0x8000, "" }, { 0xA100, "BW" },
    { 0x2000, "BW" } };
const int ANIMATIONS = 60;
const BYTE COLOURS[7] = { 3, 9, 12, 1, 14, 7, 2 };
const WORD BOW_RECORD[6] = { 0, 0, 0, 1, 0, 0 };

std::vector<BYTE> Looks()
{
    std::string s = "{\"frames\": 6, \"creatures\": {";
    int n = 0;
    for (const SKind& kind : KINDS) {
        char sz[200];
        const int nSize = 16 + (n * 7) % 33;
        snprintf(sz, sizeof(sz),
            "%s\"0x%04X\": {\"width\": %d, \"height\": %d, \"colours\": [[9,8,7],[60,50,40],[1,2,3],[200,100,0],"
            "[4,5,6],[70,80,90],[250,250,250]]}",
            n == 0 ? "" : ", ", static_cast<unsigned>(kind.nId), nSize, nSize + 8);
        s += sz;
        n++;
    }
    s += "}}";
    return std::vector<BYTE>(s.begin(), s.end());
}

// One animation and its place, with the reference's own cells.
struct SPlaced {
    CAnimationBase* pAnimation = nullptr;
    CPoint pos;
    std::vector<std::unique_ptr<CVidCell>> aCells;
};

class CAnimationsBench {
public:
    CAnimationsBench()
    {
        CMonsterArtGenerator::SMenagerie menagerie;
        std::string sError;
        if (!CMonsterArtGenerator::ReadMenagerie(Looks(), menagerie, sError)) {
            m_sError = sError;
            return;
        }
        for (const SKind& kind : KINDS) {
            std::vector<CMonsterArtGenerator::SImage> aImages;
            std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
            if (!CMonsterArtGenerator::ListImages(kind.nId, kind.szWeapon, aImages, aPalettes, sError)) {
                m_sError = sError;
                return;
            }
            for (const auto& image : aImages) {
                std::vector<BYTE> aBam;
                if (!CMonsterArtGenerator::MakeImage(menagerie, image, aBam, sError)) {
                    m_sError = sError;
                    return;
                }
                m_bed.Set().Record(image.sName, "BAM", aBam);
            }
            for (const auto& palette : aPalettes) {
                std::vector<BYTE> aBmp;
                if (!CMonsterArtGenerator::MakePalette(menagerie, palette, aBmp, sError)) {
                    m_sError = sError;
                    return;
                }
                m_bed.Set().Record(palette.sName, "BMP", aBmp);
            }
        }
        m_bed.Build();
        m_bed.World().FixClock(100000);
    }
    ~CAnimationsBench()
    {
        for (SPlaced& placed : m_aPlaced) {
            delete placed.pAnimation;
        }
        m_bed.StopDisplay();
    }

    const std::string& Error() const { return m_sError; }

    BOOL Display(EVidFormat eFormat)
    {
        if (m_bDisplay && m_eFormat == eFormat) {
            return TRUE;
        }
        m_bDisplay = m_bed.StartDisplay(eFormat);
        m_eFormat = eFormat;
        return m_bDisplay;
    }

    // The sixty animations, in a grid over the view, each in a sequence and facing of its own
    // with its weapon; the reference's cells bound to what each shows. FALSE when the factory
    // gave no animation for a kind.
    BOOL Place()
    {
        if (!m_aPlaced.empty()) {
            return TRUE;
        }
        for (int n = 0; n < ANIMATIONS; n++) {
            const SKind& kind = KINDS[n % (sizeof(KINDS) / sizeof(KINDS[0]))];
            SPlaced placed;
            placed.pAnimation = CAnimationBase::Create(kind.nId, COLOURS, static_cast<WORD>(n % 16));
            if (placed.pAnimation == nullptr) {
                return FALSE;
            }
            placed.pAnimation->EquipWeapon(CString(kind.szWeapon), COLOURS, 0, BOW_RECORD);
            placed.pAnimation->SetSequence(static_cast<WORD>(n % 3 == 0 ? 10 : n % 3 == 1 ? 7 : 6));
            placed.pos = CPoint(60 + (n % 10) * 56, 80 + (n / 10) * 64);
            CString asNames[4];
            placed.pAnimation->GetCurrentResRefs(asNames[0], asNames[1], asNames[2], asNames[3]);
            SHORT nCycle = 0, nFrame = 0;
            placed.pAnimation->GetCurrentSequenceAndFrame(nCycle, nFrame);
            for (const CString& sName : asNames) {
                if (sName.IsEmpty()) {
                    continue;
                }
                auto pCell = std::make_unique<CVidCell>();
                pCell->SetResRef(CResRef(sName), FALSE);
                pCell->SetSequence(static_cast<WORD>(nCycle));
                pCell->SetFrame(nFrame);
                placed.aCells.push_back(std::move(pCell));
            }
            m_aPlaced.push_back(std::move(placed));
        }
        return TRUE;
    }

    // Every animation stepped and drawn through its family.
    void AnimationsFrame()
    {
        CGameArea& area = m_bed.Area();
        CVidMode* pMode = m_bed.Mode();
        for (SPlaced& placed : m_aPlaced) {
            CAnimationBase& anim = *placed.pAnimation;
            anim.IncrementFrame();
            RECT rFx = {};
            POINT centre = {};
            anim.GetCurrentCenter(rFx, centre, 0);
            RECT rBounds = {};
            anim.CalculateBoundsRect(rBounds, placed.pos, centre, 0, rFx.right, rFx.bottom);
            anim.Render(&area.m_cOmnara, pMode, CVIDOMN_SURFACE_BACK, rFx, placed.pos, centre, 0x20000,
                RGB(255, 255, 255), rBounds, 0, FALSE, 0, 0);
        }
    }

    // The same cells stepped and drawn with one FX cycle each.
    void CellsFrame()
    {
        COmnara& view = m_bed.Area().m_cOmnara;
        const DWORD dwFlags = 0x20000 | CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
        for (SPlaced& placed : m_aPlaced) {
            if (placed.aCells.empty()) {
                continue;
            }
            CVidCell& body = *placed.aCells[0];
            CSize size;
            CPoint centre;
            body.GetCurrentFrameSize(size, FALSE);
            body.GetCurrentCenterPoint(centre, FALSE);
            RECT rFx = { 0, 0, size.cx, size.cy };
            const CPoint pos(placed.pos);
            if (!view.FXPrep(&rFx, dwFlags, CVIDOMN_SURFACE_BACK, &pos, &centre) || !view.FXLock(&rFx, dwFlags)) {
                continue;
            }
            for (auto& pCell : placed.aCells) {
                pCell->FrameAdvance();
                view.FXRender(pCell.get(), centre.x, centre.y, dwFlags, 0);
            }
            const RECT rBounds = { pos.x - centre.x, pos.y - centre.y, pos.x - centre.x + size.cx, pos.y - centre.y + size.cy };
            view.FXRenderClippingPolys(pos.x, pos.y, 0, &centre, &rBounds, 0, dwFlags);
            view.FXUnlock(dwFlags, nullptr, nullptr);
            view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pos.x, pos.y, centre.x, centre.y, dwFlags);
        }
    }

private:
    CreatureTestBed m_bed;
    std::vector<SPlaced> m_aPlaced;
    std::string m_sError;
    BOOL m_bDisplay = FALSE;
    EVidFormat m_eFormat = EVidFormat::RGB565;
};

std::unique_ptr<CAnimationsBench> g_pBench;

CAnimationsBench* Bench(benchmark::State& state, EVidFormat eFormat)
{
    if (g_pBench == nullptr) {
        g_pBench = std::make_unique<CAnimationsBench>();
    }
    if (!g_pBench->Error().empty()) {
        state.SkipWithError(g_pBench->Error().c_str());
        return nullptr;
    }
    if (!g_pBench->Display(eFormat)) {
        state.SkipWithError("the display did not start");
        return nullptr;
    }
    if (!g_pBench->Place()) {
        state.SkipWithError("the factory made no animation for a kind");
        return nullptr;
    }
    return g_pBench.get();
}

void BM_AnimationsFrame(benchmark::State& state, EVidFormat eFormat)
{
    CAnimationsBench* pBench = Bench(state, eFormat);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        pBench->AnimationsFrame();
    }
}

void BM_CellsFrame(benchmark::State& state, EVidFormat eFormat)
{
    CAnimationsBench* pBench = Bench(state, eFormat);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        pBench->CellsFrame();
    }
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    const struct {
        EVidFormat eFormat;
        const char* szName;
    } aFormats[] = { { EVidFormat::RGB565, "565" }, { EVidFormat::BPP32, "32" } };
    for (const auto& format : aFormats) {
        const std::string sCells = std::string("BM_CellsFrame/") + format.szName;
        const std::string sAnimations = std::string("BM_AnimationsFrame/") + format.szName;
        benchmark::RegisterBenchmark(sCells.c_str(), BM_CellsFrame, format.eFormat);
        benchmark::RegisterBenchmark(sAnimations.c_str(), BM_AnimationsFrame, format.eFormat);
        ratios.emplace_back(sAnimations, sCells);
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
