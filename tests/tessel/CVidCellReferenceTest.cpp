// Sprite drawing compared with the naive reference: seeded frames (1-64 pixels, some up to 255,
// RLE with a random RLE index, plain and raw streams), palettes with black and non-black entry 1,
// every render flag and drawing option, at 565, 555, 24 and 32 bits; through the FX form (into the
// locked FX surface, the rest of the surface a canary border), the memory form (into a locked
// rectangle of the back surface, with clip and source offset) and the surface form (clipped,
// mirrored, with wall holes). Each comparison covers the whole surface.
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "CResRef.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "CVidPoly.h"
#include "VidRef.h"
#include <gtest/gtest.h>

namespace {

// Bounds the RLE_INDEXES table in MakeBam, the BAMs served in BeforeStart and the random BAM
// choice in the tests. Raising it without adding table entries leaves the new ones at RLE index 0.
const int NUM_BAMS = 6;

// BeforeStart serves each BAM under this name and the tests build their CResRef from it, so both
// sides must go through this function to meet on the same resource.
std::string BamName(int n)
{
    return "REFCELL" + std::to_string(n);
}

// A raw stream of the pixels: runs of the RLE index split at random (counts of 0 included),
// running across rows.
std::vector<BYTE> RawStream(const std::vector<BYTE>& aPixels, BYTE nRle, std::mt19937& rng)
{
    std::vector<BYTE> aRaw;
    size_t i = 0;
    while (i < aPixels.size()) {
        // A pixel that is not the RLE index is stored as a single byte. The RLE index is followed
        // by a count byte, even for a lone pixel.
        if (aPixels[i] != nRle) {
            aRaw.push_back(aPixels[i++]);
            continue;
        }
        // A run stops at 256 because the count byte holds the length minus one. A run of 300, if
        // not cut short below, becomes (index, 255) and then (index, 43).
        size_t n = 1;
        while (i + n < aPixels.size() && aPixels[i + n] == nRle && n < 256)
            n++;
        // About one time in three only the first 1 to n pixels of the run are taken. The rest is
        // met again by the next pass of the loop as a run of its own, so the stream can hold
        // neighbouring runs of the index that an ordinary encoder would join.
        size_t nTake = (rng() % 3 == 0) ? 1 + rng() % n : n;
        aRaw.push_back(nRle);
        aRaw.push_back(static_cast<BYTE>(nTake - 1));
        // Advances by what was written, not by the run found; using n here would lose the pixels
        // left over from a shortened run.
        i += nTake;
    }
    return aRaw;
}

// Builds BAM n from a generator seeded by n alone, so each test gets the same eight frames. The
// draws are taken in a fixed order: one more or one fewer rng() call changes everything generated
// after it, and with it what each recorded seed draws.
BamBuilder MakeBam(int n)
{
    std::mt19937 rng(1000u + static_cast<uint32_t>(n));
    BamBuilder bam;
    // BAM 4 makes palette entry 1 itself the RLE index, and BAMs 2 and 3 move the index away from
    // 0, so index 0 is then an ordinary stored pixel value.
    static const BYTE RLE_INDEXES[NUM_BAMS] = { 0, 0, 3, 200, 1, 0 };
    const BYTE nRle = RLE_INDEXES[n];
    bam.SetRleIndex(nRle);
    // n % 3 walks through three kinds of entry 1, so each kind occurs in two of the six BAMs. The
    // palette seed differs from BAM to BAM.
    bam.SetPalette(
        BamBuilder::TestPalette(static_cast<BamBuilder::EEntry1>(n % 3), 50u + static_cast<uint32_t>(n)));
    std::vector<WORD> aFrames;
    for (int f = 0; f < 8; f++) {
        BamFrameSpec desc;
        const bool bLarge = rng() % 8 == 0;
        // About one frame in eight is large, 100 to 255 wide and 60 to 255 high; the others are 1
        // to 64 each way. No side exceeds 255, which the FX tests rely on when they place a frame
        // within 256 pixels.
        desc.nWidth = static_cast<WORD>(bLarge ? 100 + rng() % 156 : 1 + rng() % 64);
        desc.nHeight = static_cast<WORD>(bLarge ? 60 + rng() % 196 : 1 + rng() % 64);
        // The centre ranges from 0 to the full width inclusive, so it may lie one column past the
        // last pixel; the same holds for the height.
        desc.nCentreX = static_cast<SHORT>(rng() % (desc.nWidth + 1));
        desc.nCentreY = static_cast<SHORT>(rng() % (desc.nHeight + 1));
        desc.aPixels = BamBuilder::RandomPixels(desc.nWidth, desc.nHeight, nRle, rng());
        // Two cases in five are stored RLE, two plain and one as a raw stream made here. aPixels
        // is filled for all three kinds, so the stream and the pixels describe the same picture.
        switch (rng() % 5) {
        case 0:
        case 1:
            desc.eStore = BamFrameSpec::RLE;
            break;
        case 2:
        case 3:
            desc.eStore = BamFrameSpec::PLAIN;
            break;
        default:
            desc.eStore = BamFrameSpec::RAW;
            desc.aRaw = RawStream(desc.aPixels, nRle, rng);
            break;
        }
        aFrames.push_back(bam.AddFrame(desc));
    }
    // One sequence lists the frames in the order they were added. Apply depends on this: it
    // selects frame nFrame of sequence 0 in the cell and takes Frames()[nFrame] for the reference.
    bam.AddSequence(aFrames);
    return bam;
}

// The drawing options and cell state of one case.
struct Options {
    // The defaults are used as they stand by the limit-transparency test, and the four switches
    // among them match the values TearDown restores.
    BOOL bTranslucentShadows = TRUE;
    BOOL bDisableBrighten = FALSE;
    BOOL bForce50 = FALSE;
    BOOL bFirstFrameOutline = FALSE;
    BYTE bShadowOn = TRUE;
    // Apply writes nContrast to the mode's m_nBrightnessCorrection and nBrightness to its
    // m_nGammaCorrection; RefDisplay hands them on under the names used here.
    BYTE nContrast = 0, nBrightness = 0;
    // When set, Apply replaces the cell's palette with a range palette built from the BAM's
    // entries instead of leaving the resource's own.
    BOOL bRangePalette = FALSE;
    VidRef::ColorRecord colors;
    DWORD nFrameCount = 0;
    INT nPulseOffset = 1;
};

Options RandomOptions(std::mt19937& rng)
{
    // The fields are drawn in a fixed order from the test's generator, which the test then goes on
    // using for flags and positions. Inserting a draw here shifts all of those for every seed.
    Options o;
    o.bTranslucentShadows = rng() % 4 != 0;
    o.bDisableBrighten = rng() % 4 == 0;
    o.bForce50 = rng() % 4 == 0;
    o.bFirstFrameOutline = rng() % 4 == 0;
    o.bShadowOn = static_cast<BYTE>(rng() % 4 != 0);
    // Three cases in four keep both corrections at 0. The rest take 0 to 40 and 0 to 5, so a zero
    // correction can also come out of this branch.
    if (rng() % 4 == 0) {
        o.nContrast = static_cast<BYTE>(rng() % 41);
        o.nBrightness = static_cast<BYTE>(rng() % 6);
    }
    o.bRangePalette = rng() % 5 == 0;
    o.colors.rgbTint = rng() & 0xFFFFFF;
    o.colors.rgbLighten = rng() & 0xFFFFFF;
    // Half the cases add the same 8 to each channel; the others add an independent 0 to 31 per
    // channel, since the mask keeps five bits of each byte.
    o.colors.rgbAdd = rng() % 2 ? 0x080808 : (rng() & 0x1F1F1F);
    // Each of the 21 slots (three kinds of effect over seven ranges) gets an effect one time in
    // six, about three or four per case. Slots passed over keep the record's initial values.
    for (int k = 0; k < 3; k++)
        for (int n = 0; n < 7; n++)
            if (rng() % 6 == 0) {
                o.colors.bHas[k][n] = true;
                o.colors.effect[k][n] = rng() & 0xFFFFFF;
                // Periods run from 0 to 11, so zero is among the values exercised.
                o.colors.period[k][n] = static_cast<uint8_t>(rng() % 12);
            }
    // Seven bits are kept, as many as there are ranges in the loops above.
    o.colors.nLuminous = static_cast<uint8_t>(rng() & 0x7F);
    o.nFrameCount = rng();
    // Setting the lowest bit makes the offset odd and so never zero. Large draws become negative
    // offsets.
    o.nPulseOffset = static_cast<INT>(rng() | 1);
    return o;
}

DWORD RandomFlags(std::mt19937& rng, BOOL bAllowMirror)
{
    DWORD dwFlags = 0;
    // One of six basic modes. Translucency comes from two of them, alone or with a translucent
    // shadow, and no mode pairs CVIDIMG_TRANSLUCENT with CVIDCELL_BRIGHTEST.
    switch (rng() % 6) {
    case 0:
        dwFlags |= CVIDIMG_TRANSLUCENT;
        break;
    case 1:
        dwFlags |= CVIDCELL_TRANSLUCENT_SHADOW;
        break;
    case 2:
        dwFlags |= CVIDCELL_BRIGHTEST;
        break;
    case 3:
        dwFlags |= CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW;
        break;
    case 4:
        dwFlags |= CVIDCELL_TRANSLUCENT_SHADOW | CVIDCELL_BRIGHTEST;
        break;
    default:
        break;
    }
    static const DWORD PALETTE[]
        = { CVIDPALETTE_TINT, CVIDPALETTE_LIGHTING, CVIDPALETTE_LIGHTEN, CVIDPALETTE_GREY, CVIDPALETTE_ADD,
              CVIDPALETTE_SEPIA, CVIDPALETTE_DARK_TRANSPARENT, CVIDPALETTE_KEY_IF_GREEN, CVIDPALETTE_NO_KEY };
    // Half the cases carry no palette flag. In the others each of the nine is set one time in five
    // independently, so several can meet, including ones that compete for the same palette.
    if (rng() % 2 == 0)
        for (DWORD f : PALETTE)
            if (rng() % 5 == 0)
                dwFlags |= f;
    // The FX and memory form tests pass FALSE and so never see a mirror flag. No numbers are drawn
    // in that case, so one generator state leads to different later draws with and without
    // mirroring.
    if (bAllowMirror) {
        if (rng() % 3 == 0)
            dwFlags |= CVIDIMG_MIRROR_X;
        if (rng() % 3 == 0)
            dwFlags |= CVIDIMG_MIRROR_Y;
    }
    return dwFlags;
}

// Half the results come from a list of end points and round levels, the other half from 0 to 256
// inclusive. 256 is one more than a byte can hold, so the level has to travel as an int.
int RandomTransVal(std::mt19937& rng)
{
    static const int VALUES[] = { 0, 7, 64, 128, 200, 248, 255, 256 };
    return rng() % 2 ? VALUES[rng() % 8] : static_cast<int>(rng() % 257);
}

// Holds what one comparison case needs on both sides. A case takes a snapshot of the patterned
// surface, calls Apply to set up the engine and the reference alike, draws with the cell, calls
// Release, lets the reference draw on the snapshot and compares the two.
class CVidCellReferenceTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        // The builders are kept in m_aBams as well as served, because Apply reads the frames, RLE
        // index and palette for the reference from them.
        for (int n = 0; n < NUM_BAMS; n++) {
            m_aBams.push_back(MakeBam(n));
            ServeBam(BamName(n).c_str(), m_aBams.back());
        }
    }

    void TearDown() override
    {
        // These switches are globals, so a value left by the last random case would carry over
        // into whatever test runs next in the process.
        g_bTranslucentShadows = TRUE;
        g_bDisableBrighten = FALSE;
        g_bForce50PercentTransparent = FALSE;
        g_bFirstFrameOutline = FALSE;
        CSpriteFixture::TearDown();
    }

    // The options applied to the engine and the cell; the reference's view of the same cell.
    void Apply(const Options& o, CVidCell& cell, int nBam, int nFrame, VidRef::Cell& ref)
    {
        // Every option is written on every call, defaults included, so nothing set by an earlier
        // case survives into this one.
        g_bTranslucentShadows = o.bTranslucentShadows;
        g_bDisableBrighten = o.bDisableBrighten;
        g_bForce50PercentTransparent = o.bForce50;
        g_bFirstFrameOutline = o.bFirstFrameOutline;
        Mode().m_nBrightnessCorrection = o.nContrast;
        Mode().m_nGammaCorrection = o.nBrightness;
        Tessel().m_nFrameCount = o.nFrameCount;

        // The sequence is chosen before the frame, since the frame number counts within a
        // sequence.
        cell.SetSequence(0);
        cell.SetFrame(static_cast<SHORT>(nFrame));
        cell.m_bShadowOn = o.bShadowOn;
        cell.m_rgbTint = o.colors.rgbTint;
        cell.m_rgbLighten = o.colors.rgbLighten;
        cell.m_rgbAdd = o.colors.rgbAdd;
        // The three tables line up with index k of the colour record: 0 is tint, 1 lighten, 2 add.
        COLORREF** apWords[3] = { cell.m_pRangeTint, cell.m_pRangeLighten, cell.m_pRangeAdd };
        BYTE* apPeriods[3] = { cell.m_nRangeTintPeriod, cell.m_nRangeLightenPeriod, cell.m_nRangeAddPeriod };
        for (int k = 0; k < 3; k++)
            for (int n = 0; n < 7; n++) {
                // The cell gets a pointer into m_aEffects where the record has an effect and null
                // where it has none. These addresses belong to the fixture, so Release has to
                // clear them before the cell is destroyed.
                m_aEffects[k][n] = o.colors.effect[k][n];
                apWords[k][n] = o.colors.bHas[k][n] ? &m_aEffects[k][n] : nullptr;
                apPeriods[k][n] = o.colors.period[k][n];
            }
        cell.m_nLuminousRanges = o.colors.nLuminous;

        const BamBuilder& bam = m_aBams[static_cast<size_t>(nBam)];
        // A copy, so the range branch below can overwrite it without touching the builder's
        // palette.
        std::vector<RGBQUAD> aEntries = bam.GetPalette();
        if (o.bRangePalette) {
            // Entries 4 to 255 come from the BAM; 0 to 3 stay as the CVidPalette constructor left
            // them. The whole table is then read back into aEntries, so the reference sees those
            // four as well instead of the BAM's.
            m_pRange = std::make_unique<CVidPalette>(CVidPalette::TYPE_RANGE);
            for (int i = 4; i < 256; i++)
                m_pRange->m_pPalette[i] = aEntries[static_cast<size_t>(i)];
            cell.SetPalette(*m_pRange);
            aEntries.assign(m_pRange->m_pPalette, m_pRange->m_pPalette + 256);
        }
        // Set after the palette has been chosen, so that SetPalette cannot replace the offset.
        cell.m_cPalette.m_nPulseOffset = o.nPulseOffset;

        // The reference frame is made from the builder, not from anything the engine decoded,
        // which keeps the two results independent.
        ref.frame = VidRef::MakeFrame(bam.Frames()[static_cast<size_t>(nFrame)], bam.GetRleIndex());
        ref.palette.clear();
        for (const RGBQUAD& q : aEntries)
            ref.palette.push_back(VidRef::Entry { q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved });
        ref.ePaletteType = o.bRangePalette ? VidRef::PALETTE_RANGE : VidRef::PALETTE_RESOURCE;
        ref.colors = o.colors;
        // The sum is unsigned and wraps, so a negative offset works as a subtraction: frame count
        // 10 with offset -3 gives phase 7.
        ref.nPhase = o.nFrameCount + static_cast<uint32_t>(o.nPulseOffset);
        ref.bShadowOn = o.bShadowOn != 0;
        ref.nCurrentFrame = nFrame;
    }

    // Effect words back to null before the cell goes (its destructor frees them).
    void Release(CVidCell& cell)
    {
        // The pointers lead into the m_aEffects array, which was never allocated on its own, so
        // the destructor must not find them. All 21 slots are cleared, whichever of them Apply
        // filled.
        for (int n = 0; n < 7; n++) {
            cell.m_pRangeTint[n] = nullptr;
            cell.m_pRangeLighten[n] = nullptr;
            cell.m_pRangeAdd[n] = nullptr;
        }
    }

    // Carries the display format together with the options that affect drawing. The image
    // comparisons need the format alone and use a plain VidRef::Display instead.
    VidRef::Display RefDisplay(const Options& o) const
    {
        VidRef::Display d(Format());
        d.nContrast = o.nContrast;
        d.nBrightness = o.nBrightness;
        d.bTranslucentShadows = o.bTranslucentShadows != 0;
        d.bDisableBrighten = o.bDisableBrighten != 0;
        d.bForce50Percent = o.bForce50 != 0;
        d.bFirstFrameOutline = o.bFirstFrameOutline != 0;
        return d;
    }

    // The whole surface into image, reusing its memory.
    void Read(INT nSurface, VidRef::Image& image)
    {
        // Called after the pattern is laid down and before the engine draws: the reference then
        // draws over this snapshot, so pixels that neither side touches must still hold the
        // pattern.
        image.nWidth = static_cast<int>(SurfaceWidth(nSurface));
        image.nHeight = static_cast<int>(SurfaceHeight(nSurface));
        image.nBpp = BytesPerPixel();
        ReadSurface(nSurface, image.aBytes);
    }

    // The name holds what is needed to find a case again. The seed alone is not enough, because
    // each test mixes the format into its generator's seed.
    std::string CaseName(const char* szForm, int nBam, int nFrame, uint32_t nSeed) const
    {
        return std::string(szForm) + "-" + VidFormatName(Format()) + "-bam" + std::to_string(nBam) + "-frame"
            + std::to_string(nFrame) + "-seed" + std::to_string(nSeed);
    }

    std::vector<BamBuilder> m_aBams;
    // Storage for the effect words the cell points at. Each Apply overwrites it, so only one cell
    // at a time can carry effects.
    COLORREF m_aEffects[3][7] = {};
    // A member, so that the range palette outlives Apply and is still there while the cell draws;
    // the random tests drop it at the end of each case.
    std::unique_ptr<CVidPalette> m_pRange;
};

