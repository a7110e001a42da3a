// The creature core's per-tick update and the paper-doll figure's drawing, each beside a reference
// in the same run.
//
//   BM_CreatureUpdate/standing      one character's update in the creature test bed as the area's
//                                   tick makes it (IsProcessed, then AIUpdate), standing
//                                   (its queued messages run after every fifth update)
//   BM_CreatureUpdate/walking       the same while it walks straight lines to and fro across the
//                                   area (the order that starts each leg is part of the loop,
//                                   once in some 60 updates)
//   BM_CreatureUpdate/fighting      one creature's AIUpdate among five fighters in reach of each
//                                   other, each attacking the next in rounds (one attack a round:
//                                   decision, wind-up, strike with its to-hit and damage rolls),
//                                   the creatures in turn; every fifth update the queued messages
//                                   run (faces, sequences, triggers, damage, feedback lines)
//   BM_CreatureUpdate/guarding      one creature's AIUpdate among five guards on action 27, each on
//                                   its point with a sword, an enemy standing out of their sight;
//                                   every fifth update the queued messages run
//   BM_CreatureUpdate/wandering     the same among five creatures on action 200: each wander
//                                   queues a walk to a random point and itself behind it
//   BM_CreatureUpdate/upkeep        one creature's AIUpdate among five standing creatures in turn
//                                   whose upkeep and state-driven actions have work: one plain, one
//                                   feebleminded (the empty action forced), one charmed, one asleep
//                                   (kept in the back list), one with a contingency countdown;
//                                   every fifth update the queued messages run
//   BM_JumpToPoint                  a creature's JumpToPoint to a cell another creature stands on,
//                                   two such cells in turn, the jumper in the sight map and marked
//                                   in the search map
//   BM_JumpToPointFlat              the same search-map work written flat: the marks taken out at
//                                   the old cell, one GetNearestOpenSquare, the marks put in at the
//                                   cell found
//   BM_PlainStepLowerBound                    a struct with a fixed-point position, a step and four frame
//                                   counters, advanced as a walking figure's are (a floor: no
//                                   action, no search, no area, no message)
//   BM_StatsRebuild                 a forced statistics refresh (UpdateEffectsAndStats) of a
//                                   creature with 20 lasting effects: the interval rolls, the copy
//                                   of the statistics, the reload from the record, every effect's
//                                   timing step and the bonus record added, and what follows from
//                                   the new statistics (the portrait icons, the orders, the update
//                                   mask, the appearance kinds, the allies, holding, intoxication
//                                   and fatigue, the fall check and finishing, encumbrance, the
//                                   copies for the other machines, the glows and the visibility
//                                   map), for a tired and tipsy creature
//   BM_StatsCopyReloadLowerBound    one CDerivedStats copy and one Reload from the same record
//                                   (a floor: no effects, no bonus, no rolls)
//   BM_FinishStatistics             the statistics creature's finishing (FinishStatistics) as a
//                                   party member, from the same statistics each time (their copy
//                                   is part of the loop)
//   BM_FinishStatisticsFlat         the same table lookups and arithmetic of the finishing written
//                                   as one flat function over CDerivedStats, with the same copy;
//                                   its last step, the to-hit breakdown, is the creature's own
//                                   UpdateToHit in both
//   BM_CreatureLoad                 a mage's creature file with 20 items (4 swords, 16 potions) and
//                                   60 memorised spells (10 spells, 6 copies each) built into a
//                                   creature, its items equipped, and taken out of the table again
//   BM_CreatureLoadPlain            the same bytes read into plain structs (header fields, slot
//                                   table, item and spell records) and each distinct ITM and SPL
//                                   resource demanded once, held while the creature is read, and
//                                   released
//   BM_ButtonLists                  the spell list (2) and the item list (3) of a mage with 30
//                                   memorised spells and 15 items
//   BM_ButtonListsPlain             the same memorised entries and item slots walked, each spell
//                                   and item demanded and one button record copied for each
//                                   entry and item ability
//   BM_PaperDollRender/{1,4}/{565,32}  CGameSprite::Render of the figure: the body alone, and body,
//                                   helmet, shield and weapon
//   BM_PlainCellDraw/{565,32}       the surface form of CVidCell::Render (the landed single-image
//                                   path) of one body frame of the same size, at the same place:
//                                   the reference of the body alone, the floor of four layers
//                                   (under the name BM_PlainCellDrawLowerBound)
//
// The figure is a human fighter (0x5100) whose images are made by the paper-doll image builder of
// the tests, 48 x 80 pixels a frame; the display runs on memory surfaces.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchFighterArt.h"
#include "BenchRatios.h"
#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CButtonData.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameEffectDamage.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSearchBitmap.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD PAPER_DOLL = 0x5100;
// Where the figure stands while it is drawn, and the two ends of its walk.
const CPoint STAND(320, 240);
const CPoint WALK_WEST(104, 246);
const CPoint WALK_EAST(536, 246);
const WORD MELEE[6] = { 40, 30, 30, 0, 0, 0 };
const WORD UNEQUIP[6] = { 34, 33, 33, 0, 0, 0 };
// The fighters: five creatures a cell or two apart, away from the standing figure.
const CPoint FIGHTERS[] = { CPoint(104, 402), CPoint(120, 402), CPoint(136, 402), CPoint(120, 414), CPoint(104, 414) };
constexpr int FIGHTER_COUNT = 5;
// The guards and the wanderers, apart from the others; the guards' enemy in the far corner, past
// their sight (448 pixels).
const CPoint GUARDS[] = { CPoint(104, 60), CPoint(152, 60), CPoint(200, 60), CPoint(128, 96), CPoint(176, 96) };
const CPoint WANDERERS[] = { CPoint(440, 120), CPoint(488, 120), CPoint(536, 120), CPoint(464, 156), CPoint(512, 156) };
const CPoint OUT_OF_SIGHT(616, 474);
// The upkeep bench's creatures, apart from the others.
const CPoint UPKEEPERS[] = { CPoint(440, 320), CPoint(488, 320), CPoint(536, 320), CPoint(464, 356), CPoint(512, 356) };
// The jumper's start and the two cells it jumps to in turn, each held by a standing creature.
const CPoint JUMP_START(600, 300);
const CPoint JUMP_TARGETS[2] = { CPoint(40, 300), CPoint(40, 360) };
constexpr int REBUILD_EFFECTS = 20;
// The rebuild's effects: bonuses to statistics (lore, luck, resistances, saving throws, to-hit,
// skills), each of which adds to the statistics on every rebuild and stays. Instant opcodes (items
// made, destroyed or equipped, and the like) end on their first pass and leave the list.
constexpr WORD REBUILD_OPCODES[REBUILD_EFFECTS]
    = { 21, 22, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 54, 59, 84, 85, 86, 87, 88, 89 };
