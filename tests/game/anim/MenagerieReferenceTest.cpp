// The demo's menagerie end to end: the demo data set built by tkpack's own code from data/demo,
// the game started on it headless (its window in memory, at 16 bits 5-6-5 with "Sprite Mirror"
// off and at 32 bits with it on), the party brought to the pens (DMAR03) through the world map's
// area transition, and each creature there stepped through a table of sequences, facings and
// frame steps. After each step the frame is compared, byte for byte about the creature, with the
// ground alone plus the creature composed by MenagerieRef from the images its family's layout
// names. A second check walks every creature through sequences 1 to 16 and facings 0 to 15 and
// finds no "Could Not Find Resource" line for the names it binds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CDataSetLister.h"
#include "CDemoDirector.h"
#include "CGameOptions.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResBitmap.h"
#include "CResCell.h"
#include "CResHelper.h"
#include "CScreenWorldMap.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "ErrLogCapture.h"
#include "MenagerieRef.h"
#include "PaperDollRef.h"
#include "ShellFixture.h"
#include "TestSourcePaths.h"
#include "VidPixelFormat.h"
#include "VidRef.h"
#include "VideoMemoryCap.h"
#include "afx/CSingleLock.h"
#include "dx/DDraw.h"
#include "dx/DDrawTestHooks.h"

namespace fs = std::filesystem;

namespace {

// The pens' creatures: their names in the area (the actors' names), animation id, wielded
// weapon code.
struct SPen {
    const char* szName;
    uint16_t nId;
    const char* szWeapon;
    const char* szShield = "";
    const char* szHelmet = "";
};
const std::vector<SPen> PENS = {
    { "Cairnstone", 0x0400, "" },
    { "Pen Kite", 0xD000, "" },
    { "Straw Warden", 0x4000, "" },
    { "Old Tamsin", 0xB200, "" },
    { "Mouser", 0xC100, "" },
    { "Clodspire", 0x7300, "" },
    { "Glimmerhorn", 0x7F3B, "" },
    { "Ashpelt", 0x7B01, "" },
    { "Brannock", 0x9000, "" },
    { "Quillwing", 0x8000, "" },
    // Their bows have no arrows in the quiver: loaded, they take their fists (no weapon drawn).
    { "Nettlebrook", 0xA100, "" },
    { "Marrowsong", 0x2000, "" },
};
// The pens of the part-file, one-BAM-per-sequence, hole and older character layouts.
const std::vector<SPen> PENS_TWO = {
    { "Twinebark", 0x1300, "" },
    { "Brackenhelm", 0xE800, "SW" },
    { "Embermaw", 0x1203, "" },
    { "Tuskmarrow", 0x1100, "" },
    { "Burrowcap", 0x3000, "" },
    { "Warden Fellow", 0x5400, "SW", "S1", "H1" },
};
// The 0xE800 creature's set leaves out its optional images (and their "E" images): they are looked
// up silently.
const char* const OPTIONAL_NAMES[] = { "MOR1A2", "MOR1A3", "MOR1A4", "MOR1SP", "MOR1CA", "MOR1SA2", "MOR1SA3",
    "MOR1SA4", "MOR1SSP", "MOR1SCA" };

// One step: the sequence asked for (twice, so that a sequence that starts at a random frame when
// it changes starts at frame 0), the facing set before it, and the frame steps after it.
struct SStep {
    int nSequence;
    int nFacing;
    int nTicks;
};
const SStep STEPS[] = {
    { 7, 0, 0 }, { 7, 2, 1 }, { 6, 4, 2 }, { 4, 6, 0 }, { 8, 8, 1 }, { 11, 10, 0 }, { 12, 12, 2 }, { 13, 14, 1 },
    { 2, 12, 0 }, { 3, 6, 3 }, { 9, 10, 1 }, { 10, 11, 2 }, { 10, 13, 0 }, { 5, 2, 1 }, { 16, 14, 0 }, { 1, 4, 0 },
    { 14, 8, 1 }, { 15, 12, 0 },
};

// A creature the party has just seen: drawn, and not dimmed as one about to be lost from sight.
const SHORT SIGHT_COUNTDOWN = 32;

// The comparison box about a creature's feet: its canvas, clear of the neighbouring pens.
const LONG BOX_LEFT = -72, BOX_RIGHT = 72, BOX_TOP = -112, BOX_BOTTOM = 16;

class MenagerieReferenceTest : public DemoSetSuite<MenagerieReferenceTest> {
protected:
    void TearDown() override { Stop(); }

