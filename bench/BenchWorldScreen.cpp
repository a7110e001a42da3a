// The world screen's action bar and key dispatch, each beside its reference in the same run:
//
//   BM_ActionBarDraw           the bar's twelve buttons drawn by their controls, each a choice
//                              entry with its spell's icon and count over the button's frame (the
//                              bar's spell choice for a caster with twelve spells memorised twice)
//   BM_ActionBarCellsDirect    the same twelve frames and icons with their counts drawn with
//                              CVidCell and CIcon alone
//   BM_ActionBarRefresh        UpdateButtons for a caster's class bar (talk, two quick weapons,
//                              three quick spells, cast, use item, three quick items, special) with
//                              three quick spells and 30 memorised spells
//   BM_ActionBarRecordsDirect  the twelve button records built directly: each quick spell's icon
//                              and its copies counted over the 30 memorised spells, the fixed
//                              buttons' frames
//   BM_KeyDispatch             a frame of 10 keys through the world screen's key handling (the
//                              selection's key trigger for each, the fixed keys, the key map), the
//                              frame's queued triggers given up after it
//   BM_KeyMapScan              the same 10 keys, each looked up by a linear scan of the 387 key-map
//                              entries
//
// On the creature test bed: 32-bit memory surfaces, the caster standing selected in the bed's area,
// its spells held in memory.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchCreatureBed.h"
#include "BenchRatios.h"
#include "CAIGroup.h"
#include "CButtonData.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameSprite.h"
#include "CIcon.h"
#include "CMessageHandler.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CStandInLog.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CUIControlButtonWorld.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"
#include "UIControlInfo.h"

namespace {

const CPoint STAND(200, 200);
const WORD BUTTON = 44;
const int SPELLS = 30;
const int DRAWN_SPELLS = 12;
// Keys bound to nothing of the key map and to no fixed key: each goes through the whole map.
const BYTE FRAME_KEYS[10] = { 'K', 'L', 'N', 'O', 'U', 'V', 'Y', 'Z', 'J', 'H' };

std::string SpellName(int n)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "BWSP%03d", n);
    return sz;
}

using BenchBed::Solid;

// A BAM of one sequence of nFrames solid frames.
std::vector<BYTE> Frames(WORD nSize, int nFrames, BYTE nFirstIndex)
{
    std::vector<BamFrameSpec> aFrames;
    for (int n = 0; n < nFrames; n++) {
        aFrames.push_back(Solid(nSize, nSize, static_cast<BYTE>(nFirstIndex + n % 40)));
    }
    return BenchBed::SolidBam({ aFrames });
}

// An inventory-style icon: a small sequence and the 32 x 32 one.
std::vector<BYTE> Icon(BYTE nIndex) { return BenchBed::SolidBam({ { Solid(8, 8, nIndex) }, { Solid(32, 32, nIndex) } }); }

std::vector<BYTE> Spell(const std::string& sName)
{
    SSplFile spell;
    spell.nName = 1000;
    spell.nSpellType = 1;
    SSplAbility a;
    a.sIcon = sName;
    a.nDword00 = 2u << 16;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    CSplWriter::Build(spell, bytes, sError);
    return bytes;
}

POINT ButtonAt(int n) { return POINT { static_cast<LONG>(70 + 42 * n), 400 }; }

class CWorldScreenBench {
public:
    CWorldScreenBench()
    {
        for (int n = 0; n < SPELLS; n++) {
            m_bed.Set().Record(SpellName(n), "SPL", Spell(SpellName(n)));
            m_bed.Set().Record(SpellName(n), "BAM", Icon(static_cast<BYTE>(10 + n)));
        }
        m_bed.Set().Record("GUIBTACT", "BAM", Frames(BUTTON, 72, 5));
        m_bed.Set().Record("GUIWDBUT", "BAM", Frames(BUTTON, 48, 7));
        m_bed.Set().Record("BWBUTTON", "BAM", Frames(BUTTON, 4, 9));
        m_bed.Set().Record("HIGHLGHT", "BAM", Frames(32, 1, 11));
        for (const char* szStone : { "STONITEM", "STONWEAP", "STONSPEL", "FIST" }) {
            m_bed.Set().Record(szStone, "BAM", Icon(3));
        }
        m_bed.Set().Record("NUMBER", "BAM", BamBuilder::Number().Bam());
        m_pCaster = BenchBed::StartBed(m_bed, 0x5100, STAND);
        // The calls of later services are not recorded: the game's runs do not keep them either.
        CStandInLog::Enable(FALSE);
        if (m_pCaster != nullptr) {
            m_pCaster->m_typeAI.m_class = 1;
            m_pCaster->m_typeAIPersistent.m_class = 1;
            m_pCaster->Select();
        }
    }