constexpr SHORT FIGHTER_HIT_POINTS = 30000;

// A potion of one ability, used from the item list.
std::vector<BYTE> PotionBytes()
{
    SItmFile item;
    item.nItemType = 9;
    SItmAbility ability;
    ability.nType = 3;
    ability.nLocation = 3;
    item.aAbilities.push_back(ability);
    return ItemPresets::Bytes(item);
}

constexpr int CASTER_SPELLS = 10;
std::string CasterSpell(int n)
{
    return "BNSPL" + std::to_string(n);
}

// A first-level mage spell of one ability, cast on the caster.
std::vector<BYTE> SpellBytes()
{
    SSplFile spell;
    spell.nSpellType = 1;
    spell.nLevel = 1;
    spell.sIcon = "BNICON";
    SSplAbility ability;
    ability.nDword00 = 0x00020001; // cast from the spell list
    ability.sIcon = "BNICON";
    ability.nTargetType = 5;
    spell.aAbilities.push_back(ability);
    std::vector<BYTE> a;
    std::string sError;
    CSplWriter::Build(spell, a, sError);
    return a;
}

// A ninth-level mage's creature file: nSpells memorised first-level spells (the ten spells in
// turn, all known) and nItems items: four swords in the weapon slots, potions in the
// miscellaneous slots, or with bWorn in the worn and quiver slots.
std::vector<BYTE> CasterFile(int nSpells, int nItems, BOOL bWorn = FALSE)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
    cre.nClass = 1;
    cre.aLevels[0] = 9;
    for (int n = 0; n < CASTER_SPELLS; n++) {
        cre.aKnownSpells.push_back(CCreWriter::KnownSpell(CasterSpell(n), 0, 1));
    }
    cre.aMemorizationLevels.push_back(CCreWriter::Memorization(
        0, static_cast<WORD>(nSpells), static_cast<WORD>(nSpells), 1, 0, static_cast<DWORD>(nSpells)));
    for (int n = 0; n < nSpells; n++) {
        cre.aMemorizedSpells.push_back(CCreWriter::MemorizedSpell(CasterSpell(n % CASTER_SPELLS), 1));
    }
    for (int n = 0; n < nItems; n++) {
        // The slot table's words: worn 0 to 8 and 17, weapons 9 to 12, quiver 13 to 16, the rest 18 on.
        static const int aWorn[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 13, 14, 15, 16 };
        const int nSlot = n < 4 ? 9 + n : bWorn && n - 4 < 14 ? aWorn[n - 4] : 18 + (n - 4);
        SCreItem item;
        item.sName = n < 4 ? "BNSWORD" : "BNPOTN";
        item.aUseCount[0] = 1;
        cre.aSlots[nSlot] = static_cast<SHORT>(cre.aItems.size());
        cre.aItems.push_back(item);
    }
    return CreatureTestBed::CreatureFile(cre);
}

