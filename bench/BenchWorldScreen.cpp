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
//   BM_ActionBarRefreshPlain   the same refresh written plainly, as its reference: the leader
//                              taken from the object table once, the twelve records built from
//                              its quick slots, the castable-spell test reading the same spells
//                              (held, demanded, their abilities walked for the caster level), the
//                              usable-item walk over the same slots, the spell keys from a hashed
//                              table, the disabled buttons from the active statistics, each
//                              control's tooltip and each icon set only when changed, the panel
//                              repainted
//   BM_ActionBarRecordsLowerBound  a floor: each quick spell's icon and its copies counted over the
//                              30 memorised spells, the fixed buttons' frames (no leader taken,
//                              no spell read, no keys, tooltips or disabled buttons)
//   BM_KeyDispatch             a frame of 10 keys through the world screen's key handling (the
//                              selection's key trigger for each, the fixed keys, the key map), the
//                              frame's queued triggers given up after it
//   BM_KeyMapScan              the same 10 keys, each looked up in the game's 387 key-map bytes
//                              (memchr over the key bytes, an entry whose Ctrl flag is set passed
//                              over)
//
// On the creature test bed: 32-bit memory surfaces, the caster standing selected in the bed's area,
// its spells held in memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BamBuilder.h"
#include "BenchCreatureBed.h"
#include "BenchRatios.h"
#include "CAIGroup.h"
#include "CButtonData.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CIcon.h"
#include "CMessageHandler.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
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

void BM_ActionBarRecordsLowerBound(benchmark::State& state)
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

// ---- the plain refresh ----

// One button as the plain refresh builds it: everything the bar's refresh decides for a button.
struct SPlainButton {
    CVidCell vcIcon;
    CVidCell vcSecond;
    CResRef icon;
    CResRef second;
    INT nFrame = -1;
    INT nSelectedFrame = -1;
    INT nCount = 0;
    BOOL bVisible = FALSE;
    BOOL bIcon = FALSE;
    BOOL bActionFrames = FALSE;
    BOOL bSelected = FALSE;
    BOOL bDisabled = FALSE;
    BOOL bInUse = FALSE;
};

// The eight bytes of a resref as one number.
std::uint64_t Bytes8(const CResRef& name)
{
    std::uint64_t n = 0;
    std::memcpy(&n, name.GetBuffer(), sizeof(n));
    return n;
}

// A picture given to a cell only when it is not the one it holds.
void PlainIcon(CVidCell& cell, CResRef& held, const CResRef& icon)
{
    if (Bytes8(held) == Bytes8(icon)) {
        return;
    }
    held = icon;
    cell.SetResRef(icon, FALSE);
}

// The control's tooltip, each field written only when it differs.
void PlainTip(CUIControlBase* pControl, STRREF strTip, WORD nKey1, WORD nKey2, const CString& sText)
{
    pControl->m_nToolTipStrRef = strTip;
    pControl->m_nToolTipKey1 = static_cast<SHORT>(nKey1);
    pControl->m_nToolTipKey2 = static_cast<SHORT>(nKey2);
    if (!(pControl->m_sToolTipText == sText)) {
        pControl->m_sToolTipText = sText;
    }
}

// Whether any memorised spell of the leader's lists (priest, mage, innate) is available, not
// hidden and has, at the leader's caster level, an ability cast from the spell book (location 2).
BOOL PlainHasCastable(CGameSprite& leader)
{
    CPtrList* aLists[3]
        = { leader.m_memorizedSpellsPriest, leader.m_memorizedSpellsMage, leader.m_memorizedSpellsInnate };
    const INT aLevels[3]
        = { CGameSprite::PRIEST_LEVELS, CGameSprite::MAGE_LEVELS, CGameSprite::INNATE_LEVELS };
    for (int k = 0; k < 3; k++) {
        for (INT nLevel = 0; nLevel < aLevels[k]; nLevel++) {
            CPtrList& list = aLists[k][nLevel];
            for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
                const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
                if ((pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0
                    || (pEntry->m_flags & 0x2) != 0) {
                    continue;
                }
                CSpell spell;
                spell.SetResRef(pEntry->m_spellId, FALSE);
                if (!spell.Demand()) {
                    continue;
                }
                const INT nLevelCaster = std::max(1, static_cast<INT>(leader.GetCasterLevel(&spell, TRUE)));
                const CResSpell* pRes = spell.GetRes();
                INT nChosen = -1;
                if (pRes != nullptr && pRes->GetHeader()) {
                    const INT nAbilities = pRes->GetHeader().GetAbilityCount();
                    for (INT n = 0; n < nAbilities; n++) {
                        const CSpellAbilityView ability = pRes->GetAbility(n);
                        if (!ability || ability.GetMinCasterLevel() > nLevelCaster) {
                            break;
                        }
                        nChosen = n;
                    }
                }
                const BOOL bCastable = nChosen >= 0 && (pRes->GetAbility(nChosen).GetDword00() >> 16) == 2;
                spell.Release();
                if (bCastable) {
                    return TRUE;
                }
            }
        }
    }
    return FALSE;
}

