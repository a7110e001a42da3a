// The portrait button's picture and the area-map colours and dot: the health tint, the frame of
// the selection (own colour, the screen's selection, the highlight inside it), the stopped-time
// looks of the frame, the grey of the dead, the hidden details of an arena game, the state icons
// in rows from the bottom left, the level-up and dialog icons. Each case is drawn on a sentinel
// screen and compared whole with a reference: the picture laid with the same bitmap and tints,
// then the frame lines and the icon squares set pixel by pixel where the rules put them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/UiControlsFixture.h"
#include "BamBuilder.h"
#include "BmpBuilder.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CRecordingAnimation.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidBitmap.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "UiTestBed.h"

namespace {

// The button: 56 x 64 at (100, 100); the picture area 38 x 60 inside the 3-pixel margin.
constexpr LONG BUTTON_X = 100;
constexpr LONG BUTTON_Y = 100;
constexpr LONG BUTTON_W = 56;
constexpr LONG BUTTON_H = 64;
// x0 = 100 + (56 - 38) / 2 - 3, y0 = 100 (the picture is as high as the button less its margins).
constexpr LONG FRAME_X0 = BUTTON_X + 6;
constexpr LONG FRAME_Y0 = BUTTON_Y;
constexpr LONG FRAME_X1 = FRAME_X0 + 38 + 6; // exclusive
constexpr LONG FRAME_Y1 = FRAME_Y0 + 60 + 6;
constexpr LONG IMAGE_LEFT = FRAME_X0 + 3;
constexpr LONG IMAGE_TOP = FRAME_Y0 + 3;
constexpr LONG IMAGE_RIGHT = IMAGE_LEFT + 38;
constexpr LONG IMAGE_BOTTOM = IMAGE_TOP + 60;

// "STATES": 255 sequences; the icons' frames are solid 13 x 13 squares of one palette index each.
// State icons (sequences 65 on) have their centre at the bottom left, so that the drawing point is
// the square's bottom-left corner; the dialog icons theirs at the top left; the level-up icon's
// lies one pixel right of its top-right corner.
constexpr BYTE INDEX_SEQ0 = 20;
constexpr BYTE INDEX_ICON_FIRST = 21; // sequences 65 .. 68: indexes 21 .. 24
constexpr BYTE INDEX_DIALOG_B = 30; // sequence 153
constexpr BYTE INDEX_DIALOG_A = 31; // sequence 154
constexpr BYTE INDEX_LEVEL_UP = 32; // sequence 254
constexpr WORD STATES_SEQUENCES = 255;

BamFrameSpec Square(BYTE nIndex, SHORT nCentreX, SHORT nCentreY)
{
    BamFrameSpec frame;
    frame.nWidth = 13;
    frame.nHeight = 13;
    frame.nCentreX = nCentreX;
    frame.nCentreY = nCentreY;
    frame.aPixels.assign(13 * 13, nIndex);
    frame.eStore = BamFrameSpec::PLAIN;
    return frame;
}

BamBuilder StatesBam()
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 5));
    const WORD nSeq0 = bam.AddFrame(Square(INDEX_SEQ0, 0, 13));
    std::vector<WORD> aIconFrames;
    for (BYTE n = 0; n < 4; n++) {
        aIconFrames.push_back(bam.AddFrame(Square(static_cast<BYTE>(INDEX_ICON_FIRST + n), 0, 13)));
    }
    const WORD nDialogB = bam.AddFrame(Square(INDEX_DIALOG_B, 0, 0));
    const WORD nDialogA = bam.AddFrame(Square(INDEX_DIALOG_A, 0, 0));
    const WORD nLevelUp = bam.AddFrame(Square(INDEX_LEVEL_UP, 14, 0));
    for (WORD nSeq = 0; nSeq < STATES_SEQUENCES; nSeq++) {
        WORD nFrame = nSeq0;
        if (nSeq >= 65 && nSeq < 69) {
            nFrame = aIconFrames[nSeq - 65];
        } else if (nSeq == 153) {
            nFrame = nDialogB;
        } else if (nSeq == 154) {
            nFrame = nDialogA;
        } else if (nSeq == 254) {
            nFrame = nLevelUp;
        }
        bam.AddSequence({ nFrame });
    }
    return bam;
}

constexpr COLORREF GREEN_SELECTED = RGB(0, 250, 0);
constexpr COLORREF OTHER_SELECTED = RGB(190, 183, 255);
constexpr COLORREF YELLOW = RGB(255, 255, 0);

// A screen pixel (0x00RRGGBB) of a COLORREF.
DWORD Pixel(COLORREF rgb) { return (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb); }

class CGameSpritePortraitTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        Override("PORTA.BMP", BmpSpec::Solid24(38, 60, 100, 200, 60).Bytes());
        Override("NOPORTSM.BMP", BmpSpec::Solid24(38, 60, 230, 230, 0).Bytes());
        Override("STATES.BAM", m_states.Bam());
        StartScreen();
        m_bed.Game().m_nCharacters = 1;
        m_pMember = std::make_unique<CGameSprite>();
        m_pMember->m_cellStates.SetResRef(CResRef(CGameSprite::STATES_RESREF));
        std::memset(m_pMember->m_baseStats.m_portraitSmall, 0, 8);
        std::memcpy(m_pMember->m_baseStats.m_portraitSmall, "PORTA", 5);
        m_pMember->m_baseStats.m_hitPoints = 10;
        m_pMember->GetActiveStats()->m_nMaxHitPoints = 10;
        ASSERT_EQ(m_bed.Game().GetObjectArray().Add(&m_id, m_pMember.get(), INFINITE), CGameObjectArray::SUCCESS);
        m_bed.Game().m_characterPortraits[0] = m_id;
    }
    void TearDown() override
    {
        m_bed.Game().m_nTimeStopGreyTicks = 0;
        m_bed.Game().m_nSepiaTicks = 0;
        m_bed.Game().m_idTimeStopCaster = -1;
        m_bed.Game().m_gameSave.m_bArenaMode = 0;
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        m_bed.Game().m_characterPortraits[0] = -1;
        m_bed.Game().GetObjectArray().Delete(m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        m_pMember.reset();
        UiControlsFixture::TearDown();
    }

    UiPicture DrawPortrait(BOOL bHighlight, BOOL bOwnFrameColor, const RECT& rClip)
    {
        m_bed.Fill(UiTestBed::SENTINEL);
        m_pMember->RenderPortrait(CPoint(BUTTON_X, BUTTON_Y), CSize(BUTTON_W, BUTTON_H), FALSE, bHighlight,
            bOwnFrameColor, CRect(rClip), FALSE);
        return Snapshot();
    }
    // The reference picture: the bitmap tinted whole (the fallback's for a dead member), then,
    // unless bDead, white over its top rows.
    UiPicture ReferencePicture(const char* szPortrait, COLORREF rgbTint, BOOL bDead, LONG nRedRows, const RECT& rClip)
    {
        m_bed.Fill(UiTestBed::SENTINEL);
        CVidBitmap bmp;
        bmp.m_resBitmap.SetResRef(CResRef(szPortrait), TRUE, FALSE);
        CRect rImage(IMAGE_LEFT, IMAGE_TOP, IMAGE_RIGHT, IMAGE_BOTTOM);
        CRect rDraw;
        rDraw.IntersectRect(&rImage, &rClip);
        bmp.SetTintColor(rgbTint);
        bmp.Render(CVIDOMN_SURFACE_BACK, IMAGE_LEFT, IMAGE_TOP, rDraw,
            bDead ? CVIDPALETTE_TINT | CVIDPALETTE_GREY : CVIDPALETTE_TINT, FALSE);
        if (!bDead) {
            CRect rTop(IMAGE_LEFT, IMAGE_TOP, IMAGE_RIGHT, IMAGE_BOTTOM - nRedRows);
            CRect rTopDraw;
            if (rTopDraw.IntersectRect(&rTop, &rClip)) {
                bmp.SetTintColor(RGB(255, 255, 255));
                bmp.Render(CVIDOMN_SURFACE_BACK, IMAGE_LEFT, IMAGE_TOP, rTopDraw, CVIDPALETTE_TINT, FALSE);
            }
        }
        return Snapshot();
    }
    static void Set(UiPicture& p, LONG x, LONG y, DWORD rgb, const RECT& rClip)
    {
        if (x >= rClip.left && x < rClip.right && y >= rClip.top && y < rClip.bottom) {
            p[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] = rgb;
        }
    }
    // A frame's four sides inside the clip; the right and bottom ones only when they lie left of
    // and above the clip's last column and row.
    static void Frame(UiPicture& p, LONG l, LONG t, LONG r, LONG b, COLORREF rgb, const RECT& rClip)
    {
        for (LONG x = l; x <= r; x++) {
            Set(p, x, t, Pixel(rgb), rClip);
            if (b < rClip.bottom - 1) {
                Set(p, x, b, Pixel(rgb), rClip);
            }
        }
        for (LONG y = t; y <= b; y++) {
            Set(p, l, y, Pixel(rgb), rClip);
            if (r < rClip.right - 1) {
                Set(p, r, y, Pixel(rgb), rClip);
            }
        }
    }
    // A 13 x 13 icon square with its top-left at (x, y), cut to the picture area and the clip.
    void Icon(UiPicture& p, LONG x, LONG y, BYTE nIndex, const RECT& rClip)
    {
        const RGBQUAD q = m_states.GetPalette()[nIndex];
        const DWORD rgb = (static_cast<DWORD>(q.rgbRed) << 16) | (static_cast<DWORD>(q.rgbGreen) << 8) | q.rgbBlue;
        RECT rCut { std::max<LONG>(IMAGE_LEFT, rClip.left), std::max<LONG>(IMAGE_TOP, rClip.top),
            std::min<LONG>(IMAGE_RIGHT, rClip.right), std::min<LONG>(IMAGE_BOTTOM, rClip.bottom) };
        for (LONG dy = 0; dy < 13; dy++) {
            for (LONG dx = 0; dx < 13; dx++) {
                Set(p, x + dx, y + dy, rgb, rCut);
            }
        }
    }

    BamBuilder m_states = StatesBam();
    std::unique_ptr<CGameSprite> m_pMember;
    LONG m_id = CGameObjectArray::INVALID_INDEX;
};

} // namespace