TEST_F(CVidCellReferenceTest, FxFormEqualsTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        // Counted afresh for each format. After four failing cases the loop gives up on that
        // format, so one broken path does not flood the log.
        int nFailures = 0;
        // Whole-surface images, their memory kept from case to case.
        VidRef::Image expected;
        for (uint32_t nSeed = 0; nSeed < 160 && nFailures < 4; nSeed++) {
            std::mt19937 rng(nSeed * 31u + static_cast<uint32_t>(eFormat));
            const int nBam = static_cast<int>(rng() % NUM_BAMS);
            const int nFrame = static_cast<int>(rng() % 8);
            Options o = RandomOptions(rng);
            DWORD dwFlags = RandomFlags(rng, FALSE);
            if ((dwFlags & CVIDIMG_TRANSLUCENT) && (dwFlags & CVIDCELL_BRIGHTEST))
                dwFlags &= ~static_cast<DWORD>(CVIDCELL_BRIGHTEST);
            // -1 is passed to both sides when the translucent flag is absent. No level is drawn
            // then, so the later positions depend on the flags as well as the seed.
            const int nTransVal = (dwFlags & CVIDIMG_TRANSLUCENT) ? RandomTransVal(rng) : -1;

            // The pattern must be in place before the snapshot, and the snapshot taken before the
            // engine draws; otherwise the reference would start from a different background.
            FillPattern(CVIDOMN_SURFACE_FX, PATTERN_NOISE, nSeed);
            Read(CVIDOMN_SURFACE_FX, expected);
            CVidCell cell(CResRef(BamName(nBam).c_str()), FALSE);
            VidRef::Cell ref;
            Apply(o, cell, nBam, nFrame, ref);
            const VidRef::Frame& f = ref.frame;
            // The lock: a rectangle of the FX surface holding the frame with a margin.
            const LONG nLeft = static_cast<LONG>(rng() % (256 - f.nWidth + 1));
            const LONG nTop = static_cast<LONG>(rng() % (256 - f.nHeight + 1));
            RECT rLock = { nLeft, nTop, nLeft + f.nWidth, nTop + f.nHeight };
            // Up to three extra pixels at the left and top, cut off at the surface edge, make the
            // lock's origin differ from the frame's corner. The right and bottom edges stay flush
            // with the frame.
            rLock.left = std::max<LONG>(0, rLock.left - static_cast<LONG>(rng() % 4));
            rLock.top = std::max<LONG>(0, rLock.top - static_cast<LONG>(rng() % 4));
            // Positions are relative to the lock and name the frame's centre. With nLeft 10, a
            // margin of 2 and a centre of 5, x is 7 from a lock at 8; the reference is given 8 + 7
            // = 15, the same surface column.
            const INT x = static_cast<INT>(nLeft - rLock.left + f.nCentreX);
            const INT y = static_cast<INT>(nTop - rLock.top + f.nCentreY);

            // DirectDraw expects dwSize to be filled in before a lock; clearing the rest removes
            // what the previous case left.
            std::memset(&Mode().m_SurfaceDesc, 0, sizeof(Mode().m_SurfaceDesc));
            Mode().m_SurfaceDesc.dwSize = sizeof(DDSURFACEDESC);
            ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_FX, &Mode().m_SurfaceDesc, &rLock));
            // Records the rectangle just locked, so that the mode's idea of the lock agrees with
            // the pointer and pitch handed to the cell.
            Mode().m_rLock = rLock;
            cell.FXRender(
                Mode().m_SurfaceDesc.lpSurface, Mode().m_SurfaceDesc.lPitch, x, y, dwFlags, nTransVal);
            Mode().UnLockSurface(CVIDOMN_SURFACE_FX, Mode().m_SurfaceDesc.lpSurface);
            // The address is no longer valid once the surface is unlocked, so it is not left in
            // the mode's descriptor.
            Mode().m_SurfaceDesc.lpSurface = NULL;
            Release(cell);

            VidRef::FxRender(expected, static_cast<int>(rLock.left) + x, static_cast<int>(rLock.top) + y, ref,
                RefDisplay(o), dwFlags, nTransVal);
            const std::string sName = CaseName("fx", nBam, nFrame, nSeed);
            const std::string sResult = VidRef::CompareImages(
                expected, Surface(CVIDOMN_SURFACE_FX), VidRef::Display(eFormat), sName.c_str());
            if (!sResult.empty()) {
                // ADD_FAILURE does not end the test, so later seeds still run until the limit. The
                // flags and options are printed because the case name does not hold them.
                ADD_FAILURE() << sResult << "\n  flags 0x" << std::hex << dwFlags << std::dec << " trans "
                              << nTransVal << " frame " << f.nWidth << "x" << f.nHeight
                              << (f.bRle ? " RLE" : " plain") << " rle index " << int(f.nRleIndex)
                              << " shadow " << int(o.bShadowOn) << " tshadows " << o.bTranslucentShadows
                              << " disbright " << o.bDisableBrighten << " force50 " << o.bForce50
                              << " outline " << o.bFirstFrameOutline;
                nFailures++;
            }
            m_pRange.reset();
        }
        Deactivate();
    }
}

