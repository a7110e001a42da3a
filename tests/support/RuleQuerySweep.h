// RuleQuerySweep: calls every query of a loaded rule set over lists of arguments, for the tests
// that show no table content can crash, hang or read out of bounds (the sanitizers watch the
// calls), for the fuzzer of the rules and for the threaded reading test.
//
// Every query runs over the lists that concern it (class ids, kit words, levels, abilities,
// reputations, spell levels, indices, races, alignments, genders); queries on a creature get a
// stand-in creature registered in the game object's object table, with the class, kit, levels
// and abilities of the combination, dual-classed for the two-class ids in both directions.
// Argument values that the rules treat as broken invariants (the assertions of impossible codes)
// are left out, and only they: an alignment outside the nine codes, a class id without an
// ability table (no KitList kit of it), a class id without a proficiency column, a non-single
// class for GetXPForLevel, class ids that are neither single nor multi-class for the level-up
// counts, spell levels outside the tables, an unknown proficiency id, a start slot outside 0-5.
//
// A few results promised whatever the tables hold are checked (a saving throw within 0-20, at
// most 24 level-up abilities, a class ability table that is a member of the set); each broken
// promise is returned as one line.
//
// Needs g_pTavrelTessel with the set's game object; uses its talk table. Sets its character record
// screen for its own calls when it has none (not with bThreadSafe).
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"

class CRuleTables;

struct SRuleSweepArgs {
    std::vector<BYTE> aClasses;
    std::vector<DWORD> aKits;
    std::vector<BYTE> aLevels;
    std::vector<BYTE> aAbilities;
    std::vector<SHORT> aReputations;
    std::vector<INT> aSpellLevels;
    std::vector<INT> aIndices;
    std::vector<BYTE> aRaces;
    std::vector<BYTE> aGenders;
    // The switch tables ResolveSwitchTable and ResolveSwitchBitmaps are asked about.
    std::vector<std::string> aSwitchTables;
    // How many of the first kit words take the creature through every (old level, new level)
    // pair of aLevels; the others take it through as many pairs as there are levels.
    size_t nFullPairKits = 2;
    // Leaves out the queries that write shared state other than talk-table tokens (the screen's
    // level-up range byte, the expansion flag, the object table's registrations): for callers on
    // several threads at once.
    BOOL bThreadSafe = FALSE;

    // Class 0-21; kit words 0, 0x4000, 0x4005, 0x4000|0xFFFF, 0x80000000, 0xFFFFFFFF; levels 0, 1,
    // 255; abilities 0, 25, 255; reputation -1, 0, 9, 10, 32767; spell levels 0-10; indices -1,
    // 0, INT_MAX; races 0-8, 153, 255; genders 0-3; the switch table "SWITCH" and a missing one.
    static SRuleSweepArgs Standard();
};

// Runs the sweep; the promises it found broken (empty when none).
std::vector<std::string> RunRuleQuerySweep(const CRuleTables& rules, const SRuleSweepArgs& args);

// A uniform 2DA text: default value, every cell sValue, with the columns and rows the queries
// look up (numbers 0-15, class, race, alignment and save labels, the labels of the value tables,
// "SWITCH", "DEFAULT", "*" ...). Written under every table name it makes a set whose every lookup,
// by name or by index, found or not, reads sValue.
std::string RuleSweepUniformTable(const std::string& sValue);
// The names besides the load list that a uniform set also needs: the switch table of the sweep
// and the level-up tables that the abbreviations "0", "-1" and "2147483647" name.
std::vector<std::string> RuleSweepExtraTables();