// The creature test bed with the figure's images, one character standing in it, and the display
// in the format last asked for.
class CCreatureBench {
public:
    CCreatureBench()
    {
        BenchFighterArt::Record(m_bed);
        m_bed.Set().Record("BNPOTN", "ITM", PotionBytes());
        for (int n = 0; n < CASTER_SPELLS; n++) {
            m_bed.Set().Record(CasterSpell(n), "SPL", SpellBytes());
        }
        m_bed.Build();
        m_bed.World().FixClock(100000);
        m_bed.World().HookSleeps(TRUE);
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), STAND, 0);
        if (m_pSprite != nullptr) {
            // A few updates: the creature is seen and has settled into its standing sequence.
            m_bed.Tick(4);
        }
        m_cell.SetResRef(CResRef("CHMB1G1"), FALSE);
    }
    ~CCreatureBench()
    {
        m_bed.StopDisplay();
        m_bed.World().HookSleeps(FALSE);
    }

    BOOL Ready() const { return m_pSprite != nullptr && m_pSprite->GetAnimation() != nullptr; }

    // The five fighters, made on first use: one attack a round, a sword each, each attacking the
    // next. FALSE when one was not made.
    BOOL Fighters()
    {
        if (!m_aFighters.empty()) {
            return TRUE;
        }
        for (int n = 0; n < FIGHTER_COUNT; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
            cre.nEnemyAlly = n % 2 == 0 ? 128 : 255;
            CGameSprite* p = m_bed.AddCreature(cre, FIGHTERS[n], 0);
            if (p == nullptr) {
                return FALSE;
            }
            p->m_baseStats.m_numberOfAttacks = 1;
            // Enough hit points for the fight to go on; each round's losses are counted and made good.
            p->m_baseStats.m_maxHitPoints = FIGHTER_HIT_POINTS;
            p->m_baseStats.m_hitPoints = FIGHTER_HIT_POINTS;
            p->m_bRefreshStats = TRUE;
            delete p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
            p->m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef("BNSWORD"), 1, 0, 0, 0, 0);
            p->m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
            p->m_equipment.m_selectedWeaponAbility = 0;
            p->m_nCountdown = 8;
            m_aFighters.push_back(p);
        }
        for (int n = 0; n < FIGHTER_COUNT; n++) {
            CAIObjectType target;
            target.SetInstance(m_aFighters[size_t((n + 1) % FIGHTER_COUNT)]->m_id);
            m_aFighters[size_t(n)]->AddAction(CAIAction(3, target, 0, 0, 0));
        }
        return TRUE;
    }
    // Five creatures of the action at their places (made on first use of each kind): guards with a
    // sword on action 27 at their own point (radius 64) and an enemy past their sight, or
    // wanderers on action 200. FALSE when one was not made.
    BOOL Holders(SHORT nAction)
    {
        std::vector<CGameSprite*>& aList = nAction == 27 ? m_aGuards : m_aWanderers;
        if (!aList.empty()) {
            return TRUE;
        }
        COmnara& view = m_bed.Area().m_cOmnara;
        if (view.rViewPort.IsRectEmpty()) {
            view.rViewPort = CRect(0, 0, 640, 480);
        }
        if (nAction == 27 && m_pOutOfSight == nullptr) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
            cre.nEnemyAlly = 2;
            m_pOutOfSight = m_bed.AddCreature(cre, OUT_OF_SIGHT, 0);
            if (m_pOutOfSight == nullptr) {
                return FALSE;
            }
        }
        for (int n = 0; n < FIGHTER_COUNT; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
            cre.nEnemyAlly = 255;
            const CPoint at = nAction == 27 ? GUARDS[n] : WANDERERS[n];
            CGameSprite* p = m_bed.AddCreature(cre, at, 0);
            if (p == nullptr) {
                return FALSE;
            }
            if (nAction == 27) {
                delete p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
                p->m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef("BNSWORD"), 1, 0, 0, 0, 0);
                p->m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
                p->m_equipment.m_selectedWeaponAbility = 0;
                p->SetCurrAction(CAIAction(27, p->m_pos, 64, 0));
            } else {
                p->SetCurrAction(CAIAction(200));
            }
            p->m_baseStats.m_maxHitPoints = FIGHTER_HIT_POINTS;
            p->m_baseStats.m_hitPoints = FIGHTER_HIT_POINTS;
            p->m_baseStats.m_morale = 20;
            p->m_bRefreshStats = TRUE;
            p->m_nCountdown = 8;
            aList.push_back(p);
        }
        // A few area updates, as the standing figure had: the creatures settle in.
        m_bed.Tick(4);
        return TRUE;
    }
    std::vector<CGameSprite*>& HolderList(SHORT nAction) { return nAction == 27 ? m_aGuards : m_aWanderers; }
    // The five creatures of the upkeep bench (made on first use); FALSE when one was not made.
    BOOL Upkeepers()
    {
        if (!m_aUpkeepers.empty()) {
            return TRUE;
        }
        static const DWORD STATES[FIGHTER_COUNT] = { 0, 0x100000, 0x2000, 0x1, 0 };
        for (int n = 0; n < FIGHTER_COUNT; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
            cre.nEnemyAlly = n == 2 ? 254 : 128;
            CGameSprite* p = m_bed.AddCreature(cre, UPKEEPERS[n], 0);
            if (p == nullptr) {
                return FALSE;
            }
            p->m_baseStats.m_generalState = STATES[n];
            if (n == 2) {
                p->m_typeAIPersistent.m_ea = 2;
            }
            if (n == 4) {
                p->m_nContingencyTimer = 1000000;
            }
            p->m_baseStats.m_morale = 20;
            p->m_bRefreshStats = TRUE;
            p->m_nCountdown = 8;
            m_aUpkeepers.push_back(p);
        }
        m_bed.Tick(4);
        return TRUE;
    }
    std::vector<CGameSprite*>& UpkeeperList() { return m_aUpkeepers; }
    // The jumper and the two creatures on its targets (made on first use).
    CGameSprite* Jumper()
    {
        if (m_pJumper != nullptr) {
            return m_pJumper;
        }
        for (const CPoint& at : JUMP_TARGETS) {
            if (m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), at, 0) == nullptr) {
                return nullptr;
            }
        }
        m_pJumper = m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), JUMP_START, 0);
        if (m_pJumper != nullptr && !m_bed.Area().m_visibility.IsCharacterIdOnMap(m_pJumper->m_id)) {
            m_bed.Area().m_visibility.AddCharacter(
                m_pJumper->m_pos, m_pJumper->m_id, m_pJumper->m_sightTerrainTable, m_pJumper->m_nVisualRange);
            m_pJumper->m_posLastSight = m_pJumper->m_pos;
        }
        return m_pJumper;
    }
    std::vector<CGameSprite*>& FighterList() { return m_aFighters; }
    CGameSprite& Sprite() { return *m_pSprite; }
    CreatureTestBed& Bed() { return m_bed; }
    CVidCell& Cell() { return m_cell; }

    BOOL Display(EVidFormat eFormat)
    {
        if (m_bDisplay && m_eFormat == eFormat) {
            return TRUE;
        }
        m_bDisplay = m_bed.StartDisplay(eFormat);
        m_eFormat = eFormat;
        return m_bDisplay;
    }

    // Body alone (1) or body, helmet, shield and weapon (4).
    void Layers(int nLayers)
    {
        CAnimationBase* pAnimation = m_pSprite->GetAnimation();
        const BYTE* pColors = m_pSprite->GetColorRangeValues();
        if (nLayers == 4) {
            pAnimation->EquipHelmet(CString("H1"), pColors);
            pAnimation->EquipWeapon(CString("SW"), pColors, 0, MELEE);
            pAnimation->EquipShield(CString("S1"), pColors);
        } else {
            pAnimation->EquipShield(CString(""), pColors);
            pAnimation->EquipWeapon(CString(""), pColors, 0, UNEQUIP);
            pAnimation->EquipHelmet(CString(""), pColors);
        }
    }

    // Stands the creature where it is drawn, facing down, ready.
    void Stand()
    {
        m_pSprite->DropSearchRequest();
        m_pSprite->ClearPath();
        m_pSprite->RemoveFromSearchMap();
        m_pSprite->m_pos = STAND;
        m_pSprite->m_posExact = CPoint(STAND.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(STAND.y) * 4096 / 3));
        m_pSprite->AddToSearchMap();
        m_pSprite->SetFacing(0);
        m_pSprite->SetSequence(CGameSprite::SEQ_READY);
        // Seen (no party member stands in the bed to see it).
        m_pSprite->m_nCountdown = 8;
    }

    // Runs the messages the creature sent itself (a walk's end).
    void RunMessages() { g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate(); }

private:
    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
    std::vector<CGameSprite*> m_aFighters;
    std::vector<CGameSprite*> m_aGuards;
    std::vector<CGameSprite*> m_aWanderers;
    std::vector<CGameSprite*> m_aUpkeepers;
    CGameSprite* m_pOutOfSight = nullptr;
    CGameSprite* m_pJumper = nullptr;
    CVidCell m_cell;
    BOOL m_bDisplay = FALSE;
    EVidFormat m_eFormat = EVidFormat::RGB565;
};

std::unique_ptr<CCreatureBench> g_pBench;

CCreatureBench* Bench(benchmark::State& state)
{
    if (!g_pBench) {
        g_pBench = std::make_unique<CCreatureBench>();
    }
    if (!g_pBench->Ready()) {
        state.SkipWithError("the character was not made");
        return nullptr;
    }
    return g_pBench.get();
}

// ---- the update ----

void BM_CreatureUpdate(benchmark::State& state, BOOL bWalking)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameSprite& c = pBench->Sprite();
    pBench->Layers(4);
    pBench->Stand();
    BOOL bEast = TRUE;
    int64_t nLegs = 0;
    int nUpdates = 0;
    DWORD nFrame = 0;
    for (auto _ : state) {
        if (bWalking && c.m_pPath == nullptr) {
            c.StartWalking(bEast ? WALK_EAST : WALK_WEST, FALSE);
            bEast = !bEast;
            nLegs++;
        }
        // As the area's tick updates it: its throttle first (the phase of the update cycle; a
        // creature the party sees on the screen is processed in full), then the update. Without
        // the throttle the phase the setup's ticks left would hold, and a creature in a skipped
        // phase only looks for the party's sight.
        if (c.IsProcessed(TRUE, nFrame++)) {
            c.AIUpdate();
        }
        benchmark::DoNotOptimize(c.m_pos);
        // The messages the updates sent run as the game loop runs them (the fighting case runs
        // them after every fifth update too); left queued, a standing creature would ask for its
        // sequence again on every update.
        if (++nUpdates == FIGHTER_COUNT) {
            nUpdates = 0;
            pBench->RunMessages();
        }
    }
    state.counters["legs"] = static_cast<double>(nLegs);
    // A leg is some 60 updates: many more legs would mean the straight lines were refused, and a
    // creature still where it stood after a leg's worth of updates never stepped. (The library's
    // first run of one update proves neither: the first updates of a leg may not step.)
    if (bWalking && state.iterations() >= 60 && (c.m_pos == STAND || nLegs > 1 + state.iterations() / 20)) {
        const std::string sError = "the character did not walk its straight legs (" + std::to_string(nLegs)
            + " legs in " + std::to_string(state.iterations()) + " updates)";
        state.SkipWithError(sError.c_str());
    }
    pBench->RunMessages();
    pBench->Stand();
}

