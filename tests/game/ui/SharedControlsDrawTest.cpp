// The shared controls that draw over the plain button: the portraits draw their member's picture
// at their place; an action button whose background the bar does not draw draws its own
// frame with its render pass given back, and the bar's icon over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "CGameObjectArray.h"
#include "CGameSprite.h"

#include "BmpBuilder.h"
#include "COmnGame.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlButtonWorld.h"
#include "UiArt.h"
#include "UiControlsFixture.h"

namespace {

// The portraits' pictures: one colour each (the fallback "noportsm" its own).
constexpr DWORD PORTA_COLOUR = 0x64C83C; // (100, 200, 60)
constexpr DWORD PORTB_COLOUR = 0x3050D0; // (48, 80, 208)
constexpr DWORD FALLBACK_COLOUR = 0xE6E600; // (230, 230, 0)

int Channel(DWORD rgb, int nShift)
{
    return static_cast<int>((rgb >> nShift) & 0xFF);
}

class SharedControlsDrawTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        Override("BTN.BAM", UiArt::Button(40, 50).Bam());
        Override("PORTA.BMP", BmpSpec::Solid24(38, 60, 100, 200, 60).Bytes());
        Override("PORTB.BMP", BmpSpec::Solid24(38, 60, 48, 80, 208).Bytes());
        Override("NOPORTSM.BMP", BmpSpec::Solid24(38, 60, 230, 230, 0).Bytes());
        BmpSpec eight = BmpSpec::Seeded8(38, 60, 7);
        std::fill(eight.aPixels.begin(), eight.aPixels.end(), uint8_t(9));
        eight.aPalette[27] = 100;
        eight.aPalette[28] = 200;
        eight.aPalette[29] = 60;
        Override("PORTBYTE.BMP", eight.Bytes());
        Override("PORTFOUR.BMP", BmpSpec::Seeded4(38, 60, 3).Bytes());
        StartScreen();
        m_bed.Game().m_nCharacters = 4;
    }

    // A party member with its small portrait and hit points.
    static void SetMember(CGameSprite& member, const char* szPortrait, SHORT nHitPoints, SHORT nMax)
    {
        std::memset(member.m_baseStats.m_portraitSmall, 0, sizeof(member.m_baseStats.m_portraitSmall));
        std::memcpy(member.m_baseStats.m_portraitSmall, szPortrait,
            std::min(std::strlen(szPortrait), sizeof(member.m_baseStats.m_portraitSmall)));
        member.m_baseStats.m_hitPoints = nHitPoints;
        member.GetActiveStats()->m_nMaxHitPoints = nMax;
    }

    // "" when every pixel of the box (right and bottom exclusive) meets the test, else the first
    // that does not.
    static std::string Check(
        const UiPicture& picture, LONG x0, LONG y0, LONG x1, LONG y1, const std::function<bool(DWORD)>& test)
    {
        for (LONG y = y0; y < y1; y++) {
            for (LONG x = x0; x < x1; x++) {
                const DWORD rgb = picture[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] & 0xFFFFFF;
                if (!test(rgb)) {
                    char sz[64];
                    std::snprintf(sz, sizeof(sz), "%ld,%ld is %06X", static_cast<long>(x),
                        static_cast<long>(y), static_cast<unsigned>(rgb));
                    return sz;
                }
            }
        }
        return "";
    }
    // The picture's own colour (each channel within 3).
    static std::string Region(const UiPicture& picture, LONG x0, LONG y0, LONG x1, LONG y1, DWORD rgbWant)
    {
        return Check(picture, x0, y0, x1, y1, [rgbWant](DWORD rgb) {
            for (int nShift : { 0, 8, 16 }) {
                if (std::abs(Channel(rgb, nShift) - Channel(rgbWant, nShift)) > 3) {
                    return false;
                }
            }
            return true;
        });
    }
    // Nowhere the colour (some channel more than 3 off).
    static std::string Without(const UiPicture& picture, LONG x0, LONG y0, LONG x1, LONG y1, DWORD rgbNot)
    {
        return Check(picture, x0, y0, x1, y1, [rgbNot](DWORD rgb) {
            for (int nShift : { 0, 8, 16 }) {
                if (std::abs(Channel(rgb, nShift) - Channel(rgbNot, nShift)) > 3) {
                    return true;
                }
            }
            return false;
        });
    }
    // Red-tinted: red the strongest channel, every channel darker than the picture's green.
    static std::string Red(const UiPicture& picture, LONG x0, LONG y0, LONG x1, LONG y1)
    {
        return Check(picture, x0, y0, x1, y1, [](DWORD rgb) {
            const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
            return r > g && r > b && g < 100 && rgb != (UiTestBed::SENTINEL & 0xFFFFFF);
        });
    }
    // Grey: the three channels within 2 of each other and darker than white.
    static std::string Grey(const UiPicture& picture, LONG x0, LONG y0, LONG x1, LONG y1)
    {
        return Check(picture, x0, y0, x1, y1, [](DWORD rgb) {
            const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
            return std::abs(r - g) <= 2 && std::abs(g - b) <= 2 && r < 200 && r > 0;
        });
    }
};