    ~CWorldScreenBench() { BenchBed::StopBed(m_bed); }

    // The display, the bar's controls and the world screen, on first use; FALSE when any could
    // not be made.
    BOOL Display()
    {
        if (m_bReady) {
            return TRUE;
        }
        if (m_pCaster == nullptr || !m_bed.StartDisplay(EVidFormat::BPP32)) {
            return FALSE;
        }
        m_bed.World().SelectWorldScreen();
        CScreenWorld& world = World();
        CUIPanel* pPanel = world.m_cUIManager.GetPanel(COmnButtonArray::PANEL_ACTION_BAR);
        if (pPanel == nullptr) {
            return FALSE;
        }
        for (int n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
            const POINT pt = ButtonAt(n);
            CHU_CONTROL_BUTTON record {};
            record.nId = static_cast<DWORD>(n);
            record.x = static_cast<WORD>(pt.x - pPanel->m_ptOrigin.x);
            record.y = static_cast<WORD>(pt.y - pPanel->m_ptOrigin.y);
            record.nWidth = BUTTON;
            record.nHeight = BUTTON;
            record.refBam = CResRef("BWBUTTON");
            auto* pButton = new CUIControlButtonWorldAction(pPanel, &record);
            pButton->m_rClip = RECT { 0, 0, 640, 480 };
            pPanel->AddControl(pButton);
            m_aButtons.push_back(pButton);
        }
        pPanel->SetActive(TRUE);
        pPanel->SetControlsActive(TRUE);
        m_bReady = TRUE;
        return TRUE;
    }

    CScreenWorld& World() { return m_bed.World().Session().World(); }
    COmnGame& Game() { return m_bed.Game(); }
    CGameSprite& Caster() { return *m_pCaster; }
    std::vector<CUIControlButtonWorldAction*>& Buttons() { return m_aButtons; }

    // Every spell held demanded, as the game's resource cache keeps the spells of a party in play:
    // the bar's reads of them then measure the bar, not the loose files of the bench's data set.
    void HoldSpells()
    {
        if (!m_aHeld.empty()) {
            return;
        }
        for (int n = 0; n < SPELLS; n++) {
            m_aHeld.push_back(std::make_unique<CSpell>(CResRef(SpellName(n).c_str())));
            m_aHeld.back()->Demand();
        }
    }

    // The caster's memorised mage spells of level 1: nNames names, each nCopies times.
    void Memorise(int nNames, int nCopies)
    {
        CPtrList& list = m_pCaster->m_memorizedSpellsMage[0];
        while (!list.IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(list.RemoveHead());
        }
        for (int n = 0; n < nNames; n++) {
            for (int c = 0; c < nCopies; c++) {
                auto* pSpell = new CCreatureFileMemorizedSpell();
                pSpell->m_spellId = CResRef(SpellName(n).c_str());
                pSpell->m_flags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
                list.AddTail(pSpell);
            }
        }
    }

private:
    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    BOOL m_bReady = FALSE;
    std::vector<CUIControlButtonWorldAction*> m_aButtons;
    std::vector<std::unique_ptr<CSpell>> m_aHeld;
};

std::unique_ptr<CWorldScreenBench> g_pBench;

// The fixture with its display, and the entry's set-up done (pfnSetUp, when given); NULL after
// skipping the entry (szSetUpFailure when the set-up answers FALSE).
CWorldScreenBench* Bench(benchmark::State& state, BOOL (*pfnSetUp)(CWorldScreenBench&) = nullptr,
    const char* szSetUpFailure = nullptr)
{
    CWorldScreenBench* pBench
        = BenchBed::Fixture(g_pBench, state, "the world screen's display could not be set up");
    if (pBench != nullptr && pfnSetUp != nullptr && !pfnSetUp(*pBench)) {
        state.SkipWithError(szSetUpFailure);
        return nullptr;
    }
    return pBench;
}

// ---- drawing ----