// One update of a fighter in turn; the queued messages run after each round of five.
void BM_CreatureUpdateFighting(benchmark::State& state)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    if (!pBench->Fighters()) {
        state.SkipWithError("the fighters were not made");
        return;
    }
    srand(46);
    std::vector<CGameSprite*>& aFighters = pBench->FighterList();
    size_t n = 0;
    size_t nHits = 0;
    // A fighter that lost hit points since the last count was hit; its hit points are made good.
    auto countHits = [&]() {
        for (CGameSprite* p : aFighters) {
            if (p->m_baseStats.m_hitPoints < FIGHTER_HIT_POINTS) {
                nHits++;
                p->m_baseStats.m_hitPoints = FIGHTER_HIT_POINTS;
            }
        }
    };
    for (auto _ : state) {
        CGameSprite& c = *aFighters[n];
        c.m_nCountdown = 8;
        c.AIUpdate();
        benchmark::DoNotOptimize(c.m_nSwingCounter);
        if (++n == aFighters.size()) {
            n = 0;
            pBench->RunMessages();
            countHits();
        }
    }
    pBench->RunMessages();
    countHits();
    // The fight must really be one: strikes that hit.
    state.counters["hits"] = static_cast<double>(nHits);
    if (nHits == 0 && state.iterations() > 2000) {
        state.SkipWithError("no strike hit: the fighters did not fight");
    }
}

// One update of a guard or a wanderer in turn; the queued messages run after each round of five.
void BM_CreatureUpdateHolding(benchmark::State& state, SHORT nAction)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    if (!pBench->Holders(nAction)) {
        state.SkipWithError("the creatures were not made");
        return;
    }
    srand(47);
    std::vector<CGameSprite*>& aList = pBench->HolderList(nAction);
    size_t n = 0;
    DWORD nFrame = 0;
    for (auto _ : state) {
        CGameSprite& c = *aList[n];
        c.m_nCountdown = 8;
        // As the area's tick updates it: its throttle first, then the update.
        if (c.IsProcessed(TRUE, nFrame++)) {
            c.AIUpdate();
        }
        benchmark::DoNotOptimize(c.m_pos);
        if (++n == aList.size()) {
            n = 0;
            pBench->RunMessages();
        }
    }
    pBench->RunMessages();
    // The wanderers walk: some have left their places.
    if (nAction == 200 && state.iterations() >= 1000) {
        int nMoved = 0;
        for (int k = 0; k < FIGHTER_COUNT; k++) {
            nMoved += aList[size_t(k)]->m_pos != WANDERERS[k] ? 1 : 0;
        }
        if (nMoved == 0) {
            state.SkipWithError("no wanderer left its place");
            return;
        }
    }
    // Each must still be on its action (a guard never ends; a wanderer runs its walk or itself).
    for (CGameSprite* p : aList) {
        const SHORT nCurrent = p->GetCurrentActionId();
        if ((nAction == 27 ? nCurrent != 27 : (nCurrent != 200 && nCurrent != 23)) || (nAction == 27 && p->m_actionCount == 0)) {
            const std::string sError = "a creature left its action or never ran it: it runs "
                + std::to_string(nCurrent) + " after " + std::to_string(p->m_actionCount) + " passes";
            state.SkipWithError(sError.c_str());
            return;
        }
    }
}

// One update of an upkeep bench creature in turn; the queued messages run after each round of five.
void BM_CreatureUpdateUpkeep(benchmark::State& state)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    if (!pBench->Upkeepers()) {
        state.SkipWithError("the creatures were not made");
        return;
    }
    srand(48);
    std::vector<CGameSprite*>& aList = pBench->UpkeeperList();
    size_t n = 0;
    DWORD nFrame = 0;
    for (auto _ : state) {
        CGameSprite& c = *aList[n];
        c.m_nCountdown = 8;
        if (c.IsProcessed(TRUE, nFrame++)) {
            c.AIUpdate();
        }
        benchmark::DoNotOptimize(c.m_curAction.m_actionID);
        if (++n == aList.size()) {
            n = 0;
            pBench->RunMessages();
        }
    }
    pBench->RunMessages();
    // They stand where they were put; the sleeper lies in the back list.
    for (int k = 0; k < FIGHTER_COUNT; k++) {
        if (aList[size_t(k)]->m_pos != UPKEEPERS[k]) {
            state.SkipWithError("an upkeep creature left its place");
            return;
        }
    }
    if (state.iterations() >= 1000 && aList[3]->GetVertListType() != CGameObject::LIST_BACK) {
        state.SkipWithError("the sleeper does not lie in the back list");
    }
}

// The jump to a held cell, the two in turn.
void BM_JumpToPoint(benchmark::State& state, BOOL bFlat)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameSprite* p = pBench->Jumper();
    if (p == nullptr) {
        state.SkipWithError("the jumper was not made");
        return;
    }
    CGameArea& area = pBench->Bed().Area();
    CSearchBitmap& map = area.m_search;
    const BYTE nSize = p->GetFootprintSize();
    const BYTE nEA = p->GetAIType().m_ea;
    CPoint cell(p->m_pos.x / 16, p->m_pos.y / 12);
    size_t n = 0;
    for (auto _ : state) {
        const CPoint& to = JUMP_TARGETS[n];
        n ^= 1;
        if (bFlat) {
            map.RemoveCreature(cell, nEA, nSize, FALSE);
            cell = map.GetNearestOpenSquare(CPoint(to.x / 16, to.y / 12), p->GetVisibleTerrainTable(), nSize, -1);
            map.AddCreature(cell, nEA, nSize, FALSE);
            benchmark::DoNotOptimize(cell);
        } else {
            p->JumpToPoint(to.x, to.y, FALSE, FALSE, FALSE);
            benchmark::DoNotOptimize(p->m_pos);
        }
    }
    if (!bFlat && (p->m_pos == JUMP_TARGETS[0] || p->m_pos == JUMP_TARGETS[1])) {
        state.SkipWithError("the jump landed on a held cell");
    }
    if (bFlat) {
        // The marks back where the creature stands.
        map.RemoveCreature(cell, nEA, nSize, FALSE);
        map.AddCreature(CPoint(p->m_pos.x / 16, p->m_pos.y / 12), nEA, nSize, FALSE);
    }
}