TEST_F(SharedControlsDrawTest, PortraitsDrawTheirMembersPictureInTheirButton)
{
    CUIPanel* pPanel = MakePanel(50, 60);
    CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 40, 50, "BTN");
    auto* pWorld = new CUIControlButtonWorldPortrait(pPanel, &record);
    pPanel->AddControl(pWorld);
    record.nId = 4;
    record.x = 60;
    auto* pSelect = new CUIControlButtonPortraitSelect(pPanel, &record);
    pPanel->AddControl(pSelect);

    // Members at portraits 1 and 4 of a party of five; each draws its own picture.
    m_bed.Game().m_nCharacters = 5;
    CGameSprite aMembers[2];
    SetMember(aMembers[0], "PORTA", 10, 10);
    SetMember(aMembers[1], "PORTB", 10, 10);
    LONG aIds[2] = { CGameObjectArray::INVALID_INDEX, CGameObjectArray::INVALID_INDEX };
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(
            m_bed.Game().GetObjectArray().Add(&aIds[i], &aMembers[i], INFINITE), CGameObjectArray::SUCCESS);
    }
    m_bed.Game().m_characterPortraits[1] = aIds[0];
    m_bed.Game().m_characterPortraits[4] = aIds[1];

    // The buttons at (60, 80) and (110, 80), 40 x 50: the 38 x 60 pictures start 3 pixels in
    // (the margin) and run past the button's foot, cut only by the clip.
    BOOL bDrawn = FALSE;
    UiPicture picture = Draw(pWorld, &bDrawn);
    EXPECT_TRUE(bDrawn);
    EXPECT_EQ(Region(picture, 63, 83, 101, 143, PORTA_COLOUR), "");
    // Not outside it: the button's art above and left of it, nothing below.
    EXPECT_EQ(Without(picture, 60, 80, 101, 83, PORTA_COLOUR), "");
    EXPECT_EQ(Without(picture, 60, 80, 63, 143, PORTA_COLOUR), "");
    EXPECT_EQ(picture[143 * 640 + 70], UiTestBed::SENTINEL);
    // Pressed and dragged: the same picture.
    pWorld->m_bPressed = TRUE;
    pWorld->m_bDragging = TRUE;
    picture = Draw(pWorld, &bDrawn);
    EXPECT_EQ(Region(picture, 63, 83, 101, 143, PORTA_COLOUR), "");
    picture = Draw(pSelect, &bDrawn);
    EXPECT_TRUE(bDrawn);
    EXPECT_EQ(Region(picture, 113, 83, 151, 143, PORTB_COLOUR), "");
    EXPECT_EQ(picture[100 * 640 + 70], UiTestBed::SENTINEL);

    // Nothing owed and no force: no drawing at all.
    m_bed.Fill(UiTestBed::SENTINEL);
    pSelect->m_nRenderCount = 0;
    EXPECT_FALSE(pSelect->Render(FALSE));
    EXPECT_EQ(Snapshot()[100 * 640 + 120], UiTestBed::SENTINEL);
    for (LONG id : aIds) {
        EXPECT_EQ(
            m_bed.Game().GetObjectArray().Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE),
            CGameObjectArray::SUCCESS);
    }
    m_bed.Game().m_characterPortraits[1] = m_bed.Game().m_characterPortraits[4] = -1;
}