// The bar in its spell choice over twelve spells memorised twice: twelve entries with icons and
// counts. FALSE when the bar did not come out so.
BOOL SetUpChoice(CWorldScreenBench& bench)
{
    bench.HoldSpells();
    bench.Memorise(DRAWN_SPELLS, 2);
    COmnButtonArray& bar = bench.Game().m_cButtonArray;
    bar.SetState(1, FALSE);
    bar.SetState(COmnButtonArray::STATE_SPELL_CHOICE, FALSE);
    bar.UpdateButtons();
    for (int n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
        const CActionButton& button = bar.m_buttons[n];
        if (!button.m_bVisible || !button.m_bIconButton || button.m_icon.IsEmpty() || button.m_nCount != 2) {
            return FALSE;
        }
    }
    return TRUE;
}

const char* const NO_CHOICE = "the bar did not show twelve spells with their counts";

void BM_ActionBarDraw(benchmark::State& state)
{
    CWorldScreenBench* pBench = Bench(state, SetUpChoice, NO_CHOICE);
    if (pBench == nullptr) {
        return;
    }
    for (CUIControlButtonWorldAction* pButton : pBench->Buttons()) {
        if (!pButton->Render(TRUE)) {
            state.SkipWithError("a bar button did not draw");
            return;
        }
    }
    for (auto _ : state) {
        for (CUIControlButtonWorldAction* pButton : pBench->Buttons()) {
            pButton->Render(TRUE);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COmnButtonArray::BUTTON_COUNT);
}

void BM_ActionBarCellsDirect(benchmark::State& state)
{
    CWorldScreenBench* pBench = Bench(state, SetUpChoice, NO_CHOICE);
    if (pBench == nullptr) {
        return;
    }
    CVidCell frames;
    frames.SetResRef(CResRef("BWBUTTON"), FALSE);
    std::vector<CResRef> aIcons;
    for (int n = 0; n < DRAWN_SPELLS; n++) {
        aIcons.emplace_back(SpellName(n).c_str());
    }
    const RECT rClip = { 0, 0, 640, 480 };
    for (auto _ : state) {
        for (int n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
            const POINT pt = ButtonAt(n);
            const RECT rButton = { pt.x, pt.y, pt.x + BUTTON, pt.y + BUTTON };
            frames.SetSequence(0);
            frames.SetFrame(0);
            frames.Render(CVIDOMN_SURFACE_BACK, pt.x, pt.y, rButton, nullptr, 0, 0, -1);
            CIcon::RenderIcon(CPoint(pt.x + 5, pt.y + 5), CSize(CIcon::ICON_SIZE, CIcon::ICON_SIZE), CRect(rClip),
                aIcons[static_cast<size_t>(n)], FALSE, 0, 2, FALSE, 0, FALSE);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COmnButtonArray::BUTTON_COUNT);
}

// ---- refresh ----

// The caster's class bar with three quick spells over 30 memorised spells (ten names, three copies
// each). FALSE when the bar did not come out so.
BOOL SetUpClassBar(CWorldScreenBench& bench)
{
    bench.HoldSpells();
    bench.Memorise(SPELLS / 3, 3);
    CGameSprite& caster = bench.Caster();
    for (int k = 0; k < 3; k++) {
        CButtonData record;
        record.m_icon = CResRef(SpellName(k).c_str());
        record.m_abilityId.m_spellResRef = CResRef(SpellName(k).c_str());
        record.m_count = 3;
        caster.m_quickSpells[k] = record;
    }
    COmnButtonArray& bar = bench.Game().m_cButtonArray;
    bar.SetState(1, FALSE);
    bar.UpdateButtons();
    for (int k = 0; k < 3; k++) {
        const INT n = bar.FindButton(COmnButtonArray::TYPE_QUICK_SPELL + k);
        if (n == 255 || bar.m_buttons[n].m_icon != CResRef(SpellName(k).c_str())) {
            return FALSE;
        }
    }
    return TRUE;
}

const char* const NO_CLASS_BAR = "the class bar did not show the three quick spells";

void BM_ActionBarRefresh(benchmark::State& state)
{
    CWorldScreenBench* pBench = Bench(state, SetUpClassBar, NO_CLASS_BAR);
    if (pBench == nullptr) {
        return;
    }
    COmnButtonArray& bar = pBench->Game().m_cButtonArray;
    for (auto _ : state) {
        bar.UpdateButtons();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COmnButtonArray::BUTTON_COUNT);
}

// One button as the reference builds it.
struct SDirectButton {
    CResRef icon;
    INT nCount = 0;
    INT nFrame = -1;
    BOOL bVisible = FALSE;
};

void BM_ActionBarRecordsDirect(benchmark::State& state)
{
    CWorldScreenBench* pBench = Bench(state, SetUpClassBar, NO_CLASS_BAR);
    if (pBench == nullptr) {
        return;
    }
    CGameSprite& caster = pBench->Caster();
    INT aTypes[COmnButtonArray::BUTTON_COUNT];
    COmnButtonArray::GetLayout(1, aTypes);
    SDirectButton aButtons[COmnButtonArray::BUTTON_COUNT];
    for (auto _ : state) {
        for (int n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
            SDirectButton& b = aButtons[n];
            const INT nType = aTypes[n];
            b.bVisible = TRUE;
            b.nCount = 0;
            if (nType >= COmnButtonArray::TYPE_QUICK_SPELL && nType < COmnButtonArray::TYPE_QUICK_SPELL + 3) {
                const CButtonData& record = caster.m_quickSpells[nType - COmnButtonArray::TYPE_QUICK_SPELL];
                b.icon = record.m_icon;
                // The copies of the spell among the memorised ones.
                CPtrList& list = caster.m_memorizedSpellsMage[0];
                for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
                    const auto* pSpell = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
                    b.nCount += pSpell->m_spellId == record.m_abilityId.m_spellResRef ? 1 : 0;
                }
            } else if (nType >= COmnButtonArray::TYPE_QUICK_ITEM && nType < COmnButtonArray::TYPE_QUICK_SPELL) {
                b.icon = CResRef("STONITEM");
            } else if (nType >= COmnButtonArray::TYPE_QUICK_WEAPON && nType < COmnButtonArray::TYPE_QUICK_WEAPON + 4) {
                b.icon = CResRef("STONWEAP");
            } else {
                b.icon = CResRef();
                b.nFrame = nType;
            }
        }
        benchmark::DoNotOptimize(aButtons);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * COmnButtonArray::BUTTON_COUNT);
}

// ---- keys ----

void BM_KeyDispatch(benchmark::State& state)
{
    CWorldScreenBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CScreenWorld& world = pBench->World();
    pBench->Game().GetGameSave().m_mode = 0xFFFFFFFFu;
    BYTE* pKeys = world.GetVirtualKeysFlags();
    // Each key queues the selection's key trigger; the game runs and deletes its queue every tick,
    // so the frame's messages are given up after each frame (else the queue grows without end).
    CMessageHandler& messages = g_pTavrelTessel->m_cMessageHandler;
    for (auto _ : state) {
        for (int n = 0; n < 10; n++) {
            pKeys[n] = FRAME_KEYS[n];
        }
        world.OnKeyDown(10);
        messages.ClearMessages();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10);
}

void BM_KeyMapScan(benchmark::State& state)
{
    CWorldScreenBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    COmnGame& game = pBench->Game();
    for (auto _ : state) {
        SHORT nFound = 0;
        for (int n = 0; n < 10; n++) {
            for (SHORT e = 0; e < COMNGAME_KEYMAP_SIZE; e++) {
                if (game.GetKeymap(e) == FRAME_KEYS[n] && game.GetKeymapFlag(e) == 0) {
                    nFound = e;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(nFound);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10);
}

} // namespace

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("BM_ActionBarCellsDirect", BM_ActionBarCellsDirect)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ActionBarDraw", BM_ActionBarDraw)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ActionBarRecordsDirect", BM_ActionBarRecordsDirect)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ActionBarRefresh", BM_ActionBarRefresh)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_KeyMapScan", BM_KeyMapScan)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_KeyDispatch", BM_KeyDispatch)->Unit(benchmark::kMicrosecond);
    const int nResult = RunBenchmarksWithRatios(argc, argv,
        { { "BM_ActionBarDraw", "BM_ActionBarCellsDirect" }, { "BM_ActionBarRefresh", "BM_ActionBarRecordsDirect" },
            { "BM_KeyDispatch", "BM_KeyMapScan" } });
    g_pBench.reset();
    return nResult;
}