// ---- the statistics ----

// A creature of its own (not in the area's lists) with 20 lasting effects in its timed list.
class CStatsBench {
public:
    explicit CStatsBench(CreatureTestBed& bed)
    {
        m_pSprite = bed.NewCreature(CreatureTestBed::Creature(PAPER_DOLL), CPoint(500, 400), 0);
        if (m_pSprite == nullptr) {
            return;
        }
        for (int n = 0; n < REBUILD_EFFECTS; n++) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, REBUILD_OPCODES[n]);
            // Permanent: the effect stays in the list through every rebuild.
            record.timing = 9;
            record.param1 = n;
            CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pSprite->m_pos, m_pSprite->m_id, CPoint(-1, -1), -1);
            if (pEffect != nullptr) {
                m_pSprite->m_timedEffects.AddTail(pEffect);
            }
        }
        m_pSprite->m_bRefreshStats = TRUE;
        m_pSprite->UpdateEffectsAndStats();
    }
    CGameSprite* Sprite() { return m_pSprite; }

private:
    CGameSprite* m_pSprite = nullptr;
};

std::unique_ptr<CStatsBench> g_pStats;

CGameSprite* StatsSprite(benchmark::State& state)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return nullptr;
    }
    if (!g_pStats) {
        g_pStats = std::make_unique<CStatsBench>(pBench->Bed());
    }
    if (g_pStats->Sprite() == nullptr) {
        state.SkipWithError("the creature was not made");
    }
    return g_pStats->Sprite();
}