// The picture by the member's state: the hit points lost red from the bottom up, a dead member
// grey, the fallback for a portrait that is missing or cannot be drawn, doubled at double size.
TEST_F(SharedControlsDrawTest, APortraitShowsHealthDeathAndTheFallback)
{
    CUIPanel* pPanel = MakePanel(0, 0);
    CHU_CONTROL_BUTTON record = ButtonRecord(0, 100, 100, 56, 64, "BTN");
    auto* pPortrait = new CUIControlButtonPortraitSelect(pPanel, &record);
    pPanel->AddControl(pPortrait);
    m_bed.Game().m_nCharacters = 1;
    struct SCase {
        const char* szWhat;
        const char* szPortrait;
        SHORT nHitPoints;
        SHORT nMax;
        BOOL bDouble;
        LONG nRedRows; // rows at the picture's foot drawn red; -1: the whole picture grey
        DWORD rgbPicture;
    };
    const SCase aCases[] = {
        { "whole", "PORTA", 10, 10, FALSE, 0, PORTA_COLOUR },
        { "half", "PORTA", 5, 10, FALSE, 30, PORTA_COLOUR },
        { "one of ten", "PORTA", 1, 10, FALSE, 54, PORTA_COLOUR },
        { "more than the maximum", "PORTA", 12, 10, FALSE, 0, PORTA_COLOUR },
        { "dead", "PORTA", 0, 10, FALSE, -1, PORTA_COLOUR },
        { "below 0", "PORTA", -3, 10, FALSE, -1, PORTA_COLOUR },
        { "no such portrait", "PORTNONE", 10, 10, FALSE, 0, FALLBACK_COLOUR },
        { "4 bits", "PORTFOUR", 10, 10, FALSE, 0, FALLBACK_COLOUR },
        { "8 bits", "PORTBYTE", 10, 10, FALSE, 0, PORTA_COLOUR },
        { "double, half", "PORTA", 5, 10, TRUE, 60, PORTA_COLOUR },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CGameSprite member;
        SetMember(member, c.szPortrait, c.nHitPoints, c.nMax);
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().GetObjectArray().Add(&id, &member, INFINITE), CGameObjectArray::SUCCESS);
        m_bed.Game().m_characterPortraits[0] = id;
        Manager().m_bDoubleSize = c.bDouble;
        const UiPicture picture = Draw(pPortrait);
        Manager().m_bDoubleSize = FALSE;
        // The picture's area: 38 x 60 (76 x 120) inside the margin, centred in the 56 x 64 button
        // (the rectangle starts at the button's top when the picture is as high or higher).
        const LONG nScale = c.bDouble ? 2 : 1;
        const LONG x0 = 100 + std::max<LONG>(0, (56 - 38 * nScale) / 2 - 3 * nScale) + 3 * nScale;
        const LONG y0 = 100 + 3 * nScale;
        const LONG x1 = x0 + 38 * nScale;
        const LONG y1 = y0 + 60 * nScale;
        if (c.nRedRows < 0) {
            EXPECT_EQ(Grey(picture, x0, y0, x1, y1), "");
        } else {
            EXPECT_EQ(Region(picture, x0, y0, x1, y1 - c.nRedRows, c.rgbPicture), "");
            EXPECT_EQ(Red(picture, x0, y1 - c.nRedRows, x1, y1), "");
        }
        EXPECT_EQ(picture[static_cast<size_t>(y1) * 640 + x0], UiTestBed::SENTINEL);
        EXPECT_EQ(picture[static_cast<size_t>(y0) * 640 + x1], UiTestBed::SENTINEL);
        EXPECT_EQ(
            m_bed.Game().GetObjectArray().Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE),
            CGameObjectArray::SUCCESS);
        m_bed.Game().m_characterPortraits[0] = -1;
    }
}