    // The game on the set in the format with the mirror option; the party brought to the pens.
    void Start(EVidFormat eFormat, bool bSpriteMirror)
    {
        m_eFormat = eFormat;
        m_bSpriteMirror = bSpriteMirror;
        CTestIni& ini = m_run.Prepare(s_pSet->Path()).Ini();
        ini.Set("Program Options", "Double Byte Character Support", 1);
        ini.Set("Program Options", "BitsPerPixel", VidPixelFormat::Of(eFormat).nBits);
        ini.Set("Program Options", "Sprite Mirror", bSpriteMirror ? 1 : 0);
        ini.Set("Program Options", "Logging On", 1);
        PlDDrawSetRgb555(eFormat == EVidFormat::RGB555);
        PlDDrawCapVideoMemory(DrawingVideoMemory(VidPixelFormat::Of(eFormat).BytesPerPixel()));
        m_pApp = m_run.Launch();
        ASSERT_NE(m_pApp, nullptr);
        ASSERT_NE(m_pApp->m_pEngineWorldMap, nullptr);
        DemoGameRun::OffMain([&] {
            m_pApp->m_pEngineWorldMap->EnterArea(CResRef("DMAR03"), CString("Entry1"), 12, FALSE, 0);
        });
        m_pArea = Game().GetVisibleArea();
        ASSERT_NE(m_pArea, nullptr);
        ASSERT_TRUE(m_pArea->m_resRef == CResRef("DMAR03"));
        // A few updates: the creatures come fully into view (their countdown), the party's sight
        // settles.
        for (int n = 0; n < 12; n++) {
            Tick();
        }
    }

    // The area drawn in a window just large enough for the comparison box about a creature's
    // feet: a frame then costs a few tiles instead of the whole screen's.
    void NarrowView()
    {
        DemoGameRun::OffMain([&] {
            m_pArea->m_cOmnara.SetViewPort(CRect(0, 0, -BOX_LEFT + BOX_RIGHT + 16, -BOX_TOP + BOX_BOTTOM + 112));
        });
    }

    void Stop()
    {
        m_run.Stop();
        m_pArea = nullptr;
        m_pApp = nullptr;
    }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }
    CVidMode* Mode() { return m_pApp->GetCurrentVideoMode(); }

    void Tick()
    {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        Game().m_searchLock.Lock();
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        Game().m_worldTime.UpdateTime(FALSE);
        m_pArea->AIUpdate();
        Game().m_searchLock.Unlock();
    }

    CGameSprite* Share(LONG id)
    {
        CGameObject* pObject = nullptr;
        if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return pObject->GetObjectType() == CGameObject::TYPE_SPRITE ? static_cast<CGameSprite*>(pObject) : nullptr;
    }