// The picture's tint, the frame by its source and the stopped-time looks, in one table.
TEST_F(CGameSpritePortraitTest, TintFrameAndGrey)
{
    struct SCase {
        const char* szWhat;
        SHORT nHitPoints;
        BOOL bOwnFrameColor;
        BOOL bSelected; // m_bSelected (own frame colour)
        BOOL bHighlight;
        LONG nNoControlTicks;
        LONG nGreyTicks; // stopped time, grey
        LONG nSepiaTicks; // stopped time, sepia
        BOOL bCaster; // the member stopped time
        RECT rClip;
        COLORREF rgbTint;
        BOOL bDead;
        LONG nRedRows;
        COLORREF rgbFrame; // 0: none
    };
    const RECT rAll = UI_SCREEN;
    // A clip whose last column and row are the frame's right and bottom sides.
    const RECT rTight { 0, 0, FRAME_X1, FRAME_Y1 };
    // Clips across the picture's rows: through the line between the untinted and the red rows
    // (at IMAGE_TOP + 30 at half health), and within either part alone.
    const RECT rAcross { 0, IMAGE_TOP + 10, 640, IMAGE_TOP + 45 };
    const RECT rRedOnly { 0, IMAGE_TOP + 40, 640, 480 };
    const RECT rWholeOnly { 0, 0, 640, IMAGE_TOP + 20 };
    const SCase aCases[] = {
        { "half, clipped across both parts", 5, TRUE, FALSE, FALSE, 0, 0, 0, FALSE, rAcross, RGB(120, 30, 30), FALSE,
            30, 0 },
        { "half, clipped to the red rows", 5, TRUE, FALSE, FALSE, 0, 0, 0, FALSE, rRedOnly, RGB(120, 30, 30), FALSE,
            30, 0 },
        { "half, clipped to the untinted rows", 5, TRUE, FALSE, FALSE, 0, 0, 0, FALSE, rWholeOnly, RGB(120, 30, 30),
            FALSE, 30, 0 },
        { "whole, own colour, unselected", 10, TRUE, FALSE, FALSE, 0, 0, 0, FALSE, rAll, RGB(120, 30, 30), FALSE, 0, 0 },
        { "one of ten", 1, TRUE, FALSE, FALSE, 0, 0, 0, FALSE, rAll, RGB(120, 30, 30), FALSE, 54, 0 },
        { "half, own colour, selected", 5, TRUE, TRUE, FALSE, 0, 0, 0, FALSE, rAll, RGB(120, 30, 30), FALSE, 30,
            GREEN_SELECTED },
        { "highlight", 10, TRUE, TRUE, TRUE, 0, 0, 0, FALSE, rAll, RGB(120, 30, 30), FALSE, 0, GREEN_SELECTED },
        { "the screen's selection, ours", 10, FALSE, FALSE, FALSE, 0, 0, 0, FALSE, rAll, RGB(120, 30, 30), FALSE, 0,
            GREEN_SELECTED },
        { "the screen's selection, held", 10, FALSE, FALSE, FALSE, 3, 0, 0, FALSE, rAll, RGB(120, 30, 30), FALSE, 0,
            OTHER_SELECTED },
        { "stopped time greys the frame", 10, FALSE, FALSE, FALSE, 0, 5, 0, FALSE, rAll, RGB(120, 30, 30), FALSE, 0,
            RGB(62, 62, 62) },
        { "sepia browns it", 10, FALSE, FALSE, FALSE, 0, 0, 5, FALSE, rAll, RGB(120, 30, 30), FALSE, 0,
            RGB(83, 62, 30) },
        { "the caster keeps its colour", 10, FALSE, FALSE, FALSE, 0, 5, 0, TRUE, rAll, RGB(120, 30, 30), FALSE, 0,
            GREEN_SELECTED },
        { "dead: grey, no red", 0, TRUE, TRUE, FALSE, 0, 0, 0, FALSE, rAll, RGB(180, 180, 180), TRUE, 0,
            GREEN_SELECTED },
        { "below 0: grey", -4, TRUE, FALSE, FALSE, 0, 0, 0, FALSE, rAll, RGB(180, 180, 180), TRUE, 0, 0 },
        { "sides on the clip's edge are left out", 10, TRUE, TRUE, FALSE, 0, 0, 0, FALSE, rTight, RGB(120, 30, 30),
            FALSE, 0, GREEN_SELECTED },
    };
    CScreenWorld world;
    CScreenWorld* pWorld = &world;
    g_pTavrelTessel->m_pEngineWorld = pWorld;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pMember->m_baseStats.m_hitPoints = c.nHitPoints;
        m_pMember->m_bSelected = c.bSelected;
        m_pMember->m_nNoControlTicks = c.nNoControlTicks;
        m_bed.Game().m_nTimeStopGreyTicks = c.nGreyTicks;
        m_bed.Game().m_nSepiaTicks = c.nSepiaTicks;
        m_bed.Game().m_idTimeStopCaster = c.bCaster ? m_id : -1;
        const UiPicture drawn = DrawPortrait(c.bHighlight, c.bOwnFrameColor, c.rClip);
        UiPicture want = ReferencePicture("PORTA", c.rgbTint, c.bDead, c.nRedRows, c.rClip);
        if (c.rgbFrame != 0) {
            Frame(want, FRAME_X0, FRAME_Y0, FRAME_X1 - 1, FRAME_Y1 - 1, c.rgbFrame, c.rClip);
            if (c.bHighlight) {
                Frame(want, FRAME_X0 + 1, FRAME_Y0 + 1, FRAME_X1 - 2, FRAME_Y1 - 2, YELLOW, c.rClip);
            }
        }
        EXPECT_EQ(FirstDifference(drawn, want), "");
    }
    m_bed.Game().m_idTimeStopCaster = -1;
    g_pTavrelTessel->m_pEngineWorld = nullptr;
}