TEST_F(CVidCellReferenceTest, MemoryFormEqualsTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const LONG nWidth = SurfaceWidth(CVIDOMN_SURFACE_BACK), nHeight = SurfaceHeight(CVIDOMN_SURFACE_BACK);
        int nFailures = 0;
        // Whole-surface images, their memory kept from case to case.
        VidRef::Image expected;
        for (uint32_t nSeed = 0; nSeed < 60 && nFailures < 4; nSeed++) {
            std::mt19937 rng(nSeed * 131u + static_cast<uint32_t>(eFormat));
            const int nBam = static_cast<int>(rng() % NUM_BAMS);
            const int nFrame = static_cast<int>(rng() % 8);
            Options o = RandomOptions(rng);
            const DWORD dwFlags = RandomFlags(rng, FALSE);

            // Odd seeds start from noise and even seeds from a gradient, so blending meets both
            // abrupt and smooth backgrounds.
            FillPattern(CVIDOMN_SURFACE_BACK, nSeed % 2 ? PATTERN_NOISE : PATTERN_GRADIENT, nSeed);
            Read(CVIDOMN_SURFACE_BACK, expected);
            CVidCell cell(CResRef(BamName(nBam).c_str()), FALSE);
            VidRef::Cell ref;
            Apply(o, cell, nBam, nFrame, ref);
            const VidRef::Frame& f = ref.frame;

            // A locked rectangle of the back surface (touching its border at times), a clip
            // inside it, a position around the clip and a source offset.
            RECT rLock;
            // One time in three the edge sits on the surface border; otherwise left and top fall
            // in the first half. Right and bottom are at least one more, so the lock is never
            // empty.
            rLock.left = static_cast<LONG>(rng() % 3 == 0 ? 0 : rng() % (nWidth / 2));
            rLock.top = static_cast<LONG>(rng() % 3 == 0 ? 0 : rng() % (nHeight / 2));
            rLock.right
                = rng() % 3 == 0 ? nWidth : rLock.left + 1 + static_cast<LONG>(rng() % (nWidth - rLock.left));
            rLock.bottom
                = rng() % 3 == 0 ? nHeight : rLock.top + 1 + static_cast<LONG>(rng() % (nHeight - rLock.top));
            const LONG lw = rLock.right - rLock.left, lh = rLock.bottom - rLock.top;
            RECT rClip;
            // The clip is relative to the lock and stays inside it. Its width or height may come
            // out as 0, so drawing through an empty clip is covered too.
            rClip.left = static_cast<LONG>(rng() % lw);
            rClip.top = static_cast<LONG>(rng() % lh);
            rClip.right = rClip.left + static_cast<LONG>(rng() % (lw - rClip.left + 1));
            rClip.bottom = rClip.top + static_cast<LONG>(rng() % (lh - rClip.top + 1));
            POINT ptSource = { 0, 0 };
            // One case in three skips columns and rows of the frame. The offset may equal the full
            // width or height, which leaves nothing of the frame to draw.
            if (rng() % 3 == 0) {
                ptSource.x = static_cast<LONG>(rng() % (f.nWidth + 1));
                ptSource.y = static_cast<LONG>(rng() % (f.nHeight + 1));
            }
            // The frame's left edge ranges from one frame width before the clip to one frame width
            // past its end, so it can lie inside, straddle an edge or miss the clip. With a clip
            // of 10 to 30 and a width of 8, that edge runs from 2 to 38. The centre is added
            // because the cell is placed by it.
            const INT x = static_cast<INT>(rClip.left) - f.nWidth
                + static_cast<INT>(rng() % (rClip.right - rClip.left + 2 * f.nWidth + 1)) + f.nCentreX;
            const INT y = static_cast<INT>(rClip.top) - f.nHeight
                + static_cast<INT>(rng() % (rClip.bottom - rClip.top + 2 * f.nHeight + 1)) + f.nCentreY;

            std::memset(&Mode().m_SurfaceDesc, 0, sizeof(Mode().m_SurfaceDesc));
            Mode().m_SurfaceDesc.dwSize = sizeof(DDSURFACEDESC);
            ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_BACK, &Mode().m_SurfaceDesc, &rLock));
            Mode().m_rLock = rLock;
            // This form is given its palette by an explicit call with the same flags as the
            // drawing. The surface form test makes no such call.
            cell.RealizePalette(dwFlags);
            cell.Render(Mode().m_SurfaceDesc.lpSurface, Mode().m_SurfaceDesc.lPitch, x, y, &rClip, FALSE,
                dwFlags, &ptSource);
            Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, Mode().m_SurfaceDesc.lpSurface);
            Mode().m_SurfaceDesc.lpSurface = NULL;
            Release(cell);

            // The reference works on the whole surface, so the clip and the position are moved by
            // the lock's origin. A clip starting at 4 in a lock starting at 100 becomes 104.
            const VidRef::Rect rRefClip { static_cast<int32_t>(rLock.left + rClip.left),
                static_cast<int32_t>(rLock.top + rClip.top), static_cast<int32_t>(rLock.left + rClip.right),
                static_cast<int32_t>(rLock.top + rClip.bottom) };
            VidRef::RenderMemory(expected, static_cast<int>(rLock.left) + x, static_cast<int>(rLock.top) + y,
                rRefClip,
                VidRef::Point { static_cast<int32_t>(ptSource.x), static_cast<int32_t>(ptSource.y) }, ref,
                RefDisplay(o), dwFlags);
            const std::string sName = CaseName("memory", nBam, nFrame, nSeed);
            const std::string sResult = VidRef::CompareImages(
                expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), sName.c_str());
            if (!sResult.empty()) {
                ADD_FAILURE() << sResult << "\n  flags 0x" << std::hex << dwFlags << std::dec << " frame "
                              << f.nWidth << "x" << f.nHeight << (f.bRle ? " RLE" : " plain") << " rle index "
                              << int(f.nRleIndex) << " at (" << x << "," << y << ") source (" << ptSource.x
                              << "," << ptSource.y << ") clip (" << rClip.left << "," << rClip.top << ","
                              << rClip.right << "," << rClip.bottom << ") lock (" << rLock.left << ","
                              << rLock.top << ")";
                nFailures++;
            }
            m_pRange.reset();
        }
        Deactivate();
    }
}