    // The pens' creature of that name: the pen's name is the area record's name of its creature,
    // which does not replace the creature's scripting name (the record's flags leave it), and
    // which the creature's own name carries.
    CGameSprite* Creature(const char* szName)
    {
        std::vector<LONG> aIds;
        {
            CSingleLock lock(&m_pArea->m_critSectLists, TRUE);
            for (CPtrList* pList : { &m_pArea->m_lVertSort, &m_pArea->m_lVertSortBack, &m_pArea->m_lVertSortTop }) {
                for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                    aIds.push_back(CGameArea::NodeId(pList->GetNext(pos)));
                }
            }
        }
        std::string sSeen;
        for (LONG id : aIds) {
            CGameSprite* p = Share(id);
            if (p != nullptr
                && (p->GetScriptName().CompareNoCase(szName) == 0
                    || std::string(static_cast<const char*>(p->GetName())).find(szName) != std::string::npos)) {
                return p;
            }
            if (p != nullptr) {
                sSeen += std::string(" ") + static_cast<const char*>(p->GetScriptName());
            }
        }
        ADD_FAILURE() << szName << " is not in " << static_cast<const char*>(m_pArea->m_resRef.GetResRefStr())
                      << "; its creatures:" << sSeen;
        return nullptr;
    }

    // The part r of the back surface (r inside the surface).
    VidRef::Image BackSurface(const VidRef::Rect& r)
    {
        const int nBpp = VidPixelFormat::Of(m_eFormat).BytesPerPixel();
        CVidOmn* pMode = static_cast<CVidOmn*>(Mode());
        DDSURFACEDESC desc {};
        desc.dwSize = sizeof(desc);
        if (pMode == nullptr || !pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
            ADD_FAILURE() << "the back surface did not lock";
            return VidRef::Image();
        }
        const int nLeft = std::max(0, r.left), nTop = std::max(0, r.top);
        const int nRight = std::min(static_cast<int>(desc.dwWidth), r.right);
        const int nBottom = std::min(static_cast<int>(desc.dwHeight), r.bottom);
        VidRef::Image image(r.right - r.left, r.bottom - r.top, nBpp);
        const BYTE* pRows = static_cast<const BYTE*>(desc.lpSurface);
        for (int y = nTop; y < nBottom && nLeft < nRight; y++) {
            std::memcpy(image.aBytes.data() + (size_t(y - r.top) * image.nWidth + size_t(nLeft - r.left)) * nBpp,
                pRows + size_t(y) * desc.lPitch + size_t(nLeft) * nBpp, size_t(nRight - nLeft) * nBpp);
        }
        pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        return image;
    }

    // The set's images, read once: every run starts on the same set.
    static std::map<std::string, std::vector<uint8_t>>& ReadCache()
    {
        static std::map<std::string, std::vector<uint8_t>> s_map;
        return s_map;
    }

    // The bytes of a resource of the set, read once and kept in the cache (empty when missing).
    template <typename TRes, WORD nType>
    static const std::vector<uint8_t>& ResourceBytes(const std::string& sName, const char* szExtension)
    {
        auto it = ReadCache().find(sName + szExtension);
        if (it != ReadCache().end()) {
            return it->second;
        }
        static const std::vector<uint8_t> s_none;
        CResHelper<TRes, nType> res { CResRef(sName.c_str()) };
        const BYTE* p = static_cast<const BYTE*>(res.GetData());
        if (p == nullptr) {
            return s_none;
        }
        std::vector<uint8_t>& a = ReadCache()[sName + szExtension];
        a.assign(p, p + res.GetDataSize());
        res.ReleaseData();
        return a;
    }

    static const std::vector<uint8_t>& BamBytes(const std::string& sName)
    {
        return ResourceBytes<CResCell, 1000>(sName, ".BAM");
    }

    static const std::vector<uint8_t>& BitmapBytes(const std::string& sName)
    {
        return ResourceBytes<CResBitmap, CResBitmap::BITMAP_RES_TYPE>(sName, ".BMP");
    }

    // The writer's flags the family draws its body with (the mirror bits aside), from the
    // families' drawing rules: the shadowed families keep their shadow translucent, the others
    // (and every family with "Sprite Mirror", which draws no shadows) clear-fill opaquely.
    uint32_t FamilyFlags(uint16_t nId) const
    {
        const uint32_t SHADOWED = CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
        const uint32_t PLAIN = CVIDCELL_FXPREP_CLEARFILL | CVIDIMG_TRANSPARENT;
        switch (nId & 0xF000) {
        case 0x0000:
            return SHADOWED;
        case 0xD000:
            return PLAIN;
        case 0x4000:
            return SHADOWED;
        case 0x7000:
            return ((nId >> 8) & 0xF) == 0xB ? (m_bSpriteMirror ? PLAIN : SHADOWED) : SHADOWED;
        case 0x1000:
            // The part-file families always keep their shadows; the four-part ones only with
            // extend images ("MTAN" without "Sprite Mirror").
            return ((nId >> 8) & 0xF) >= 2 || (((nId >> 8) & 0xF) == 1 && !m_bSpriteMirror) ? SHADOWED : PLAIN;
        case 0x5000:
        case 0x6000:
            return SHADOWED;
        default:
            return m_bSpriteMirror ? PLAIN : SHADOWED;
        }
    }

    // The reference about the creature: the ground image with the creature composed on it.
    // The image is the part rBox of the screen.
    void ComposeReference(VidRef::Image& image, CGameSprite* p, const MenagerieRef::State& state, int nFrame,
        const VidRef::Rect& rBox, std::string& sError)
    {
        VidRef::Display d(m_eFormat);
        CVidMode* pMode = Mode();
        d.nContrast = pMode->m_nBrightnessCorrection;
        d.nBrightness = pMode->m_nGammaCorrection;
        d.rgbLighting = pMode->GetLightingColor();
        COmnara& view = m_pArea->m_cOmnara;
        PaperDollRef::Gradients gradients;
        if (!PaperDollRef::ReadGradients(BitmapBytes("MPALETTE"), gradients, sError)) {
            sError = "MPALETTE: " + sError;
            return;
        }
        const CPoint ptDraw(p->m_pos.x, p->m_pos.y + m_pArea->GetHeightOffset(p->m_pos, p->m_listType));
        COLORREF rgbTint = m_pArea->GetTintColor(CPoint(p->m_pos.x, ptDraw.y + p->m_posZ), p->m_listType);
        uint32_t dwFlags = 0x20000 | FamilyFlags(state.nId);
        const BOOL bLighting = (view.wAreaFlags & 0x02) != 0 && !((view.wAreaFlags & 0x40) != 0 && (view.nDayNight & 0x02) != 0);
        if (bLighting) {
            dwFlags |= 0x10000;
        }
        if (MenagerieRef::IsUntinted(state.nId)) {
            // The family drops the area's light; the viewport's FX drawing then tints the cells
            // with their own (white) tint, faded.
            dwFlags = (dwFlags & ~uint32_t(0x30000)) | 0x20000;
            rgbTint = 0xFFFFFF;
        }
        if ((dwFlags & 0x10000) == 0) {
            rgbTint = d.ApplyFade(rgbTint);
        }
        MenagerieRef::Creature creature;
        creature.state = state;
        creature.nFrame = nFrame;
        std::memcpy(creature.aColours, p->m_baseStats.m_colors, 7);
        creature.rgbTint = rgbTint;
        creature.ptScreen = VidRef::Point { ptDraw.x - view.nCurrentX + view.rViewPort.left - rBox.left,
            ptDraw.y + p->m_posZ - view.nCurrentY + view.rViewPort.top - rBox.top };
        creature.dwFlags = dwFlags;
        MenagerieRef::Draw(image, d, creature, VidRef::Rect { 0, 0, image.nWidth, image.nHeight }, BamBytes,
            BitmapBytes, gradients, sError);
    }

    // The frame after a step compared with the reference: TRUE when they are equal. With bReport a
    // mismatch is a test failure and the frames are written as BMP files.
    bool CompareStep(CGameSprite* p, const MenagerieRef::State& state, int nFrame, const std::string& sName,
        bool bReport = true)
    {
        CGameArea& area = *m_pArea;
        COmnara& view = area.m_cOmnara;
        // The pens lie beyond the party's sight: the creature is kept seen (its sighting countdown
        // full), or the area would not draw it at all.
        p->m_nCountdown = SIGHT_COUNTDOWN;
        // The view on the creature; its tiles seen by the party leader's sight.
        view.SetViewPosition(p->m_pos.x - view.rViewPort.Width() / 2, p->m_pos.y - view.rViewPort.Height() / 2, TRUE);
        CGameSprite* pLeader = Share(Game().m_characters[0]);
        if (pLeader == nullptr) {
            ADD_FAILURE() << "no party leader";
            return false;
        }
        area.m_visibility.UpdateCharacter(pLeader->m_pos, CPoint(p->m_pos.x - 150, p->m_pos.y), pLeader->m_id,
            pLeader->m_sightTerrainTable, pLeader->m_nVisualRange, TRUE);
        // A first frame demands every image the creature shows. The ground is the frame with the
        // creature out of sight (the area draws only the creatures the party sees).
        area.Render(Mode(), CVIDOMN_SURFACE_BACK);
        p->m_nCountdown = 0;
        area.Render(Mode(), CVIDOMN_SURFACE_BACK);
        p->m_nCountdown = SIGHT_COUNTDOWN;
        const LONG x = p->m_pos.x - view.nCurrentX + view.rViewPort.left;
        const LONG y = p->m_pos.y - view.nCurrentY + view.rViewPort.top;
        const VidRef::Rect rBox { std::max<LONG>(x + BOX_LEFT, view.rViewPort.left), std::max<LONG>(y + BOX_TOP, view.rViewPort.top),
            std::min<LONG>(x + BOX_RIGHT, view.rViewPort.right), std::min<LONG>(y + BOX_BOTTOM, view.rViewPort.bottom) };
        VidRef::Image expected = BackSurface(rBox);
        const VidRef::Image ground = expected;
        area.Render(Mode(), CVIDOMN_SURFACE_BACK);
        const VidRef::Image actual = BackSurface(rBox);
        std::string sError;
        ComposeReference(expected, p, state, nFrame, rBox, sError);
        if (!sError.empty()) {
            ADD_FAILURE() << sName << ": " << sError;
            return false;
        }
        const VidRef::Display d(m_eFormat);
        if (!bReport) {
            return expected.aBytes == actual.aBytes;
        }
        const std::string sFolder = ::testing::TempDir() + "MenagerieReference";
        fs::create_directories(sFolder);
        const std::string sDiff = VidRef::CompareImages(expected, actual, d, sName.c_str(), sFolder.c_str());
        if (!sDiff.empty()) {
            for (const auto& it : { std::make_pair("-ground.bmp", &ground) }) {
                const std::vector<uint8_t> a = VidRef::ToBmp(*it.second, d);
                std::ofstream(sFolder + "/" + sName + it.first, std::ios::binary)
                    .write(reinterpret_cast<const char*>(a.data()), std::streamsize(a.size()));
            }
        }
        EXPECT_TRUE(sDiff.empty()) << sDiff << " (images in " << sFolder << ")";
        return sDiff.empty();
    }

    // Every pen of the list stepped through the steps, each frame compared with the reference.
    template <typename TRun> void CheckPens(const TRun& run, const std::vector<SPen>& aPens)
    {
        const bool bSpriteMirror = run.bSpriteMirror;
        const EVidFormat eFormat = run.eFormat;
        Start(eFormat, bSpriteMirror);
        ASSERT_FALSE(HasFatalFailure());
        NarrowView();
        for (const SPen& pen : aPens) {
            SCOPED_TRACE(pen.szName);
            CGameSprite* p = Creature(pen.szName);
            ASSERT_NE(p, nullptr);
            ASSERT_NE(p->GetAnimation(), nullptr);
            MenagerieRef::State state;
            state.nId = pen.nId;
            state.bSpriteMirror = bSpriteMirror;
            state.sWeapon = pen.szWeapon;
            state.sShield = pen.szShield;
            state.sHelmet = pen.szHelmet;
            state.nConstructionFacing = p->m_nDirection;
            // The pens' layered creature draws its second layer only with blending (or 3D).
            // (the two game options of overlay blending, "Disable Brighten" off, no 3D here).
            const CGameOptions& options = Game().GetOptions();
            state.bSecondLayer
                = options.m_bHighLevelBrighten != 0 && options.m_aAutomatedState[8] != 0 && !g_bDisableBrighten;
            // An effect chose its cycle and start frame at random when it was made: they are found
            // at the first step, and its frame then advances with every tick.
            bool bEffectFound = false;
            int nEffectFrame = 0;
            int nStep = 0;
            for (const SStep& step : STEPS) {
                // Walking draws a bird's group anew at random: the bird is not walked.
                if ((pen.nId & 0xF000) == 0xD000 && step.nSequence == 10) {
                    continue;
                }
                p->SetFacing(static_cast<SHORT>(step.nFacing));
                p->SetSequence(static_cast<SHORT>(step.nSequence));
                // The creature passes a repeated sequence on only for standing ready; asked again
                // of the animation itself, a sequence that starts at a random frame when it changes
                // starts at frame 0. (Not the hole dweller's coming out and going back: asked again
                // they are other rows.)
                const bool bHoleMove = (pen.nId & 0xF000) == 0x3000 && (step.nSequence == 14 || step.nSequence == 15);
                if (!bHoleMove) {
                    p->GetAnimation()->SetSequence(static_cast<WORD>(step.nSequence));
                }
                for (int t = 0; t < step.nTicks; t++) {
                    p->GetAnimation()->IncrementFrame();
                }
                state.nSequence = step.nSequence;
                state.nFacing = p->m_nDirection;
                std::string sPen = pen.szName;
                std::replace(sPen.begin(), sPen.end(), ' ', '_');
                const std::string sName = sPen + "-" + VidFormatName(eFormat) + (bSpriteMirror ? "-m-" : "-e-")
                    + std::to_string(nStep++);
                if ((pen.nId & 0xF000) == 0x0000) {
                    nEffectFrame += step.nTicks;
                    for (int c = 0; c < 4 && !bEffectFound; c++) {
                        state.nEffectCycle = c;
                        for (int f = 0; f < 16 && !bEffectFound; f++) {
                            bEffectFound = CompareStep(p, state, f, sName, false);
                            nEffectFrame = f;
                        }
                    }
                    ASSERT_TRUE(bEffectFound) << sName << ": no cycle and frame of the effect match";
                    CompareStep(p, state, nEffectFrame, sName);
                    continue;
                }
                const int nFrame = MenagerieRef::StartFrame(state) + step.nTicks;
                if ((pen.nId & 0xF000) == 0x5000 && (step.nSequence == 2 || step.nSequence == 3)) {
                    // The older layout casts in one of four rows drawn at random.
                    bool bFound = false;
                    for (int r = step.nSequence == 2 ? 1 : 0; r < 8 && !bFound; r += 2) {
                        state.nCastRow = r;
                        bFound = CompareStep(p, state, nFrame, sName, false);
                    }
                    EXPECT_TRUE(bFound) << sName << ": no casting row matches";
                    continue;
                }
                if ((pen.nId & 0xF000) == 0xA000 && step.nSequence == 13 && *pen.szWeapon == 0) {
                    // Without a shooting weapon the jab takes either of two rows at random.
                    bool bFound = false;
                    for (int r = 0; r < 2 && !bFound; r++) {
                        state.nJabRow = r;
                        bFound = CompareStep(p, state, nFrame, sName, false);
                    }
                    EXPECT_TRUE(bFound) << sName << ": no jab row matches";
                    continue;
                }
                CompareStep(p, state, nFrame, sName);
                // The hole dweller comes out on 14 and goes back on 15.
                if (step.nSequence == 14) {
                    state.bEmerged = true;
                } else if (step.nSequence == 15) {
                    state.bEmerged = false;
                }
                ASSERT_FALSE(HasFatalFailure());
            }
        }
        Stop();
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CGameArea* m_pArea = nullptr;
    EVidFormat m_eFormat = EVidFormat::RGB565;
    bool m_bSpriteMirror = false;
};

} // namespace