// A member the game loop holds exclusively is not waited for (the game loop may itself wait for
// the manager's render lock, which the frame holds): its portrait is left out of this frame and
// owed to the next one, which draws it once the member is free.
TEST_F(SharedControlsDrawTest, APortraitOfABusyMemberIsDrawnInALaterFrame)
{
    CUIPanel* pPanel = MakePanel(50, 60);
    CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 40, 50, "BTN");
    auto* pWorld = new CUIControlButtonWorldPortrait(pPanel, &record);
    pPanel->AddControl(pWorld);
    CGameSprite member;
    SetMember(member, "PORTA", 10, 10);
    LONG id = CGameObjectArray::INVALID_INDEX;
    CGameObjectArray& objects = m_bed.Game().GetObjectArray();
    ASSERT_EQ(objects.Add(&id, &member, INFINITE), CGameObjectArray::SUCCESS);
    m_bed.Game().m_characterPortraits[1] = id;

    CGameObject* pHeld = nullptr;
    ASSERT_EQ(
        objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE), CGameObjectArray::SUCCESS);
    m_bed.Fill(UiTestBed::SENTINEL);
    pWorld->m_nRenderCount = 0;
    pWorld->m_rClip = UI_SCREEN;
    EXPECT_TRUE(pWorld->Render(TRUE));
    EXPECT_EQ(Without(Snapshot(), 63, 83, 101, 143, PORTA_COLOUR), "");
    EXPECT_GT(pWorld->m_nRenderCount.load(), 0);
    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);

    EXPECT_TRUE(pWorld->Render(FALSE));
    EXPECT_EQ(Region(Snapshot(), 63, 83, 101, 143, PORTA_COLOUR), "");
    EXPECT_EQ(
        objects.Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE), CGameObjectArray::SUCCESS);
    m_bed.Game().m_characterPortraits[1] = -1;
}

TEST_F(SharedControlsDrawTest, ActionButtonDrawsItsOwnFrameWhenTheBarDrawsNoBackground)
{
    CUIPanel* pPanel = MakePanel(0, 0);
    CHU_CONTROL_BUTTON record = ButtonRecord(2, 100, 200, 40, 50, "BTN");
    auto* pAction = new CUIControlButtonWorldAction(pPanel, &record);
    pPanel->AddControl(pAction);
    // An icon button that is not lit and has no icon: the bar draws neither background nor icon.
    COmnButtonArray& bar = m_bed.Game().m_cButtonArray;
    bar.m_buttons[2].m_bVisible = TRUE;
    bar.m_buttons[2].m_bIconButton = TRUE;
    bar.m_buttons[2].m_bSelected = FALSE;
    pAction->m_rClip = UI_SCREEN;
    pAction->m_nRenderCount = 1;

    static std::vector<std::string> s_aDrawn;
    s_aDrawn.clear();
    COmnButtonArray::s_pfnDrawHook
        = [](const char* szImage, INT, INT, INT, DWORD, INT, BOOL) { s_aDrawn.push_back(szImage); };
    EXPECT_TRUE(pAction->Render(FALSE));
    COmnButtonArray::s_pfnDrawHook = nullptr;
    EXPECT_EQ(pAction->m_nRenderCount, 0);
    EXPECT_TRUE(s_aDrawn.empty());

    // The frame drawn is the plain button's.
    pAction->m_nRenderCount = 1;
    const UiPicture drawn = Draw(pAction);
    CUIControlButton plain(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
    EXPECT_EQ(FirstDifference(drawn, Draw(&plain)), "");
}

} // namespace
