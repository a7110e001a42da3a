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
//                                reports, or the cells its family draws where it reports none),
//                                stepped and drawn with one FX cycle each (prepare, lock,
//                                the cells, walls, unlock, copy back) at the same places and flags
//
//   BM_PartsFrame/{565,32}       eighty animations of the part families: 20 nine-part dragons,
//                                20 four-part monsters, 20 split-file monsters and 20 older-layout
//                                characters with sword, shield and helmet, stepped and drawn
//   BM_PartCellsFrame/{565,32}   their current cells (every part, and the character's shadow and
//                                layers) drawn with as many FX cycles as the families use: one a
//                                part, one a character
//   BM_DragonTurning             a dragon turning one step every tick (its nine part names
//                                rebound)
//   BM_DragonNames               the reference: binding the nine names of the next direction to
//                                nine cells with CVidCell::SetResRef
//
// The ratio of each family figure to its reference is the families' own cost over drawing their
// cells (the aim: at most 1.3; the turning dragon at most 1.2). The images are drawn by the
// demo's monster generator, 16 to 48 pixels a body; the display runs on memory surfaces over the
// creature test bed's area.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CAnimationBase.h"
#include "CEffectAnimation.h"
#include "CGameArea.h"
#include "CMonsterAnimationArmed.h"
#include "CMonsterArtGenerator.h"
#include "COmnara.h"
#include "CSingleBodyAnimation.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"