namespace {

// Two runs: 565 bits with "Sprite Mirror" off, 32 bits with it on. Every pen steps through every
// row of its family's table in both mirror settings, and both formats are drawn.
struct SRun {
    EVidFormat eFormat;
    bool bSpriteMirror;
};
const SRun RUNS[] = { { EVidFormat::RGB565, false }, { EVidFormat::BPP32, true } };

} // namespace

TEST_F(MenagerieReferenceTest, EveryFamilyIsDrawnTurnedAndAnimatedAsTheReference)
{
    for (const SRun& run : RUNS) {
        SCOPED_TRACE(std::string(VidFormatName(run.eFormat)) + (run.bSpriteMirror ? " mirrored" : " extended"));
        CheckPens(run, PENS);
    }
}

// The pens of the part-file, one-BAM-per-sequence, hole and older character families.
TEST_F(MenagerieReferenceTest, PartFamiliesAreDrawnTurnedAndAnimatedAsTheReference)
{
    for (const SRun& run : RUNS) {
        SCOPED_TRACE(std::string(VidFormatName(run.eFormat)) + (run.bSpriteMirror ? " mirrored" : " extended"));
        CheckPens(run, PENS_TWO);
    }
}

TEST_F(MenagerieReferenceTest, EveryCreatureFindsEveryImageItNames)
{
    for (bool bSpriteMirror : { false, true }) {
        SCOPED_TRACE(bSpriteMirror ? "mirrored" : "extended");
        Start(EVidFormat::BPP32, bSpriteMirror);
        ASSERT_FALSE(HasFatalFailure());
        NarrowView();
        ErrLogCapture log;
        log.Mark();
        std::vector<SPen> aPens = PENS;
        aPens.insert(aPens.end(), PENS_TWO.begin(), PENS_TWO.end());
        for (const SPen& pen : aPens) {
            CGameSprite* p = Creature(pen.szName);
            ASSERT_NE(p, nullptr) << pen.szName;
            // The creature in view and in sight: every frame draws it.
            COmnara& view = m_pArea->m_cOmnara;
            view.SetViewPosition(p->m_pos.x - view.rViewPort.Width() / 2, p->m_pos.y - view.rViewPort.Height() / 2, TRUE);
            p->m_nCountdown = SIGHT_COUNTDOWN;
            for (int nSequence = 1; nSequence <= 16; nSequence++) {
                for (int nFacing = 0; nFacing < 16; nFacing++) {
                    p->SetFacing(static_cast<SHORT>(nFacing));
                    p->SetSequence(static_cast<SHORT>(nSequence));
                    p->GetAnimation()->IncrementFrame();
                    m_pArea->Render(Mode(), CVIDOMN_SURFACE_BACK);
                }
            }
        }
        // Every line of the log but those of the optional names the 0xE800 creature's set leaves out.
        std::string sLog;
        std::istringstream lines(log.NewText());
        for (std::string sLine; std::getline(lines, sLine);) {
            bool bOptional = false;
            for (const char* szName : OPTIONAL_NAMES) {
                bOptional = bOptional || sLine.find(std::string(szName) + ".") != std::string::npos
                    || sLine.find(std::string(szName) + "E.") != std::string::npos;
            }
            if (!bOptional) {
                sLog += sLine + "\n";
            }
        }
        EXPECT_EQ(sLog.find("Could Not Find Resource"), std::string::npos) << sLog;
        Stop();
    }
}