TEST_F(CVidCellReferenceTest, SurfaceFormEqualsTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const LONG nWidth = SurfaceWidth(CVIDOMN_SURFACE_BACK), nHeight = SurfaceHeight(CVIDOMN_SURFACE_BACK);
        int nFailures = 0;
        // Whole-surface images, their memory kept from case to case.
        VidRef::Image expected;
        for (uint32_t nSeed = 0; nSeed < 80 && nFailures < 4; nSeed++) {
            std::mt19937 rng(nSeed * 977u + static_cast<uint32_t>(eFormat));
            const int nBam = static_cast<int>(rng() % NUM_BAMS);
            const int nFrame = static_cast<int>(rng() % 8);
            Options o = RandomOptions(rng);
            const DWORD dwFlags = RandomFlags(rng, TRUE);
            const int nTransVal = (dwFlags & CVIDIMG_TRANSLUCENT) ? RandomTransVal(rng) : -1;

            FillPattern(CVIDOMN_SURFACE_BACK, nSeed % 2 ? PATTERN_NOISE : PATTERN_GRADIENT, nSeed);
            Read(CVIDOMN_SURFACE_BACK, expected);
            CVidCell cell(CResRef(BamName(nBam).c_str()), FALSE);
            VidRef::Cell ref;
            Apply(o, cell, nBam, nFrame, ref);
            const VidRef::Frame& f = ref.frame;

            // A clip inside the surface, touching its border at times; the frame around it.
            RECT rClip;
            // Unlike the clip of the memory form, this one is in surface coordinates and is at
            // least one pixel each way.
            rClip.left = static_cast<LONG>(rng() % 3 == 0 ? 0 : rng() % (nWidth / 2));
            rClip.top = static_cast<LONG>(rng() % 3 == 0 ? 0 : rng() % (nHeight / 2));
            rClip.right
                = rng() % 3 == 0 ? nWidth : rClip.left + 1 + static_cast<LONG>(rng() % (nWidth - rClip.left));
            rClip.bottom
                = rng() % 3 == 0 ? nHeight : rClip.top + 1 + static_cast<LONG>(rng() % (nHeight - rClip.top));
            const INT x = static_cast<INT>(rClip.left) - f.nWidth
                + static_cast<INT>(rng() % (rClip.right - rClip.left + 2 * f.nWidth + 1)) + f.nCentreX;
            const INT y = static_cast<INT>(rClip.top) - f.nHeight
                + static_cast<INT>(rng() % (rClip.bottom - rClip.top + 2 * f.nHeight + 1)) + f.nCentreY;
            // At times a wall rectangle over part of the frame.
            std::vector<VidRef::Hole> aHoles;
            // Declared outside the block that fills them, so the vertices and the polygon live
            // until the cell has drawn.
            CVIDPOLY_VERTEX aVertices[4];
            CVidPoly poly;
            const int nLeft = x - f.nCentreX, nTop = y - f.nCentreY;
            // The vertices are stored as WORD, and a negative corner would turn into a large
            // positive one, so frames that start off the surface get no hole.
            if (rng() % 3 == 0 && nLeft >= 0 && nTop >= 0) {
                VidRef::Hole h;
                // The hole begins on a pixel of the frame and may reach a few pixels beyond it, so
                // both partly and fully cut edges occur.
                h.left = nLeft + static_cast<int32_t>(rng() % f.nWidth);
                h.top = nTop + static_cast<int32_t>(rng() % f.nHeight);
                // A rectangle of at least one pixel each way (the reference's holes are rectangles).
                h.right = h.left + 1 + static_cast<int32_t>(rng() % (f.nWidth + 4));
                h.bottom = h.top + 1 + static_cast<int32_t>(rng() % (f.nHeight + 4));
                aHoles.push_back(h);
                // The same rectangle as corner points, in order around it from the top left, so
                // the engine's polygon and the reference's hole describe one area.
                aVertices[0] = { static_cast<WORD>(h.left), static_cast<WORD>(h.top) };
                aVertices[1] = { static_cast<WORD>(h.right), static_cast<WORD>(h.top) };
                aVertices[2] = { static_cast<WORD>(h.right), static_cast<WORD>(h.bottom) };
                aVertices[3] = { static_cast<WORD>(h.left), static_cast<WORD>(h.bottom) };
                poly.SetPoly(aVertices, static_cast<SHORT>(4));
            }

            // Without a hole the engine gets a null polygon and a count of 0. No lock is taken by
            // the test for this form, and x, y and the clip are already surface coordinates.
            cell.Render(CVIDOMN_SURFACE_BACK, x, y, rClip, aHoles.empty() ? nullptr : &poly,
                aHoles.empty() ? 0 : 1, dwFlags, nTransVal);
            Release(cell);

            VidRef::RenderSurface(expected, x, y,
                VidRef::Rect { static_cast<int32_t>(rClip.left), static_cast<int32_t>(rClip.top),
                    static_cast<int32_t>(rClip.right), static_cast<int32_t>(rClip.bottom) },
                aHoles, ref, RefDisplay(o), dwFlags, nTransVal);
            const std::string sName = CaseName("surface", nBam, nFrame, nSeed);
            const std::string sResult = VidRef::CompareImages(
                expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), sName.c_str());
            if (!sResult.empty()) {
                ADD_FAILURE() << sResult << "\n  flags 0x" << std::hex << dwFlags << std::dec << " trans "
                              << nTransVal << " frame " << f.nWidth << "x" << f.nHeight
                              << (f.bRle ? " RLE" : " plain") << " rle index " << int(f.nRleIndex) << " at ("
                              << x << "," << y << ") centre (" << f.nCentreX << "," << f.nCentreY
                              << ") clip (" << rClip.left << "," << rClip.top << "," << rClip.right << ","
                              << rClip.bottom << ") holes " << aHoles.size()
                              << (aHoles.empty() ? std::string()
                                                 : " (" + std::to_string(aHoles[0].left) + ","
                                             + std::to_string(aHoles[0].top) + ","
                                             + std::to_string(aHoles[0].right) + ","
                                             + std::to_string(aHoles[0].bottom) + ")")
                              << " shadow " << int(o.bShadowOn) << " tshadows " << o.bTranslucentShadows
                              << " force50 " << o.bForce50;
                nFailures++;
            }
            m_pRange.reset();
        }
        Deactivate();
    }
}