// State icons wrap upward three to a row of the 38-pixel picture (the third cut by one pixel); an
// icon whose sequence lies past the last draws sequence 0; one at or past the sequence count is
// left out; the level-up icon at the top right, the dialog icons at the top left one icon in (the
// second value's over the first's). In an arena game another machine's member shows its picture
// untinted and no state icons, but the dialog icons still.
TEST_F(CGameSpritePortraitTest, IconsAndHiddenDetails)
{
    m_pMember->m_bSelected = FALSE;
    const RECT rAll = UI_SCREEN;
    for (const BOOL bHidden : { FALSE, TRUE }) {
        SCOPED_TRACE(bHidden ? "hidden" : "shown");
        m_pMember->m_lstPortraitIcons = { 0, 1, 2, 3, 200, STATES_SEQUENCES, 600 };
        m_pMember->m_bLevelUpNotice = TRUE;
        m_pMember->SetDialogStateValue(1);
        m_pMember->SetDialogState(2, 0);
        m_bed.Game().m_gameSave.m_bArenaMode = bHidden;
        g_pTessel->cNetwork.m_bSessionOpen = bHidden;
        m_pMember->m_remotePlayerId = static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) + (bHidden ? 1 : 0);

        const UiPicture drawn = DrawPortrait(FALSE, TRUE, rAll);
        UiPicture want = ReferencePicture("PORTA", bHidden ? RGB(255, 255, 255) : RGB(120, 30, 30), FALSE, 0, rAll);
        if (!bHidden) {
            Icon(want, IMAGE_LEFT, IMAGE_BOTTOM - 13, INDEX_ICON_FIRST, rAll);
            Icon(want, IMAGE_LEFT + 13, IMAGE_BOTTOM - 13, INDEX_ICON_FIRST + 1, rAll);
            Icon(want, IMAGE_LEFT + 26, IMAGE_BOTTOM - 13, INDEX_ICON_FIRST + 2, rAll);
            Icon(want, IMAGE_LEFT, IMAGE_BOTTOM - 26, INDEX_ICON_FIRST + 3, rAll);
            Icon(want, IMAGE_LEFT + 13, IMAGE_BOTTOM - 26, INDEX_SEQ0, rAll);
            Icon(want, IMAGE_RIGHT + 1 - 14, IMAGE_TOP, INDEX_LEVEL_UP, rAll);
        }
        Icon(want, IMAGE_LEFT + 13, IMAGE_TOP, INDEX_DIALOG_B, rAll);
        EXPECT_EQ(FirstDifference(drawn, want), "");
    }
    m_pMember->m_lstPortraitIcons.clear();
}