// Every image the families' layouts name for the pens' creatures, through sequences 1 to 16 and
// facings 0 to 15 in both mirror settings, is in the demo set.
TEST_F(MenagerieReferenceTest, EveryImageTheLayoutsNameIsInTheSet)
{
    std::string sListing, sError;
    ASSERT_TRUE(CDataSetLister::List(s_pSet->Path(), sListing, sError)) << sError;
    // The listing's resource names ("NAME.BAM"), each line's first word.
    std::set<std::string> aNames;
    {
        std::istringstream lines(sListing);
        for (std::string sLine; std::getline(lines, sLine);) {
            std::istringstream words(sLine);
            std::string sWord;
            if (words >> sWord) {
                aNames.insert(sWord);
            }
        }
    }
    std::vector<SPen> aPens = PENS;
    aPens.insert(aPens.end(), PENS_TWO.begin(), PENS_TWO.end());
    for (const SPen& pen : aPens) {
        // In and out of the hole; every casting row of the older layout.
        const bool bCastRows = (pen.nId & 0xF000) == 0x5000 || (pen.nId & 0xF000) == 0x6000;
        const int nVariants = bCastRows ? 8 : (pen.nId & 0xF000) == 0x3000 ? 2 : 1;
        for (bool bSpriteMirror : { false, true }) {
            for (int nSequence = 1; nSequence <= 16; nSequence++) {
                for (int nFacing = 0; nFacing < 16; nFacing++) {
                    MenagerieRef::State state;
                    state.nId = pen.nId;
                    state.nSequence = nSequence;
                    state.nFacing = nFacing;
                    state.bSpriteMirror = bSpriteMirror;
                    state.sWeapon = pen.szWeapon;
                    state.sShield = pen.szShield;
                    state.sHelmet = pen.szHelmet;
                    for (bool bLayer : { false, true }) {
                        state.bSecondLayer = bLayer;
                        std::vector<MenagerieRef::Pick> aPicks;
                        for (int nVariant = 0; nVariant < nVariants; nVariant++) {
                            state.bEmerged = (nVariant & 1) != 0;
                            state.nCastRow = nVariant;
                            ASSERT_TRUE(MenagerieRef::Picks(state, aPicks, sError)) << pen.szName << ": " << sError;
                            for (const MenagerieRef::Pick& pick : aPicks) {
                                EXPECT_TRUE(aNames.count(pick.sBam + ".BAM")) << pen.szName << " sequence "
                                    << nSequence << " facing " << nFacing << ": " << pick.sBam;
                                if (!pick.sBitmap.empty()) {
                                    EXPECT_TRUE(aNames.count(pick.sBitmap + ".BMP")) << pen.szName << ": " << pick.sBitmap;
                                }
                            }
                        }
                    }
                }
            }
        }
        std::string sBitmap;
        if (MenagerieRef::PaletteOf(pen.nId, sBitmap) == MenagerieRef::PALETTE_BITMAP) {
            EXPECT_TRUE(aNames.count(sBitmap + ".BMP")) << pen.szName;
        }
    }
}