void BM_StatsRebuild(benchmark::State& state)
{
    CGameSprite* p = StatsSprite(state);
    if (p == nullptr) {
        return;
    }
    if (p->m_timedEffects.GetCount() != REBUILD_EFFECTS) {
        state.SkipWithError("the effects did not stay in the list");
        return;
    }
    // Fatigue and intoxication make the rebuild read its two rule tables.
    p->m_baseStats.m_fatigue = 2;
    p->m_baseStats.m_intoxication = 1;
    p->m_bCharacterChanged = FALSE;
    for (auto _ : state) {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
    if (p->m_timedEffects.GetCount() != REBUILD_EFFECTS) {
        state.SkipWithError("the effects left the list");
    }
    if (!p->m_bCharacterChanged) {
        state.SkipWithError("the rebuild's consequences did not run");
    }
}

void BM_StatsCopyReloadLowerBound(benchmark::State& state)
{
    CGameSprite* p = StatsSprite(state);
    if (p == nullptr) {
        return;
    }
    CDerivedStats previous;
    for (auto _ : state) {
        previous = p->m_derivedStats;
        p->m_derivedStats.Reload(p->m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, p->m_memorizedSpellsLevelMage,
            p->m_memorizedSpellsLevelPriest);
        benchmark::DoNotOptimize(previous);
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
}

// ---- the statistics finishing ----

// The statistics creature at the party's last portrait place while it lives (the finishing's
// experience cap and level check are a party member's), and the values the finishing changes,
// put back before each finishing.
class CFinishScope {
public:
    explicit CFinishScope(CGameSprite& c)
        : m_c(c)
        , m_stats(c.m_derivedStats)
        , m_nHitPoints(c.m_baseStats.m_hitPoints)
        , m_nMaxHitPoints(c.m_baseStats.m_maxHitPoints)
        , m_nConHPBonus(c.m_nConHPBonus)
        , m_nMoraleHitPoints(c.m_nMoraleHitPoints)
    {
        COmnGame& game = *g_pTavrelTessel->GetObjectGame();
        m_idPlace = game.m_characterPortraits[COmnGame::MAX_CHARACTERS - 1];
        game.m_characterPortraits[COmnGame::MAX_CHARACTERS - 1] = c.m_id;
    }
    ~CFinishScope()
    {
        Restore();
        g_pTavrelTessel->GetObjectGame()->m_characterPortraits[COmnGame::MAX_CHARACTERS - 1] = m_idPlace;
    }
    void Restore()
    {
        m_c.m_derivedStats = m_stats;
        m_c.m_baseStats.m_hitPoints = m_nHitPoints;
        m_c.m_baseStats.m_maxHitPoints = m_nMaxHitPoints;
        m_c.m_nConHPBonus = m_nConHPBonus;
        m_c.m_nMoraleHitPoints = m_nMoraleHitPoints;
    }

private:
    CGameSprite& m_c;
    const CDerivedStats m_stats;
    const SHORT m_nHitPoints;
    const SHORT m_nMaxHitPoints;
    const LONG m_nConHPBonus;
    const LONG m_nMoraleHitPoints;
    LONG m_idPlace = -1;
};

// Steps 3 to 15 of the finishing over the creature's statistics, as one function: dexterity's
// armour class, thief skills, lore, priest bonus spells, constitution's hit points and the hit-point
// limits, the experience cap and level check of a party member, and the state rules.
void FlatFinish(CRuleTables& rules, CGameSprite& c, BOOL bPartyMember, LONG nDifficulty)
{
    CDerivedStats& stats = c.m_derivedStats;
    stats.m_nArmorClass = static_cast<SHORT>(stats.m_nArmorClass + rules.m_tDEXMOD.GetIntAtPoint(CPoint(2, stats.m_nDEX)));
    WORD aSkills[7] = { static_cast<WORD>(stats.m_nPickPocket), static_cast<WORD>(stats.m_nLockPicking),
        static_cast<WORD>(stats.m_nTraps), static_cast<WORD>(stats.m_nMoveSilently), static_cast<WORD>(stats.m_nHideInShadows),
        static_cast<WORD>(stats.m_nDetectIllusion), static_cast<WORD>(stats.m_nSetTraps) };
    rules.AddThiefSkillBonuses(c.m_typeAI, stats, &aSkills[0], &aSkills[1], &aSkills[2], &aSkills[3], &aSkills[4],
        &aSkills[5], &aSkills[6]);
    stats.m_nPickPocket = static_cast<SHORT>(aSkills[0]);
    stats.m_nLockPicking = static_cast<SHORT>(aSkills[1]);
    stats.m_nTraps = static_cast<SHORT>(aSkills[2]);
    stats.m_nMoveSilently = static_cast<SHORT>(aSkills[3]);
    stats.m_nHideInShadows = static_cast<SHORT>(aSkills[4]);
    stats.m_nDetectIllusion = static_cast<SHORT>(aSkills[5]);
    stats.m_nSetTraps = static_cast<SHORT>(aSkills[6]);
    const LONG nLore = static_cast<LONG>(stats.m_nLore)
        + rules.GetLoreBonus(static_cast<BYTE>(stats.m_nWIS), static_cast<BYTE>(stats.m_nINT));
    stats.m_nLore = static_cast<SHORT>(nLore > 0 ? nLore : 0);
    if (c.m_typeAIPersistent.IsClass(3, TRUE) || c.m_typeAIPersistent.IsClass(11, TRUE)) {
        for (INT n = 0; n < 7; n++) {
            if (stats.m_memorizationPriest[n].m_nMemorizable != 0) {
                INT nBonus = 0;
                rules.GetMaxPriestSpells(c.m_typeAIPersistent, stats, n + 1, &nBonus);
                stats.m_memorizationPriest[n].m_nMemorizable
                    = static_cast<WORD>(stats.m_memorizationPriest[n].m_nMemorizable + nBonus);
            }
        }
    }
    const LONG nBonus = rules.GetConHPBonus(c.m_typeAI, stats, static_cast<BYTE>(stats.m_nCON));
    const LONG nChange = nBonus - c.m_nConHPBonus;
    if (nChange != 0) {
        if (nChange > 0) {
            c.m_baseStats.m_hitPoints = static_cast<SHORT>(c.m_baseStats.m_hitPoints + nChange);
        }
        stats.m_nMaxHitPoints = static_cast<SHORT>(stats.m_nMaxHitPoints + nChange);
        c.m_baseStats.m_maxHitPoints = static_cast<SHORT>(c.m_baseStats.m_maxHitPoints + nChange);
    }
    const SHORT nAverage = stats.GetAverageLevel(c.m_typeAI.GetClass());
    stats.m_nMaxHitPoints = std::max<SHORT>(stats.m_nMaxHitPoints, nAverage);
    c.m_nConHPBonus = nBonus;
    c.m_baseStats.m_hitPoints = std::min<SHORT>(c.m_baseStats.m_hitPoints, stats.m_nMaxHitPoints);
    c.m_nMoraleHitPoints = std::max<LONG>(c.m_nMoraleHitPoints, c.m_baseStats.m_hitPoints);
    if (bPartyMember) {
        const LONG nCap = rules.GetXPCap(c.m_typeAIPersistent);
        if (nCap >= 0 && stats.m_nXP > static_cast<DWORD>(nCap)) {
            stats.m_nXP = static_cast<DWORD>(nCap);
        }
        CDerivedStats next(stats);
        rules.UpdateClassLevels(c.m_typeAIPersistent, next);
        c.m_bLevelUpNotice = next.m_nLevel1 != stats.m_nLevel1 || next.m_nLevel2 != stats.m_nLevel2
            || next.m_nLevel3 != stats.m_nLevel3;
    }
    if (stats.m_nSTR != 18) {
        stats.m_nSTRExtra = 0;
    }
    if ((stats.m_generalState & 0x40000) != 0) {
        stats.m_nStat147 = 2;
    }
    benchmark::DoNotOptimize(stats.m_nSTR <= 0 || stats.m_nINT <= 0 || stats.m_nWIS <= 0 || stats.m_nDEX <= 0
        || stats.m_nCON <= 0 || stats.m_nCHR <= 0);
    if (bPartyMember && nDifficulty < -25) {
        stats.m_nLuck = static_cast<SHORT>(stats.m_nLuck + 6);
    }
}

void BM_FinishStatistics(benchmark::State& state, BOOL bFlat)
{
    CGameSprite* p = StatsSprite(state);
    if (p == nullptr) {
        return;
    }
    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    CRuleTables& rules = game.GetRuleTables();
    const INT nEffects = p->m_timedEffects.GetCount();
    CFinishScope scope(*p);
    for (auto _ : state) {
        scope.Restore();
        if (bFlat) {
            FlatFinish(rules, *p, game.GetCharacterPortraitNum(p->m_id) != -1, game.m_cOptions.m_nDifficultyMultiplier);
            p->UpdateToHit();
        } else {
            p->FinishStatistics();
        }
        benchmark::DoNotOptimize(p->m_derivedStats);
    }
    // The finishing must not have added effects (an ability of 0 kills).
    if (p->m_timedEffects.GetCount() != nEffects) {
        state.SkipWithError("the finishing added effects");
    }
}

// ---- loading a creature and its button lists ----

void BM_CreatureLoad(benchmark::State& state)
{
    if (Bench(state) == nullptr) {
        return;
    }
    const std::vector<BYTE> aFile = CasterFile(60, 20);
    CGameObjectArray& objects = g_pTavrelTessel->GetObjectGame()->m_cObjectArray;
    size_t nItems = 0;
    for (auto _ : state) {
        auto* p = new CGameSprite(aFile.data(), static_cast<LONG>(aFile.size()), 0, 0xFFFFFFFFu, 0, 0,
            0x7FFFFFFF, STAND.x, STAND.y, 0);
        nItems = 0;
        for (CItem* pItem : p->m_equipment.m_items) {
            nItems += pItem != nullptr ? 1 : 0;
        }
        CGameObject* pObject = nullptr;
        if (p->m_id != CGameObjectArray::INVALID_INDEX) {
            objects.Delete(p->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        }
        delete p;
    }
    // The 20 items and the fist.
    if (nItems != 21) {
        state.SkipWithError("the creature does not hold its items");
    }
}

// The creature file's records as plain structs.
struct SPlainItem {
    CResRef name;
    WORD aUses[3];
    DWORD nFlags;
};
struct SPlainSpell {
    CResRef name;
    WORD nLevel;
    WORD nKind;
};
struct SPlainCreature {
    BYTE aHeader[CCreWriter::HEADER_SIZE];
    SHORT aSlots[CCreWriter::SLOT_WORDS];
    std::vector<SPlainSpell> aKnown;
    std::vector<SPlainSpell> aMemorized;
    std::vector<SPlainItem> aItems;
};

DWORD PlainDword(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}
WORD PlainWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
CResRef PlainName(const BYTE* p)
{
    char sz[9] = {};
    memcpy(sz, p, 8);
    return CResRef(sz);
}

void BM_CreatureLoadPlain(benchmark::State& state)
{
    if (Bench(state) == nullptr) {
        return;
    }
    const std::vector<BYTE> aFile = CasterFile(60, 20);
    const BYTE* pFile = aFile.data();
    size_t nDemanded = 0;
    for (auto _ : state) {
        SPlainCreature c;
        memcpy(c.aHeader, pFile, sizeof(c.aHeader));
        const BYTE* pSlots = pFile + PlainDword(pFile + 0x2B8);
        for (DWORD n = 0; n < CCreWriter::SLOT_WORDS; n++) {
            c.aSlots[n] = static_cast<SHORT>(PlainWord(pSlots + 2 * n));
        }
        const BYTE* pKnown = pFile + PlainDword(pFile + 0x2A0);
        for (DWORD n = 0, nCount = PlainDword(pFile + 0x2A4); n < nCount; n++, pKnown += 12) {
            c.aKnown.push_back({ PlainName(pKnown), PlainWord(pKnown + 8), PlainWord(pKnown + 10) });
        }
        const BYTE* pMemorized = pFile + PlainDword(pFile + 0x2B0);
        for (DWORD n = 0, nCount = PlainDword(pFile + 0x2B4); n < nCount; n++, pMemorized += 12) {
            c.aMemorized.push_back({ PlainName(pMemorized), PlainWord(pMemorized + 8), 1 });
        }
        const BYTE* pItem = pFile + PlainDword(pFile + 0x2BC);
        for (DWORD n = 0, nCount = PlainDword(pFile + 0x2C0); n < nCount; n++, pItem += 20) {
            c.aItems.push_back(
                { PlainName(pItem), { PlainWord(pItem + 10), PlainWord(pItem + 12), PlainWord(pItem + 14) },
                    PlainDword(pItem + 16) });
        }
        // Each distinct item and spell resource demanded once for the creature and held while it
        // is built (the entries of one name share it), then released.
        std::vector<std::unique_ptr<CItem>> aItems;
        std::vector<std::unique_ptr<CSpell>> aSpells;
        std::vector<CResRef> aNames;
        auto firstOf = [&aNames](const CResRef& name) {
            if (std::find(aNames.begin(), aNames.end(), name) != aNames.end()) {
                return FALSE;
            }
            aNames.push_back(name);
            return TRUE;
        };
        nDemanded = 0;
        for (const SPlainItem& item : c.aItems) {
            if (firstOf(item.name)) {
                aItems.push_back(std::make_unique<CItem>(
                    item.name, item.aUses[0], item.aUses[1], item.aUses[2], 0, item.nFlags));
                nDemanded += aItems.back()->Demand() ? 1 : 0;
            }
        }
        for (const SPlainSpell& spell : c.aMemorized) {
            if (firstOf(spell.name)) {
                aSpells.push_back(std::make_unique<CSpell>(spell.name));
                nDemanded += aSpells.back()->Demand() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(c);
        for (auto& pItem : aItems) {
            pItem->Release();
        }
        for (auto& pSpell : aSpells) {
            pSpell->Release();
        }
    }
    // Two item resources (sword, potion) and the ten spells.
    if (nDemanded != 2 + CASTER_SPELLS) {
        state.SkipWithError("the records were not all demanded");
    }
}

// The mage of the button lists, made on first use: 30 memorised spells and 15 items.
CGameSprite* ButtonCaster(benchmark::State& state)
{
    static CGameSprite* s_pCaster = nullptr;
    CCreatureBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return nullptr;
    }
    if (s_pCaster == nullptr) {
        const std::vector<BYTE> aFile = CasterFile(30, 15, TRUE);
        s_pCaster = new CGameSprite(
            aFile.data(), static_cast<LONG>(aFile.size()), 0, 0xFFFFFFFFu, 0, 0, 0x7FFFFFFF, 500, 100, 0);
        if (s_pCaster->m_id == CGameObjectArray::INVALID_INDEX) {
            delete s_pCaster;
            s_pCaster = nullptr;
        }
    }
    if (s_pCaster == nullptr) {
        state.SkipWithError("the mage was not made");
    }
    return s_pCaster;
}

void BM_ButtonLists(benchmark::State& state)
{
    CGameSprite* p = ButtonCaster(state);
    if (p == nullptr) {
        return;
    }
    INT nRecords = 0;
    for (auto _ : state) {
        std::unique_ptr<CButtonDataList> pSpells(p->GetButtonDataList(2, FALSE));
        std::unique_ptr<CButtonDataList> pItems(p->GetButtonDataList(3, FALSE));
        nRecords = pSpells->GetCount() + pItems->GetCount();
        benchmark::DoNotOptimize(nRecords);
    }
    state.counters["records"] = nRecords;
    if (nRecords == 0) {
        state.SkipWithError("the lists are empty");
    }
}

void BM_ButtonListsPlain(benchmark::State& state)
{
    CGameSprite* p = ButtonCaster(state);
    if (p == nullptr) {
        return;
    }
    INT nRecords = 0;
    for (auto _ : state) {
        CButtonDataList spells;
        CButtonDataList items;
        for (CPtrList& level : p->m_memorizedSpellsMage) {
            POSITION pos = level.GetHeadPosition();
            while (pos != nullptr) {
                const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(level.GetNext(pos));
                CSpell cSpell(pEntry->m_spellId);
                if (!cSpell.Demand()) {
                    continue;
                }
                auto* pRecord = new CButtonData();
                cSpell.GetIcon(&pRecord->m_icon);
                pRecord->m_name = cSpell.GetNameStrRef();
                pRecord->m_abilityId.m_kind = CAbilityId::KIND_SPELL;
                pRecord->m_abilityId.m_spellResRef = pEntry->m_spellId;
                pRecord->m_count = 1;
                spells.AddTail(pRecord);
                cSpell.Release();
            }
        }
        // The slots the item list walks: the worn ones, the quick items and the weapons.
        for (SHORT nSlot = 0; nSlot <= 38; nSlot++) {
            CItem* pItem = nSlot >= 18 && nSlot <= 34 ? nullptr : p->m_equipment.m_items[nSlot];
            if (pItem == nullptr || nSlot == CGameSprite::SLOT_FIST || !pItem->Demand()) {
                continue;
            }
            for (int j = 0; j < pItem->GetAbilityCount(); j++) {
                if (pItem->GetAbility(j).GetLocation() != 3) {
                    continue;
                }
                auto* pRecord = new CButtonData();
                pRecord->m_abilityId.m_kind = CAbilityId::KIND_ITEM;
                pRecord->m_abilityId.m_slot = nSlot;
                pRecord->m_abilityId.m_ability = static_cast<SHORT>(j);
                pRecord->m_count = pItem->GetUsageCount(j);
                items.AddTail(pRecord);
            }
            pItem->Release();
        }
        nRecords = spells.GetCount() + items.GetCount();
        benchmark::DoNotOptimize(nRecords);
    }
    state.counters["records"] = nRecords;
}

// The reference of an update: a position in 1/1024 pixel moved by its step, and the frame
// counters of four layers stepped round their sequence, as a walking figure's are.
struct SPlainWalker {
    LONG x = 320 * 1024;
    LONG y = 320 * 1024;
    LONG dx = 9 * 1024;
    LONG dy = 0;
    WORD aFrames[4] = { 0, 0, 0, 0 };
    WORD nLength = 8;
};

void BM_PlainStepLowerBound(benchmark::State& state)
{
    SPlainWalker w;
    for (auto _ : state) {
        w.x += w.dx;
        w.y += w.dy;
        if (w.x < 40 * 1024 || w.x > 600 * 1024) {
            w.dx = -w.dx;
        }
        for (WORD& f : w.aFrames) {
            f = static_cast<WORD>(f + 1 == w.nLength ? 0 : f + 1);
        }
        benchmark::DoNotOptimize(w);
        benchmark::ClobberMemory();
    }
}

// ---- the drawing ----

// The bench with its display started at the format; NULL (the run skipped) otherwise.
CCreatureBench* DisplayBench(benchmark::State& state, EVidFormat eFormat)
{
    CCreatureBench* pBench = Bench(state);
    if (pBench != nullptr && !pBench->Display(eFormat)) {
        state.SkipWithError("the display did not start");
        return nullptr;
    }
    return pBench;
}

void BM_PaperDollRender(benchmark::State& state, int nLayers, EVidFormat eFormat)
{
    CCreatureBench* pBench = DisplayBench(state, eFormat);
    if (pBench == nullptr) {
        return;
    }
    pBench->Layers(nLayers);
    pBench->Stand();
    CGameSprite& c = pBench->Sprite();
    CGameArea& area = pBench->Bed().Area();
    CVidMode* pMode = pBench->Bed().Mode();
    // The first drawing must change the back surface.
    pBench->Bed().World().FillBackSurface(3);
    const VidRef::Image before = pBench->Bed().BackSurface();
    c.Render(&area, pMode, CVIDOMN_SURFACE_BACK);
    if (pBench->Bed().BackSurface().aBytes == before.aBytes) {
        state.SkipWithError("the figure drew nothing");
        return;
    }
    for (auto _ : state) {
        c.Render(&area, pMode, CVIDOMN_SURFACE_BACK);
    }
}

void BM_PlainCellDraw(benchmark::State& state, EVidFormat eFormat)
{
    CCreatureBench* pBench = DisplayBench(state, eFormat);
    if (pBench == nullptr) {
        return;
    }
    CVidCell& cell = pBench->Cell();
    const RECT rClip = { 0, 0, 640, 480 };
    cell.m_pFrame = nullptr;
    if (!cell.Render(CVIDOMN_SURFACE_BACK, STAND.x, STAND.y, rClip, nullptr, 0, 0, -1)) {
        state.SkipWithError("the surface form answered FALSE");
        return;
    }
    for (auto _ : state) {
        cell.Render(CVIDOMN_SURFACE_BACK, STAND.x, STAND.y, rClip, nullptr, 0, 0, -1);
    }
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_PlainStepLowerBound", BM_PlainStepLowerBound);
    benchmark::RegisterBenchmark("BM_CreatureUpdate/standing", BM_CreatureUpdate, FALSE);
    benchmark::RegisterBenchmark("BM_CreatureUpdate/walking", BM_CreatureUpdate, TRUE);
    ratios.emplace_back("BM_CreatureUpdate/standing", "BM_PlainStepLowerBound");
    ratios.emplace_back("BM_CreatureUpdate/walking", "BM_PlainStepLowerBound");
    benchmark::RegisterBenchmark("BM_CreatureUpdate/fighting", BM_CreatureUpdateFighting);
    ratios.emplace_back("BM_CreatureUpdate/fighting", "BM_CreatureUpdate/standing");
    benchmark::RegisterBenchmark("BM_CreatureUpdate/guarding", BM_CreatureUpdateHolding, SHORT(27));
    ratios.emplace_back("BM_CreatureUpdate/guarding", "BM_CreatureUpdate/standing");
    benchmark::RegisterBenchmark("BM_CreatureUpdate/wandering", BM_CreatureUpdateHolding, SHORT(200));
    ratios.emplace_back("BM_CreatureUpdate/wandering", "BM_CreatureUpdate/standing");
    benchmark::RegisterBenchmark("BM_CreatureUpdate/upkeep", BM_CreatureUpdateUpkeep);
    ratios.emplace_back("BM_CreatureUpdate/upkeep", "BM_CreatureUpdate/standing");
    benchmark::RegisterBenchmark("BM_JumpToPointFlat", BM_JumpToPoint, TRUE);
    benchmark::RegisterBenchmark("BM_JumpToPoint", BM_JumpToPoint, FALSE);
    ratios.emplace_back("BM_JumpToPoint", "BM_JumpToPointFlat");
    benchmark::RegisterBenchmark("BM_StatsCopyReloadLowerBound", BM_StatsCopyReloadLowerBound);
    benchmark::RegisterBenchmark("BM_StatsRebuild", BM_StatsRebuild);
    ratios.emplace_back("BM_StatsRebuild", "BM_StatsCopyReloadLowerBound");
    benchmark::RegisterBenchmark("BM_FinishStatisticsFlat", BM_FinishStatistics, TRUE);
    benchmark::RegisterBenchmark("BM_FinishStatistics", BM_FinishStatistics, FALSE);
    ratios.emplace_back("BM_FinishStatistics", "BM_FinishStatisticsFlat");
    benchmark::RegisterBenchmark("BM_CreatureLoadPlain", BM_CreatureLoadPlain);
    benchmark::RegisterBenchmark("BM_CreatureLoad", BM_CreatureLoad);
    ratios.emplace_back("BM_CreatureLoad", "BM_CreatureLoadPlain");
    benchmark::RegisterBenchmark("BM_ButtonListsPlain", BM_ButtonListsPlain);
    benchmark::RegisterBenchmark("BM_ButtonLists", BM_ButtonLists);
    ratios.emplace_back("BM_ButtonLists", "BM_ButtonListsPlain");
    // Grouped by format, so that the display starts twice in all.
    const struct {
        EVidFormat eFormat;
        const char* szName;
    } aFormats[] = { { EVidFormat::RGB565, "565" }, { EVidFormat::BPP32, "32" } };
    for (const auto& format : aFormats) {
        const std::string sCell = std::string("BM_PlainCellDraw/") + format.szName;
        benchmark::RegisterBenchmark(sCell.c_str(), BM_PlainCellDraw, format.eFormat);
        const std::string sCellBound = std::string("BM_PlainCellDrawLowerBound/") + format.szName;
        benchmark::RegisterBenchmark(sCellBound.c_str(), BM_PlainCellDraw, format.eFormat);
        for (int nLayers : { 1, 4 }) {
            const std::string sName = "BM_PaperDollRender/" + std::to_string(nLayers) + "/" + format.szName;
            benchmark::RegisterBenchmark(sName.c_str(), BM_PaperDollRender, nLayers, format.eFormat);
            ratios.emplace_back(sName, nLayers == 1 ? sCell : sCellBound);
        }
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
    g_pStats.reset();
    g_pBench.reset();
    return nResult;
}