namespace {

struct SKind {
    WORD nId;
    const char* szWeapon;
    const char* szShield = "";
    const char* szHelmet = "";
};
const std::vector<SKind> KINDS = { { 0x0400, "" }, { 0xD000, "" }, { 0x4000, "" }, { 0xB200, "" }, { 0xC100, "" },
    { 0x7300, "" }, { 0x7F3B, "" }, { 0x7B01, "" }, { 0x9000, "" }, { 0x8000, "" }, { 0xA100, "BW" },
    { 0x2000, "BW" } };
// The part families: dragon, four-part, split-file and the older character layout.
const std::vector<SKind> PART_KINDS
    = { { 0x1203, "" }, { 0x1100, "" }, { 0x1300, "" }, { 0x5400, "SW", "S1", "H1" } };
const int ANIMATIONS = 60;
const int PART_ANIMATIONS = 80;
const BYTE COLOURS[7] = { 3, 9, 12, 1, 14, 7, 2 };
const WORD BOW_RECORD[6] = { 0, 0, 0, 1, 0, 0 };
const WORD SWORD_RECORD[6] = { 40, 30, 30, 0, 0, 0 };

std::vector<BYTE> Looks()
{
    std::string s = "{\"frames\": 6, \"creatures\": {";
    int n = 0;
    std::vector<SKind> aKinds = KINDS;
    aKinds.insert(aKinds.end(), PART_KINDS.begin(), PART_KINDS.end());
    for (const SKind& kind : aKinds) {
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
    BOOL bCyclePerCell = FALSE; // the family draws every part through an FX cycle of its own
};

// The names of the current cells an animation draws: what it reports, and for the part families
// every part (the part digit of the first's name changed) and the character's shadow.
std::vector<std::string> CurrentNames(CAnimationBase& anim, WORD nId)
{
    CString asNames[4];
    anim.GetCurrentResRefs(asNames[0], asNames[1], asNames[2], asNames[3]);
    std::vector<std::string> aNames;
    for (const CString& sName : asNames) {
        if (!sName.IsEmpty()) {
            aNames.push_back(static_cast<const char*>(sName));
        }
    }
    if (aNames.empty()) {
        return aNames;
    }
    const std::string sFirst = aNames[0];
    const int nParts = (nId & 0xFF00) == 0x1200 ? 9 : (nId & 0xF000) == 0x1000 ? 4 : 0;
    const size_t nDigit = (nId & 0xFF00) == 0x1200 ? 5 : 6;
    for (int p = 2; p <= nParts && sFirst.size() > nDigit; p++) {
        std::string sPart = sFirst;
        sPart[nDigit] = static_cast<char>('0' + p);
        aNames.push_back(sPart);
    }
    if ((nId & 0xF000) == 0x5000 && sFirst.size() > 5) {
        aNames.insert(aNames.begin(), "CSHD" + sFirst.substr(5));
    }
    return aNames;
}

// A reference cell of the image, at the cycle and frame.
std::unique_ptr<CVidCell> Cell(const CResRef& name, SHORT nCycle, SHORT nFrame)
{
    auto pCell = std::make_unique<CVidCell>();
    pCell->SetResRef(name, FALSE);
    pCell->SetSequence(static_cast<WORD>(nCycle));
    pCell->SetFrame(nFrame);
    return pCell;
}

// The cells a one-image family draws in a frame, in their order: the effect's shadow and body,
// the body of the families with one body image, the armed figures' body and weapon. Empty for
// any other family.
std::vector<const CVidCell*> DrawnCells(CAnimationBase& anim)
{
    std::vector<const CVidCell*> aCells;
    if (auto* pEffect = dynamic_cast<CEffectAnimation*>(&anim)) {
        if (pEffect->m_currentVidCellShadow != nullptr) {
            aCells.push_back(pEffect->m_currentVidCellShadow);
        }
        aCells.push_back(pEffect->m_currentVidCell);
    } else if (auto* pBody = dynamic_cast<CSingleBodyAnimation*>(&anim)) {
        aCells.push_back(pBody->m_currentVidCell);
    } else if (auto* pArmed = dynamic_cast<CMonsterAnimationArmed*>(&anim)) {
        aCells.push_back(pArmed->m_currentVidCell);
        if (pArmed->m_currentVidCellWeapon != nullptr) {
            aCells.push_back(pArmed->m_currentVidCellWeapon);
        }
    }
    return aCells;
}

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
        std::vector<SKind> aKinds = KINDS;
        aKinds.insert(aKinds.end(), PART_KINDS.begin(), PART_KINDS.end());
        for (const SKind& kind : aKinds) {
            std::vector<CMonsterArtGenerator::SImage> aImages;
            std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
            if (!CMonsterArtGenerator::ListImages(
                    kind.nId, kind.szWeapon, aImages, aPalettes, sError, kind.szShield, kind.szHelmet)) {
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
        for (std::vector<SPlaced>& aPlaced : m_aPlaced) {
            for (SPlaced& placed : aPlaced) {
                delete placed.pAnimation;
            }
        }
        delete m_pTurning;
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

    // The animations of a set (0: the sixty of the first families, 1: the eighty of the part
    // families), in a grid over the view, each in a sequence and facing of its own with its
    // equipment; the reference's cells bound to what each shows. FALSE (and the reason) when the
    // factory gave no animation for a kind or one shows no image.
    BOOL Place(int nSet, std::string& sWhy)
    {
        std::vector<SPlaced>& aPlaced = m_aPlaced[nSet];
        if (!aPlaced.empty()) {
            return TRUE;
        }
        const std::vector<SKind>& aKinds = nSet == 0 ? KINDS : PART_KINDS;
        const int nCount = nSet == 0 ? ANIMATIONS : PART_ANIMATIONS;
        for (int n = 0; n < nCount; n++) {
            const SKind& kind = aKinds[static_cast<size_t>(n) % aKinds.size()];
            SPlaced placed;
            placed.pAnimation = CAnimationBase::Create(kind.nId, COLOURS, static_cast<WORD>(n % 16));
            if (placed.pAnimation == nullptr) {
                sWhy = "the factory made no animation for a kind";
                return FALSE;
            }
            const BOOL bCharacter = (kind.nId & 0xF000) == 0x5000;
            placed.pAnimation->EquipWeapon(CString(kind.szWeapon), COLOURS, 0, bCharacter ? SWORD_RECORD : BOW_RECORD);
            if (bCharacter) {
                placed.pAnimation->EquipShield(CString(kind.szShield), COLOURS);
                placed.pAnimation->EquipHelmet(CString(kind.szHelmet), COLOURS);
            }
            placed.pAnimation->SetSequence(static_cast<WORD>(n % 3 == 0 ? 10 : n % 3 == 1 ? 7 : 6));
            placed.pos = nSet == 0 ? CPoint(60 + (n % 10) * 56, 80 + (n / 10) * 64) : CPoint(60 + (n % 10) * 60, 70 + (n / 10) * 52);
            placed.bCyclePerCell = (kind.nId & 0xF000) == 0x1000;
            SHORT nCycle = 0, nFrame = 0;
            placed.pAnimation->GetCurrentSequenceAndFrame(nCycle, nFrame);
            const std::vector<std::string> aNames = CurrentNames(*placed.pAnimation, kind.nId);
            if (!aNames.empty()) {
                for (const std::string& sName : aNames) {
                    placed.aCells.push_back(Cell(CResRef(sName.c_str()), nCycle, nFrame));
                }
            } else {
                // Families that report no names (effects, birds, one-figure humanoids, ambient
                // life, armed figures): their cells are read as they draw them.
                for (const CVidCell* pDrawn : DrawnCells(*placed.pAnimation)) {
                    placed.aCells.push_back(
                        Cell(pDrawn->m_cResCell.GetResRef(), pDrawn->m_nCurrentSequence, pDrawn->m_nCurrentFrame));
                }
            }
            if (placed.aCells.empty()) {
                char szWhy[96];
                snprintf(szWhy, sizeof(szWhy), "animation 0x%04X shows no image", static_cast<unsigned>(kind.nId));
                sWhy = szWhy;
                delete placed.pAnimation;
                // A set is placed whole or not at all.
                for (SPlaced& earlier : aPlaced) {
                    delete earlier.pAnimation;
                }
                aPlaced.clear();
                return FALSE;
            }
            aPlaced.push_back(std::move(placed));
        }
        return TRUE;
    }

    // Every animation of a set stepped and drawn through its family.
    void AnimationsFrame(int nSet)
    {
        CGameArea& area = m_bed.Area();
        CVidMode* pMode = m_bed.Mode();
        for (SPlaced& placed : m_aPlaced[nSet]) {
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

    // The same cells of a set stepped and drawn with one FX cycle each animation, or each part
    // where the family draws its parts apart.
    void CellsFrame(int nSet)
    {
        for (SPlaced& placed : m_aPlaced[nSet]) {
            if (placed.aCells.empty()) {
                continue;
            }
            if (!placed.bCyclePerCell) {
                DrawCells(placed.pos, placed.aCells, 0, placed.aCells.size());
                continue;
            }
            for (size_t n = 0; n < placed.aCells.size(); n++) {
                DrawCells(placed.pos, placed.aCells, n, n + 1);
            }
        }
    }

    // A dragon of its own, for turning.
    BOOL Dragon(std::string& sWhy)
    {
        if (m_pTurning == nullptr) {
            m_pTurning = CAnimationBase::Create(0x1203, COLOURS, 0);
            if (m_pTurning == nullptr) {
                sWhy = "the factory made no dragon";
                return FALSE;
            }
            m_pTurning->SetSequence(7);
            for (auto& pCell : m_aNameCells) {
                pCell = std::make_unique<CVidCell>();
            }
        }
        CString asNames[4];
        m_pTurning->GetCurrentResRefs(asNames[0], asNames[1], asNames[2], asNames[3]);
        if (asNames[0].GetLength() != 8) {
            sWhy = "the dragon shows no part image (its family is not built)";
            return FALSE;
        }
        m_sDragonFirst = static_cast<const char*>(asNames[0]);
        return TRUE;
    }

    void TurnDragon()
    {
        m_nDirection = (m_nDirection + 1) & 15;
        m_pTurning->ChangeDirection(static_cast<SHORT>(m_nDirection));
    }

    // The nine part names of the next direction bound to nine cells, with the cycle the dragon
    // would show.
    void BindDragonNames()
    {
        m_nDirection = (m_nDirection + 1) & 15;
        const int nFolded = m_nDirection <= 8 ? m_nDirection : 16 - m_nDirection;
        std::string sName = m_sDragonFirst;
        sName[7] = static_cast<char>('0' + nFolded);
        for (int p = 0; p < 9; p++) {
            sName[5] = static_cast<char>('1' + p);
            m_aNameCells[p]->SetResRef(CResRef(sName.c_str()), FALSE);
            m_aNameCells[p]->SetSequence(static_cast<WORD>(9 * (sName[6] - '0') + nFolded));
        }
    }

private:
    // One FX cycle (prepare, lock, the cells from first to last, walls, unlock, copy back) at the
    // first cell's centre.
    void DrawCells(const CPoint& pos, std::vector<std::unique_ptr<CVidCell>>& aCells, size_t nFirst, size_t nLast)
    {
        COmnara& view = m_bed.Area().m_cOmnara;
        const DWORD dwFlags = 0x20000 | CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
        CVidCell& body = *aCells[nFirst];
        CSize size;
        CPoint centre;
        body.GetCurrentFrameSize(size, FALSE);
        body.GetCurrentCenterPoint(centre, FALSE);
        RECT rFx = { 0, 0, size.cx, size.cy };
        if (!view.FXPrep(&rFx, dwFlags, CVIDOMN_SURFACE_BACK, &pos, &centre) || !view.FXLock(&rFx, dwFlags)) {
            return;
        }
        for (size_t n = nFirst; n < nLast; n++) {
            aCells[n]->FrameAdvance();
            view.FXRender(aCells[n].get(), centre.x, centre.y, dwFlags, 0);
        }
        const RECT rBounds = { pos.x - centre.x, pos.y - centre.y, pos.x - centre.x + size.cx, pos.y - centre.y + size.cy };
        view.FXRenderClippingPolys(pos.x, pos.y, 0, &centre, &rBounds, 0, dwFlags);
        view.FXUnlock(dwFlags, nullptr, nullptr);
        view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pos.x, pos.y, centre.x, centre.y, dwFlags);
    }

    CreatureTestBed m_bed;
    std::vector<SPlaced> m_aPlaced[2];
    CAnimationBase* m_pTurning = nullptr;
    std::unique_ptr<CVidCell> m_aNameCells[9];
    std::string m_sDragonFirst;
    int m_nDirection = 0;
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
    return g_pBench.get();
}

CAnimationsBench* PlacedBench(benchmark::State& state, EVidFormat eFormat, int nSet)
{
    CAnimationsBench* pBench = Bench(state, eFormat);
    std::string sWhy;
    if (pBench != nullptr && !pBench->Place(nSet, sWhy)) {
        state.SkipWithError(sWhy.c_str());
        return nullptr;
    }
    return pBench;
}

void BM_AnimationsFrame(benchmark::State& state, EVidFormat eFormat, int nSet)
{
    CAnimationsBench* pBench = PlacedBench(state, eFormat, nSet);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        pBench->AnimationsFrame(nSet);
    }
}

void BM_CellsFrame(benchmark::State& state, EVidFormat eFormat, int nSet)
{
    CAnimationsBench* pBench = PlacedBench(state, eFormat, nSet);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        pBench->CellsFrame(nSet);
    }
}

CAnimationsBench* DragonBench(benchmark::State& state)
{
    CAnimationsBench* pBench = Bench(state, EVidFormat::RGB565);
    std::string sWhy;
    if (pBench != nullptr && !pBench->Dragon(sWhy)) {
        state.SkipWithError(sWhy.c_str());
        return nullptr;
    }
    return pBench;
}

void BM_DragonTurning(benchmark::State& state)
{
    CAnimationsBench* pBench = DragonBench(state);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        pBench->TurnDragon();
    }
}

void BM_DragonNames(benchmark::State& state)
{
    CAnimationsBench* pBench = DragonBench(state);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        pBench->BindDragonNames();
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
        benchmark::RegisterBenchmark(sCells.c_str(), BM_CellsFrame, format.eFormat, 0);
        benchmark::RegisterBenchmark(sAnimations.c_str(), BM_AnimationsFrame, format.eFormat, 0);
        ratios.emplace_back(sAnimations, sCells);
    }
    for (const auto& format : aFormats) {
        const std::string sCells = std::string("BM_PartCellsFrame/") + format.szName;
        const std::string sAnimations = std::string("BM_PartsFrame/") + format.szName;
        benchmark::RegisterBenchmark(sCells.c_str(), BM_CellsFrame, format.eFormat, 1);
        benchmark::RegisterBenchmark(sAnimations.c_str(), BM_AnimationsFrame, format.eFormat, 1);
        ratios.emplace_back(sAnimations, sCells);
    }
    benchmark::RegisterBenchmark("BM_DragonNames", BM_DragonNames);
    benchmark::RegisterBenchmark("BM_DragonTurning", BM_DragonTurning);
    ratios.emplace_back("BM_DragonTurning", "BM_DragonNames");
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