// The demo director's menagerie round in a "+newgame" game: while the party stands in the pens,
// every 45 ticks each creature there (and no party member) takes the next sequence and turns one
// step clockwise.
TEST_F(MenagerieReferenceTest, TheDirectorStepsThePensEveryFortyFiveTicks)
{
    Start(EVidFormat::RGB565, false);
    ASSERT_FALSE(HasFatalFailure());
    const BOOL bNewGame = g_pTessel->m_bCommandNewGame;
    g_pTessel->m_bCommandNewGame = TRUE;
    COmnGame& game = Game();
    std::vector<CGameSprite*> aPens;
    for (const SPen& pen : PENS) {
        CGameSprite* p = Creature(pen.szName);
        ASSERT_NE(p, nullptr) << pen.szName;
        aPens.push_back(p);
    }
    CGameSprite* pLeader = Share(game.m_characters[0]);
    ASSERT_NE(pLeader, nullptr);
    const SHORT nLeaderSequence = pLeader->m_nSequence;
    const SHORT nLeaderDirection = pLeader->m_nDirection;
    // The first round comes within 45 ticks: every creature turns.
    std::vector<SHORT> aDirections;
    for (CGameSprite* p : aPens) {
        aDirections.push_back(p->m_nDirection);
    }
    const SHORT nBefore = CDemoDirector::GetMenagerieSequence();
    int nTicks = 0;
    while (nTicks < CDemoDirector::MENAGERIE_TICKS && CDemoDirector::GetMenagerieSequence() == nBefore) {
        CDemoDirector::Tick(&game);
        nTicks++;
    }
    const SHORT nSequence = CDemoDirector::GetMenagerieSequence();
    ASSERT_NE(nSequence, nBefore) << "no round in " << CDemoDirector::MENAGERIE_TICKS << " ticks";
    ASSERT_GE(nSequence, 1);
    ASSERT_LE(nSequence, 16);
    for (size_t n = 0; n < aPens.size(); n++) {
        EXPECT_NE(aPens[n]->m_nDirection, aDirections[n]) << PENS[n].szName;
        aDirections[n] = aPens[n]->m_nDirection;
    }
    // The next round comes after exactly 45 more ticks, with the next sequence, one step further
    // (from the facing the sequence rounded to an even direction, but for walking).
    for (int t = 1; t < CDemoDirector::MENAGERIE_TICKS; t++) {
        CDemoDirector::Tick(&game);
    }
    EXPECT_EQ(CDemoDirector::GetMenagerieSequence(), nSequence);
    for (size_t n = 0; n < aPens.size(); n++) {
        EXPECT_EQ(aPens[n]->m_nDirection, aDirections[n]) << PENS[n].szName;
    }
    CDemoDirector::Tick(&game);
    const int nNext = nSequence % 16 + 1;
    EXPECT_EQ(CDemoDirector::GetMenagerieSequence(), nNext);
    for (size_t n = 0; n < aPens.size(); n++) {
        SCOPED_TRACE(PENS[n].szName);
        const SHORT d = aDirections[n];
        const bool bTurned = nNext == 10 ? aPens[n]->m_nDirection == ((d + 1) & 15)
                                         : (aPens[n]->m_nDirection == (((d & ~1) + 1) & 15) || aPens[n]->m_nDirection == ((d + 2) & 15));
        EXPECT_TRUE(bTurned) << d << " -> " << aPens[n]->m_nDirection;
    }
    EXPECT_EQ(pLeader->m_nSequence, nLeaderSequence);
    EXPECT_EQ(pLeader->m_nDirection, nLeaderDirection);
    g_pTessel->m_bCommandNewGame = bNewGame;
    Stop();
}