// The map colour by allegiance and control, and the dot's radii by the map's scale.
TEST_F(CGameSpritePortraitTest, MapColourAndDot)
{
    struct SColour {
        const char* szWhat;
        BYTE ea;
        BOOL bPanicking;
        LONG nNoControlTicks;
        COLORREF rgb;
    };
    const SColour aColours[] = {
        { "ours, selected", 2, FALSE, 0, RGB(0, 250, 0) },
        { "ours, panicking", 4, TRUE, 0, RGB(255, 255, 0) },
        { "ours, held", 30, FALSE, 2, RGB(190, 183, 255) },
        { "hostile", 255, FALSE, 0, RGB(255, 0, 32) },
        { "hostile too", 254, FALSE, 0, RGB(255, 0, 32) },
        { "anyone else", 128, FALSE, 0, RGB(64, 255, 255) },
    };
    for (const SColour& c : aColours) {
        SCOPED_TRACE(c.szWhat);
        m_pMember->m_typeAIOriginal.m_ea = c.ea;
        m_pMember->m_bPanicking = c.bPanicking;
        m_pMember->m_nNoControlTicks = c.nNoControlTicks;
        EXPECT_EQ(m_pMember->GetMapColor(), c.rgb);
    }
    m_pMember->m_bPanicking = FALSE;
    m_pMember->m_nNoControlTicks = 0;
    // Not the screen's selected character: a member of a party of two in slot 1.
    m_bed.Game().m_nCharacters = 2;
    m_bed.Game().m_characterPortraits[1] = m_id;
    m_bed.Game().m_characterPortraits[0] = -1;
    m_pMember->m_typeAIOriginal.m_ea = 2;
    EXPECT_EQ(m_pMember->GetMapColor(), RGB(0, 128, 0));
    m_bed.Game().m_characterPortraits[0] = m_id;
    m_bed.Game().m_characterPortraits[1] = -1;
    m_bed.Game().m_nCharacters = 1;

    // A creature of size 3: radii 3 and 2 at scale 1, 3 and 2 at scale 2 as well (size, 3/4 size).
    auto* pAnimation = new CRecordingAnimation();
    pAnimation->m_size = 3;
    m_pMember->SetAnimation(pAnimation);
    m_pMember->m_typeAIOriginal.m_ea = 128;
    const DWORD rgbDot = Pixel(Mode()->ApplyBrightnessContrast(RGB(64, 255, 255)));
    struct SDot {
        LONG nScale;
        BYTE nSize;
        LONG rx;
        LONG ry;
    };
    for (const SDot& d : { SDot { 1, 3, 3, 2 }, SDot { 2, 3, 3, 2 }, SDot { 1, 8, 6, 6 }, SDot { 2, 8, 8, 6 } }) {
        SCOPED_TRACE(std::to_string(d.nScale) + " " + std::to_string(d.nSize));
        pAnimation->m_size = d.nSize;
        const UiPicture drawn = Compose([&](CVidMode* pMode) {
            m_pMember->RenderMapMark(pMode, UI_SCREEN, POINT { 200, 150 }, d.nScale);
        });
        const auto at = [&](LONG x, LONG y) { return drawn[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] & 0xFFFFFF; };
        EXPECT_EQ(at(200 + d.rx, 150), rgbDot);
        EXPECT_EQ(at(200 - d.rx, 150), rgbDot);
        EXPECT_EQ(at(200, 150 + d.ry), rgbDot);
        EXPECT_EQ(at(200, 150 - d.ry), rgbDot);
        EXPECT_NE(at(200 + d.rx + 1, 150), rgbDot);
        EXPECT_NE(at(200, 150 + d.ry + 1), rgbDot);
    }
    // In an arena game another machine's creature gets no dot.
    m_bed.Game().m_gameSave.m_bArenaMode = 1;
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    m_pMember->m_remotePlayerId = static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) + 1;
    const UiPicture none
        = Compose([&](CVidMode* pMode) { m_pMember->RenderMapMark(pMode, UI_SCREEN, POINT { 200, 150 }, 1); });
    EXPECT_EQ(FirstDifference(none, Compose([](CVidMode*) {})), "");
}