// The FX protocol (FXPrep with either preparation, FXLock, FXRenderCell, FXUnlock, FXBltToBack,
// mirrored and clipped) and the BK protocol (BKLock, BKRender, BKUnlock); the back surface and
// the FX surface compared whole.
TEST_F(CVidCellReferenceTest, FxAndBkProtocolsEqualTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const LONG nWidth = SurfaceWidth(CVIDOMN_SURFACE_BACK), nHeight = SurfaceHeight(CVIDOMN_SURFACE_BACK);
        int nFailures = 0;
        // Whole-surface images, their memory kept from case to case.
        VidRef::Image back, fx;
        for (uint32_t nSeed = 0; nSeed < 60 && nFailures < 4; nSeed++) {
            std::mt19937 rng(nSeed * 4099u + static_cast<uint32_t>(eFormat));
            const int nBam = static_cast<int>(rng() % NUM_BAMS);
            const int nFrame = static_cast<int>(rng() % 8);
            Options o = RandomOptions(rng);
            DWORD dwFlags = RandomFlags(rng, TRUE);
            if ((dwFlags & CVIDIMG_TRANSLUCENT) && (dwFlags & CVIDCELL_BRIGHTEST))
                dwFlags &= ~static_cast<DWORD>(CVIDCELL_BRIGHTEST);
            const int nTransVal = (dwFlags & CVIDIMG_TRANSLUCENT) ? RandomTransVal(rng) : -1;
            // One case in four takes the BK path and the others the FX path. Both end on the back
            // surface, so they share the placement and the first comparison.
            const BOOL bBk = rng() % 4 == 0;

            CVidCell cell(CResRef(BamName(nBam).c_str()), FALSE);
            VidRef::Cell ref;
            Apply(o, cell, nBam, nFrame, ref);
            const VidRef::Frame& f = ref.frame;
            RECT rClip;
            rClip.left = static_cast<LONG>(rng() % 3 == 0 ? 0 : rng() % (nWidth / 2));
            rClip.top = static_cast<LONG>(rng() % 3 == 0 ? 0 : rng() % (nHeight / 2));
            rClip.right
                = rng() % 3 == 0 ? nWidth : rClip.left + 1 + static_cast<LONG>(rng() % (nWidth - rClip.left));
            rClip.bottom
                = rng() % 3 == 0 ? nHeight : rClip.top + 1 + static_cast<LONG>(rng() % (nHeight - rClip.top));
            const VidRef::Rect rRefClip { static_cast<int32_t>(rClip.left), static_cast<int32_t>(rClip.top),
                static_cast<int32_t>(rClip.right), static_cast<int32_t>(rClip.bottom) };
            const INT x = static_cast<INT>(rClip.left) - f.nWidth
                + static_cast<INT>(rng() % (rClip.right - rClip.left + 2 * f.nWidth + 1)) + f.nCentreX;
            const INT y = static_cast<INT>(rClip.top) - f.nHeight
                + static_cast<INT>(rng() % (rClip.bottom - rClip.top + 2 * f.nHeight + 1)) + f.nCentreY;

            FillPattern(CVIDOMN_SURFACE_BACK, nSeed % 2 ? PATTERN_NOISE : PATTERN_GRADIENT, nSeed);
            Read(CVIDOMN_SURFACE_BACK, back);
            VidRef::Display d = RefDisplay(o);
            std::string sName;
            INT nFx = CVIDOMN_SURFACE_FX;
            if (bBk) {
                // The frame drawn into a locked rectangle of the back surface at (x, y) of it.
                RECT rLock = rClip;
                // The lock is a copy of the clip, so everything inside it may be drawn on and the
                // relative clip below is the full lock starting at (0, 0).
                ASSERT_TRUE(Mode().BKLock(rLock));
                cell.RealizePalette(dwFlags);
                RECT rRelClip = { 0, 0, rLock.right - rLock.left, rLock.bottom - rLock.top };
                // The cell is placed relative to the lock, while the reference below gets the
                // surface position and the unshifted clip.
                Mode().BKRender(&cell, x - rLock.left, y - rLock.top, rRelClip, FALSE, dwFlags);
                Mode().BKUnlock();
                VidRef::RenderMemory(back, x, y, rRefClip, VidRef::Point { 0, 0 }, ref, d, dwFlags);
                sName = CaseName("bk", nBam, nFrame, nSeed);
            } else {
                // Exactly one of the two preparations is added. It goes into dwFlags itself, so
                // each later call, on the engine's side and the reference's, sees the same choice.
                dwFlags |= rng() % 2 ? CVIDCELL_FXPREP_COPYFROMBACK : CVIDCELL_FXPREP_CLEARFILL;
                ASSERT_TRUE(Mode().GetFXSurface(nFx, dwFlags));
                // Seeded differently from the back surface, so leftover FX pixels cannot pass for
                // pixels copied from the back.
                FillPattern(nFx, PATTERN_NOISE, nSeed + 1);
                Read(nFx, fx);
                // The frame plus 0 to 2 spare pixels each way, capped at 256: a width of 255 with
                // 2 to spare would otherwise ask for 257.
                const RECT rFx = { 0, 0, std::min<LONG>(256, f.nWidth + static_cast<LONG>(rng() % 3)),
                    std::min<LONG>(256, f.nHeight + static_cast<LONG>(rng() % 3)) };
                // With the centre as the hot spot, the frame's top left corner lands at (0, 0) of
                // the FX rectangle.
                const POINT ptHot = { f.nCentreX, f.nCentreY };
                const POINT ptDest = { x, y };
                // Preparation comes before the lock, the cell is drawn while it is held, and the
                // blit follows the unlock. The flags are the same throughout.
                Mode().FXPrep(rFx, dwFlags, ptDest, ptHot, rClip);
                ASSERT_TRUE(Mode().FXLock(rFx, dwFlags));
                Mode().FXRenderCell(&cell, ptHot.x, ptHot.y, dwFlags, nTransVal);
                const POINT ptOrigin = { 0, 0 };
                Mode().FXUnlock(dwFlags, NULL, ptOrigin);
                Mode().FXBltToBack(rFx, x, y, ptHot.x, ptHot.y, rClip, dwFlags);
                const VidRef::Rect rRefFx { 0, 0, static_cast<int32_t>(rFx.right),
                    static_cast<int32_t>(rFx.bottom) };
                // The reference repeats the steps in the same order on its two images. The
                // preparation has to come first, since it is given the back image as it was before
                // the blit changes it.
                VidRef::FxPrep(fx, back, rRefFx, dwFlags, VidRef::Point { x, y },
                    VidRef::Point { static_cast<int32_t>(ptHot.x), static_cast<int32_t>(ptHot.y) }, rRefClip,
                    d);
                VidRef::FxRender(fx, ptHot.x, ptHot.y, ref, d, dwFlags, nTransVal);
                VidRef::FxBltToBack(back, fx, rRefFx, x, y, ptHot.x, ptHot.y, rRefClip, dwFlags, d);
                sName = CaseName("fxprotocol", nBam, nFrame, nSeed);
            }
            Release(cell);
            std::string sResult = VidRef::CompareImages(
                back, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), sName.c_str());
            // The FX surface is compared only when the back surface agreed, so one fault is
            // reported once. The BK path skips it, because fx was not read in that case.
            if (sResult.empty() && !bBk)
                sResult = VidRef::CompareImages(
                    fx, Surface(nFx), VidRef::Display(eFormat), (sName + "-fx").c_str());
            if (!sResult.empty()) {
                ADD_FAILURE() << sResult << "\n  flags 0x" << std::hex << dwFlags << std::dec << " trans "
                              << nTransVal << " frame " << f.nWidth << "x" << f.nHeight
                              << (f.bRle ? " RLE" : " plain") << " at (" << x << "," << y << ") centre ("
                              << f.nCentreX << "," << f.nCentreY << ") clip (" << rClip.left << ","
                              << rClip.top << "," << rClip.right << "," << rClip.bottom << ") fx surface "
                              << nFx;
                nFailures++;
            }
            m_pRange.reset();
        }
        Deactivate();
    }
}

} // namespace

