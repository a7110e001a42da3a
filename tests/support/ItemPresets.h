// ItemPresets: the ITM files that the item, store, import and start-equipment tests share, made
// with the ITM writer. Every item is type 0 with lore 5 unless said:
//   DMSWORD  type 20, price 100, lore 10, not stackable, animation "SS", one melee ability
//   DMARROW  price 1, stack 40             DMWAND   type 35, price 1000, one ability, 10 charges
//   DMGEM    type 34, price 50             DMCOIN   price 1
//   DMROCK   price 0                       DMFREE   price 0, stack 20
//   DMBAG    type 36                       DMFOOD   replacement item DMROT
//   DMBREAD  no replacement                DMROT    the spoilt food
//   DMSAGE   lore 11                       DMPLAIN  lore 0
//   DMRING   type 10 (a ring)
// and the items the random-treasure placeholders produce: POTN08 (stack 10), MISC07 (gold,
// stack 65535, lore 0), ARROW01 (stack 40), the 20 names of RandomWeaponNames() and the 19 of
// RandomEquipNames().
#pragma once

#include <string>
#include <vector>

#include "CItmWriter.h"
#include "PlTypes.h"

namespace ItemPresets {

// Every preset name, in a fixed order.
std::vector<std::string> Names();
// The description of a preset (an empty item of lore 5 for an unknown name).
SItmFile Item(const std::string& sName);
// The ITM bytes of a description (the writer's failure is a test failure: empty bytes).
std::vector<BYTE> Bytes(const SItmFile& item);
std::vector<BYTE> Bytes(const std::string& sName);
// Writes every preset as "<sFolder>/<NAME>.ITM"; FALSE when a file cannot be written.
BOOL WriteAll(const std::string& sFolder);
// Writes one description as "<sFolder>/<sName>.ITM".
BOOL WriteFile(const std::string& sFolder, const std::string& sName, const SItmFile& item);

// 20 distinct names for a row of RNDWEP and 19 for a row of RNDEQUIP (all generated presets).
std::vector<std::string> RandomWeaponNames();
std::vector<std::string> RandomEquipNames();

// A sword of 1d8+2 (type 20): one melee ability of range 1, speed 2, attack percents
// 40/30/30 (the fight benchmarks' and the creature thread tests' weapon).
SItmFile FighterSword();

// Adds every preset to a record set (RecordSetBuilder or anything with its Record operation).
template <class TSet> void RecordAll(TSet& set)
{
    for (const std::string& sName : Names()) {
        set.Record(sName, "ITM", Bytes(sName));
    }
}

} // namespace ItemPresets