// Whether the leader holds an item usable from the bar: slots 0 to 38 without the inventory and
// slot 34 (and the quick-item slots while "Quick Item Mapping" is on); an item found is judged by
// the creature's own list rules.
BOOL PlainHasUsable(CGameSprite& leader, BOOL bQuickItemMapping)
{
    for (INT nSlot = 0; nSlot <= 38; nSlot++) {
        if ((nSlot >= 18 && nSlot <= 34) || (bQuickItemMapping && nSlot >= 15 && nSlot <= 17)) {
            continue;
        }
        if (leader.m_equipment.m_items[nSlot] != nullptr) {
            CButtonDataList* pList = leader.GetButtonDataList(3, TRUE);
            const BOOL bUsable = !pList->IsEmpty();
            delete pList;
            return bUsable;
        }
    }
    return FALSE;
}

void BM_ActionBarRefreshPlain(benchmark::State& state)
{
    CWorldScreenBench* pBench = Bench(state, SetUpClassBar, NO_CLASS_BAR);
    if (pBench == nullptr) {
        return;
    }
    COmnGame& game = pBench->Game();
    CScreenWorld& world = pBench->World();
    INT aTypes[COmnButtonArray::BUTTON_COUNT];
    COmnButtonArray::GetLayout(1, aTypes);
    for (const INT nType : aTypes) {
        const BOOL bKnown = nType == COmnButtonArray::TYPE_TALK || nType == COmnButtonArray::TYPE_CAST_SPELL
            || nType == COmnButtonArray::TYPE_USE_ITEM || nType == COmnButtonArray::TYPE_SPECIAL
            || (nType >= COmnButtonArray::TYPE_QUICK_ITEM && nType < COmnButtonArray::TYPE_QUICK_WEAPON + 4);
        if (!bKnown) {
            state.SkipWithError("the class bar holds a button type the plain refresh does not build");
            return;
        }
    }
    // The spell keys: the key map's per-spell entries by their names' bytes.
    std::unordered_map<std::uint64_t, WORD> spellKeys;
    for (SHORT n = 48; n < COMNGAME_KEYMAP_SIZE; n++) {
        const char* szSection = nullptr;
        const char* szKey = nullptr;
        COmnGame::GetKeymapEntryName(n, szSection, szKey);
        const CResRef name = szKey != nullptr ? CResRef(szKey) : CResRef();
        if (!name.IsEmpty()) {
            spellKeys.emplace(Bytes8(name), static_cast<WORD>(n));
        }
    }
    CString aFunctionKeys[COmnButtonArray::BUTTON_COUNT];
    for (int n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
        aFunctionKeys[n].Format("F%d", n + 1);
    }
    const CResRef EMPTY_ITEM("STONITEM");
    const CResRef EMPTY_SPELL("STONSPEL");
    const CResRef EMPTY_WEAPON("STONWEAP");
    const CResRef FIST("FIST");
    constexpr WORD NO_KEY = 0xFFFF;
    constexpr STRREF NO_TIP = static_cast<STRREF>(-1);
    SPlainButton aButtons[COmnButtonArray::BUTTON_COUNT];
    CUIPanel* pPanel = world.m_cUIManager.GetPanel(COmnButtonArray::PANEL_ACTION_BAR);
    for (auto _ : state) {
        COmnButtonArray::CRenderLock lock;
        CUIControlBase* aControls[COmnButtonArray::BUTTON_COUNT] = {};
        for (POSITION pos = pPanel->m_lControls.GetHeadPosition(); pos != nullptr;) {
            auto* pControl = static_cast<CUIControlBase*>(pPanel->m_lControls.GetNext(pos));
            if (pControl->m_nID < static_cast<DWORD>(COmnButtonArray::BUTTON_COUNT)
                && aControls[pControl->m_nID] == nullptr) {
                aControls[pControl->m_nID] = pControl;
            }
        }
        const LONG id = game.m_group.GetGroupLeader();
        CGameObject* pObject = nullptr;
        BYTE nShare = CGameObjectArray::SHARED;
        while (nShare != CGameObjectArray::SUCCESS) {
            nShare = game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        }
        auto& leader = *static_cast<CGameSprite*>(pObject);
        const CDerivedStats& stats = *leader.GetActiveStats();
        INT nCastable = -1;
        INT nUsable = -1;
        BOOL bFistShown = FALSE;
        for (int n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
            SPlainButton& b = aButtons[n];
            CUIControlBase* pControl = aControls[n];
            const INT nType = aTypes[n];
            b.bVisible = TRUE;
            b.bSelected = FALSE;
            b.bInUse = FALSE;
            b.nCount = 0;
            CResRef icon;
            CResRef second;
            INT nSlot = -1;
            if (nType < COmnButtonArray::TYPE_QUICK_ITEM) {
                // The action icons of the class bar: talk, cast, special, use item.
                b.bIcon = FALSE;
                b.bActionFrames = TRUE;
                STRREF strTip = 0;
                WORD nKey = 0;
                b.bDisabled = FALSE;
                switch (nType) {
                case COmnButtonArray::TYPE_TALK:
                    b.nFrame = 4;
                    b.nSelectedFrame = 6;
                    strTip = 4933;
                    nKey = 14;
                    nSlot = 7;
                    break;
                case COmnButtonArray::TYPE_CAST_SPELL:
                    b.nFrame = 12;
                    b.nSelectedFrame = 52;
                    strTip = 4688;
                    nKey = 12;
                    nSlot = 2;
                    nCastable = nCastable < 0 ? PlainHasCastable(leader) : nCastable;
                    b.bDisabled = nCastable == 0;
                    break;
                case COmnButtonArray::TYPE_SPECIAL:
                    b.nFrame = 38;
                    b.nSelectedFrame = 54;
                    strTip = 4954;
                    nKey = 20;
                    nSlot = 13;
                    b.bDisabled = leader.GetKnownSpellInnate(0, 0) == nullptr;
                    break;
                default: // use item
                    b.nFrame = 18;
                    b.nSelectedFrame = 56;
                    strTip = 4978;
                    nKey = 13;
                    nSlot = 8;
                    nUsable = nUsable < 0
                        ? PlainHasUsable(leader, game.m_cOptions.m_bStupidQuickItemStuff != 0)
                        : nUsable;
                    b.bDisabled = nUsable == 0;
                    break;
                }
                PlainTip(pControl, strTip, nKey, NO_KEY, aFunctionKeys[n]);
            } else {
                // The quick slots: the leader's record, its icon or the empty stone, its count.
                b.bIcon = TRUE;
                b.bActionFrames = FALSE;
                b.nFrame = -1;
                b.nSelectedFrame = -1;
                b.bDisabled = FALSE;
                // The leader's record read in place; a quick weapon the creature builds is a copy.
                static const CButtonData CLEARED;
                std::optional<CButtonData> weapon;
                const CButtonData* pRecord = &CLEARED;
                STRREF strDefault = 0;
                WORD nKey1 = NO_KEY;
                WORD nKey2 = NO_KEY;
                const CResRef* pEmpty = nullptr;
                if (nType < COmnButtonArray::TYPE_QUICK_SPELL) {
                    const INT k = nType - COmnButtonArray::TYPE_QUICK_ITEM;
                    leader.UpdateQuickItemName(static_cast<BYTE>(k));
                    pRecord = &leader.m_quickItems[k];
                    strDefault = 4937;
                    nKey1 = static_cast<WORD>(40 + k);
                    pEmpty = &EMPTY_ITEM;
                    nSlot = k == 0 ? 9 : 10 + k;
                } else if (nType < COmnButtonArray::TYPE_QUICK_WEAPON) {
                    const INT k = nType - COmnButtonArray::TYPE_QUICK_SPELL;
                    pRecord = &leader.m_quickSpells[k];
                    strDefault = 4938;
                    nKey2 = static_cast<WORD>(33 + k);
                    pEmpty = &EMPTY_SPELL;
                    if (!pRecord->m_abilityId.m_spellResRef.IsEmpty()) {
                        const auto found = spellKeys.find(Bytes8(pRecord->m_abilityId.m_spellResRef));
                        nKey1 = found != spellKeys.end() ? found->second : NO_KEY;
                    }
                    nCastable = nCastable < 0 ? PlainHasCastable(leader) : nCastable;
                    b.bDisabled = nCastable == 0;
                    nSlot = 3 + k;
                } else {
                    const INT k = nType - COmnButtonArray::TYPE_QUICK_WEAPON;
                    // The extra weapon slot and the fist stand in as the creature's own rules say.
                    if (leader.m_equipment.m_items[34] != nullptr
                        || (leader.m_quickWeapons[k].m_abilityId.m_slot == -1
                            && leader.m_equipment.m_items[10] != nullptr)) {
                        weapon.emplace();
                        leader.GetQuickWeapon(static_cast<BYTE>(k), &*weapon);
                        pRecord = &*weapon;
                    } else {
                        pRecord = &leader.m_quickWeapons[k];
                    }
                    strDefault = 4950;
                    nKey1 = static_cast<WORD>(36 + k);
                    pEmpty = &EMPTY_WEAPON;
                }
                icon = pRecord->m_icon.IsEmpty() ? *pEmpty : pRecord->m_icon;
                if (nType >= COmnButtonArray::TYPE_QUICK_WEAPON) {
                    if (Bytes8(pRecord->m_icon) == Bytes8(FIST)) {
                        icon = bFistShown ? EMPTY_WEAPON : icon;
                        bFistShown = TRUE;
                    }
                    second = pRecord->m_launcherIcon;
                    if (Bytes8(icon) != Bytes8(EMPTY_WEAPON)) {
                        CButtonData current;
                        leader.FillLastWeaponButtonData(&current);
                        b.bInUse = current.m_abilityId.m_slot == pRecord->m_abilityId.m_slot
                            && current.m_abilityId.m_ability == pRecord->m_abilityId.m_ability;
                    }
                }
                b.nCount = pRecord->m_bUsableWithoutCount != 0 ? pRecord->m_count : 0;
                PlainTip(pControl, pRecord->m_name == NO_TIP ? strDefault : pRecord->m_name, nKey1, nKey2,
                    aFunctionKeys[n]);
            }
            PlainIcon(b.vcIcon, b.icon, icon);
            PlainIcon(b.vcSecond, b.second, second);
            if (!b.bDisabled && nSlot >= 0) {
                b.bDisabled = stats.m_disabledButtons[nSlot] != 0;
            }
        }
        game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (world.GetTopPopupId() == -1 && game.m_gameSave.m_mode == 0xFFFFFFFFu) {
            pPanel->InvalidateRect(nullptr);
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
    const COmnGame& game = pBench->Game();
    const BYTE* pKeys = game.m_pKeymap;
    const BYTE* pFlags = game.m_pKeymapFlags;
    for (auto _ : state) {
        SHORT nFound = 0;
        for (int n = 0; n < 10; n++) {
            // The key bytes searched as bytes; an entry with its Ctrl flag set is passed over.
            const BYTE* p = pKeys;
            const BYTE* pEnd = pKeys + COMNGAME_KEYMAP_SIZE;
            while ((p = static_cast<const BYTE*>(
                        std::memchr(p, FRAME_KEYS[n], static_cast<size_t>(pEnd - p))))
                != nullptr) {
                if (pFlags[p - pKeys] == 0) {
                    nFound = static_cast<SHORT>(p - pKeys);
                    break;
                }
                p++;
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
    benchmark::RegisterBenchmark("BM_ActionBarRecordsLowerBound", BM_ActionBarRecordsLowerBound)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ActionBarRefresh", BM_ActionBarRefresh)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ActionBarRefreshPlain", BM_ActionBarRefreshPlain)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_KeyMapScan", BM_KeyMapScan)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_KeyDispatch", BM_KeyDispatch)->Unit(benchmark::kMicrosecond);
    const int nResult = RunBenchmarksWithRatios(argc, argv,
        { { "BM_ActionBarDraw", "BM_ActionBarCellsDirect" },
            { "BM_ActionBarRefresh", "BM_ActionBarRefreshPlain" },
            { "BM_ActionBarRefresh", "BM_ActionBarRecordsLowerBound" },
            { "BM_KeyDispatch", "BM_KeyMapScan" } });
    g_pBench.reset();
    return nResult;
}