// While the application's limit-transparency switch is on, a translucent sprite draws at the half
// level whatever its own level: at level 64 it equals its level-128 drawing in both the surface
// form and the FX form; with the switch off it keeps its level.
TEST_F(CVidCellReferenceTest, LimitTransparencyDrawsTranslucentSpritesAtTheHalfLevel)
{
    const DWORD dwFlags = CVIDIMG_TRANSLUCENT;
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP24, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        VidRef::Image before, expected, other;
        int nTold = 0;
        // 2 stands for any non-zero setting. The second pass, with 0, shows that level 64 is
        // really kept when the switch is off.
        for (const LONG nLimit : { 2L, 0L }) {
            SCOPED_TRACE(nLimit);
            const int nDrawnAt = nLimit != 0 ? 128 : 64;
            for (int nFrame = 0; nFrame < 8; nFrame++) {
                SCOPED_TRACE(nFrame);
                // Default options: no range palette is made and no effect words are set, so the
                // level is what varies between the two passes.
                const Options o;
                // The surface form, the frame placed inside the surface.
                FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, static_cast<uint32_t>(nFrame));
                Read(CVIDOMN_SURFACE_BACK, before);
                CVidCell cell(CResRef(BamName(1).c_str()), FALSE);
                VidRef::Cell ref;
                Apply(o, cell, 1, nFrame, ref);
                const VidRef::Frame& f = ref.frame;
                const RECT rClip
                    = { 0, 0, SurfaceWidth(CVIDOMN_SURFACE_BACK), SurfaceHeight(CVIDOMN_SURFACE_BACK) };
                // Puts the frame's top left corner at (3, 5), clear of the surface border.
                const INT x = 3 + f.nCentreX;
                const INT y = 5 + f.nCentreY;
                // Switched on just for the drawing call and set back to 0 at once, so it does not
                // affect the rest of the case.
                Tessel().m_nLimitTransparency = nLimit;
                cell.Render(CVIDOMN_SURFACE_BACK, x, y, rClip, nullptr, 0, dwFlags, 64);
                Tessel().m_nLimitTransparency = 0;
                const VidRef::Rect rRefClip { 0, 0, static_cast<int32_t>(rClip.right),
                    static_cast<int32_t>(rClip.bottom) };
                expected = before;
                VidRef::RenderSurface(expected, x, y, rRefClip, {}, ref, RefDisplay(o), dwFlags, nDrawnAt);
                EXPECT_EQ(VidRef::CompareImages(
                              expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), "surface"),
                    "");
                // Frames on which the two levels differ tell them apart.
                other = before;
                // 192 minus the expected level gives the other one: 128 becomes 64 and 64 becomes
                // 128. Both images start from the same snapshot, so a difference comes from the
                // level alone.
                VidRef::RenderSurface(other, x, y, rRefClip, {}, ref, RefDisplay(o), dwFlags, 192 - nDrawnAt);
                nTold += other.aBytes != expected.aBytes ? 1 : 0;

                // The FX form into a locked rectangle of the FX surface.
                FillPattern(CVIDOMN_SURFACE_FX, PATTERN_NOISE, 100u + static_cast<uint32_t>(nFrame));
                // The image is reused here for the FX surface; the surface form has already been
                // compared by this point.
                Read(CVIDOMN_SURFACE_FX, expected);
                // The lock fits the frame exactly and starts at the origin, so the centre serves
                // as the position on both sides without any shift.
                RECT rLock = { 0, 0, f.nWidth, f.nHeight };
                std::memset(&Mode().m_SurfaceDesc, 0, sizeof(Mode().m_SurfaceDesc));
                Mode().m_SurfaceDesc.dwSize = sizeof(DDSURFACEDESC);
                ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_FX, &Mode().m_SurfaceDesc, &rLock));
                Mode().m_rLock = rLock;
                Tessel().m_nLimitTransparency = nLimit;
                cell.FXRender(Mode().m_SurfaceDesc.lpSurface, Mode().m_SurfaceDesc.lPitch, f.nCentreX,
                    f.nCentreY, dwFlags, 64);
                Tessel().m_nLimitTransparency = 0;
                Mode().UnLockSurface(CVIDOMN_SURFACE_FX, Mode().m_SurfaceDesc.lpSurface);
                Mode().m_SurfaceDesc.lpSurface = NULL;
                Release(cell);
                VidRef::FxRender(expected, f.nCentreX, f.nCentreY, ref, RefDisplay(o), dwFlags, nDrawnAt);
                EXPECT_EQ(VidRef::CompareImages(
                              expected, Surface(CVIDOMN_SURFACE_FX), VidRef::Display(eFormat), "fx"),
                    "");
            }
        }
        // There are 16 drawings per format, 8 frames with 2 settings. At least 8 must differ
        // between the levels, or the equalities above would hold even if the switch did nothing.
        EXPECT_GE(nTold, 8);
        Deactivate();
    }
}
