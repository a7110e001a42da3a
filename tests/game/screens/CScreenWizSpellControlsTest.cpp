// The spell slot button drawn on the 32-bit test bed: the frame only for a usable slot, the
// spell's icon centred on it, a cast spell shaded, nothing for an unusable empty slot. A layout of
// our own with one panel, a frame and an icon made of flat test art, and a spell file written by
// the test.
#include "CScreenWizSpellControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CScreenWizSpell.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "UiArt.h"
#include "UiTestBed.h"

namespace {

class CScreenWizSpellControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ChuBuilder chu;
        chu.Panel(0, 0, 0, 640, 480);
        m_bed.Override("SLOTS.CHU", chu.Bytes());
        m_bed.Override("SPELFRAM.BAM", UiArt::Button(40, 40).Bam());
        m_bed.Override("SLOTICOC.BAM", UiArt::Icon().Bam());
        SSplFile spell;
        spell.nName = 300;
        spell.sIcon = "SLOTICON";
        std::vector<BYTE> aBytes;
        std::string sError;
        ASSERT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
        m_bed.Override("SLOTSPL.SPL", aBytes);
        spell.sIcon = "";
        ASSERT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
        m_bed.Override("NOICON.SPL", aBytes);
        m_bed.Start();
        m_bed.Load("SLOTS");
        m_pBook = std::make_unique<CScreenWizSpell>();
        g_pTavrelTessel->m_pEngineWizSpell = m_pBook.get();
        CUIPanel* pPanel = m_bed.Manager().GetPanel(0);
        ASSERT_NE(pPanel, nullptr);
        CHU_CONTROL_BUTTON record {};
        record.nId = 27;
        record.x = 100;
        record.y = 100;
        record.nWidth = 40;
        record.nHeight = 40;
        m_pSlot = new CUIControlButtonWizSpellSlot(pPanel, &record);
        pPanel->AddControl(m_pSlot);
    }
    void TearDown() override { g_pTavrelTessel->m_pEngineWizSpell = NULL; }

    // The slot drawn anew on a surface filled with the sentinel.
    void Draw(BOOL bUsable, const char* szSpell, BOOL bReady)
    {
        m_pSlot->SetSlotEnabled(bUsable);
        m_pSlot->SetSpell(CResRef(szSpell));
        m_pSlot->SetReady(bReady);
        m_bed.Fill(UiTestBed::SENTINEL);
        m_bed.Manager().InvalidateRect(NULL);
        m_bed.Frame();
    }

    // The 16 x 16 pixels inside the icon, which sits centred in the slot (110 .. 130).
    std::vector<DWORD> IconPixels()
    {
        std::vector<DWORD> a;
        for (LONG y = 112; y < 128; y++) {
            for (LONG x = 112; x < 128; x++) {
                a.push_back(m_bed.Pixel(x, y));
            }
        }
        return a;
    }

    UiTestBed m_bed;
    std::unique_ptr<CScreenWizSpell> m_pBook;
    CUIControlButtonWizSpellSlot* m_pSlot = nullptr;
};

TEST_F(CScreenWizSpellControlsTest, FramesIconsAndShadingOfASlot)
{
    // (101, 101): inside the frame's border; (120, 120): the control's centre, under the icon.
    Draw(TRUE, "", TRUE);
    const DWORD nFrameOnly = m_bed.Pixel(120, 120);
    EXPECT_NE(nFrameOnly, UiTestBed::SENTINEL) << "a usable empty slot draws its frame";
    Draw(TRUE, "SLOTSPL", TRUE);
    const std::vector<DWORD> aReady = IconPixels();
    EXPECT_NE(m_bed.Pixel(120, 120), nFrameOnly) << "the icon lies over the frame";
    EXPECT_EQ(m_pSlot->m_cResIcon, CResRef("SLOTICOC"));
    Draw(TRUE, "SLOTSPL", FALSE);
    const std::vector<DWORD> aCast = IconPixels();
    size_t nShaded = 0;
    for (size_t n = 0; n < aReady.size(); n++) {
        nShaded += aReady[n] != aCast[n];
    }
    // The shading blends every other pixel of the icon's 20 x 20 (about half of them).
    EXPECT_GE(nShaded, aReady.size() / 3) << "a cast spell is shaded";
    struct SCase {
        const char* szName;
        BOOL bUsable;
        const char* szSpell;
    } aNothing[] = {
        { "an unusable empty slot", FALSE, "" },
        { "an unusable slot with a spell without an icon", FALSE, "NOICON" },
    };
    for (const SCase& c : aNothing) {
        SCOPED_TRACE(c.szName);
        Draw(c.bUsable, c.szSpell, TRUE);
        EXPECT_TRUE(m_pSlot->m_cResIcon.IsEmpty() || c.szSpell[0] == 0);
        for (const auto& [x, y] : std::vector<std::pair<LONG, LONG>> { { 101, 101 }, { 120, 120 }, { 138, 138 } }) {
            EXPECT_EQ(m_bed.Pixel(x, y), UiTestBed::SENTINEL) << x << "," << y;
        }
    }
}

} // namespace
