// CRecordRecipe: game records from JSON recipes through the tkdata writers; fields land where the
// writers put them, defaults stay, and recipes with unknown members, values out of range or the
// wrong JSON types are refused with a message naming the place.
#include "CRecordRecipe.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text without a terminating zero, as in a recipe file read from disk; the "{ not json" case
// below relies on nothing following the last character.
std::vector<BYTE> RecordRecipeText(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

} // namespace

// Makes one record of each kind in turn, chosen by the resource type number. The same vector
// receives them all, and the exact sizes checked along the way hold only because Make replaces the
// earlier contents instead of adding to them.
TEST(CRecordRecipeTest, RecipesBecomeRecordsOfEachKind)
{
    std::vector<BYTE> a;
    std::string sError;

    // An item: header fields, an ability with its feature block.
    ASSERT_TRUE(CRecordRecipe::Make(1005,
        RecordRecipeText(
            R"({ "itemType": 20, "animation": "SS", "price": 100, "maxStackAmount": 1, "lore": 10,
                  "abilities": [ { "type": 1, "attackPercent": [40, 30, 30], "maxCharges": 3,
                                   "effects": [ { "effectId": 17, "param1": 10, "resource": "dmres" } ] } ] })"),
        a, sError))
        << sError;
    // The least an item with one ability and one effect can take: a header of 0x72 bytes, 56 for
    // the ability and 48 for the effect. It has to be an ASSERT, as the reads that follow index
    // the vector without bounds checks.
    ASSERT_GE(a.size(), 0x72u + 56u + 48u);
    EXPECT_EQ(std::memcmp(a.data(), "ITM V1  ", 8), 0);
    EXPECT_EQ(ReadUint16LE(&a[0x1C]), 20);
    EXPECT_EQ(a[0x22], 'S');
    EXPECT_EQ(ReadUint32LE(&a[0x34]), 100u);
    EXPECT_EQ(ReadUint16LE(&a[0x42]), 10);
    EXPECT_EQ(ReadUint16LE(&a[0x68]), 1);
    // The place of the ability is read from the header and not assumed, so the fields after it are
    // found as a reader of the format would find them.
    const DWORD nAbility = ReadUint32LE(&a[0x64]);
    EXPECT_EQ(a[nAbility], 1);
    EXPECT_EQ(ReadUint16LE(&a[nAbility + 0x22]), 3);
    EXPECT_EQ(ReadUint16LE(&a[nAbility + 0x2C]), 40);
    // The ability's own count of effects, which the recipe does not state: it follows from the
    // length of the "effects" list.
    EXPECT_EQ(ReadUint16LE(&a[nAbility + 0x1E]), 1);
    // An ability does not point at its effects directly. It holds the index of its first one,
    // which is multiplied by the 48 bytes of an effect and added to the start of the effect table
    // from the header.
    const DWORD nBlock = ReadUint32LE(&a[0x6A]) + 48u * ReadUint16LE(&a[nAbility + 0x20]);
    EXPECT_EQ(ReadUint16LE(&a[nBlock]), 17);
    EXPECT_EQ(ReadUint32LE(&a[nBlock + 4]), 10u);
    EXPECT_EQ(a[nBlock + 18], 100); // the default probability
    // Names fill eight bytes: the five letters of "dmres" are followed by three zeros, and all
    // eight are compared.
    EXPECT_EQ(std::memcmp(&a[nBlock + 20], "dmres\0\0\0", 8), 0);

    // A spell with two abilities, the first offered by the spell lists (location 2), the second by
    // none.
    ASSERT_TRUE(CRecordRecipe::Make(1006,
        RecordRecipeText(R"({ "level": 3, "abilities": [ { "location": 2, "minCasterLevel": 1 },
                               { "minCasterLevel": 5 } ] })"),
        a, sError))
        << sError;
    EXPECT_EQ(std::memcmp(a.data(), "SPL V1  ", 8), 0);
    EXPECT_EQ(ReadUint16LE(&a[0x34]), 3);
    EXPECT_EQ(ReadUint16LE(&a[0x68]), 2);
    // Reads four bytes at once. In little-endian order 0x00020000 is 00 00 02 00, so this proves
    // both the 2 in byte 0x02 and the zeros around it.
    EXPECT_EQ(ReadUint32LE(&a[ReadUint32LE(&a[0x64])]), 0x00020000u) << "byte 0x02 of the first ability";
    // Abilities of a spell are 40 bytes apart. The second leaves out "location", so its first four
    // bytes are zero.
    EXPECT_EQ(ReadUint32LE(&a[ReadUint32LE(&a[0x64]) + 40]), 0u);
    EXPECT_EQ(ReadUint16LE(&a[ReadUint32LE(&a[0x64]) + 40 + 0x10]), 5);

    // A store of one infinite item, a buy type, a drink and a cure.
    ASSERT_TRUE(CRecordRecipe::Make(1014,
        RecordRecipeText(
            R"({ "sellPercent": 150, "items": [ { "name": "DMSWORD", "charges": [1, 2, 3], "infinite": 1 } ],
                  "buyTypes": [ 20 ], "drinks": [ { "price": 2 } ], "cures": [ { "spell": "DMSPELL", "price": 50 } ] })"),
        a, sError))
        << sError;
    // Header, item, buy type, drink and cure, one of each: 156 + 28 + 4 + 20 + 12 = 220 bytes. An
    // exact match shows that nothing else is written between or after them.
    ASSERT_EQ(a.size(), 0x9Cu + 28u + 4u + 20u + 12u);
    EXPECT_EQ(std::memcmp(a.data(), "STORV1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(&a[0x14]), 150u);
    EXPECT_EQ(std::memcmp(&a[0x9C], "DMSWORD\0", 8), 0);
    // The second of the three charges. They are words, so the first stands two bytes before it, at
    // 10 from the start of the item.
    EXPECT_EQ(ReadUint16LE(&a[0x9C + 12]), 2);
    EXPECT_EQ(ReadUint32LE(&a[0x9C + 24]), 1u);

    // A dialog, an effect, a biography and an area tile map.
    ASSERT_TRUE(CRecordRecipe::Make(1011,
        RecordRecipeText(
            R"j({ "states": [ { "text": 5, "replyCount": 1 } ], "replies": [ { "flags": 8 } ], "actions": [ "A()" ] })j"),
        a, sError))
        << sError;
    // The recipe above needs the raw-string delimiter j, because the action "A()" contains a
    // bracket followed by a quote, which would end a plain raw string early.
    EXPECT_EQ(std::memcmp(a.data(), "DLG V1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(&a[0x08]), 1u);
    EXPECT_EQ(ReadUint32LE(&a[0x2C]), 1u);
    ASSERT_TRUE(
        CRecordRecipe::Make(1016, RecordRecipeText(R"({ "effectId": 17, "resource": "dmres1" })"), a, sError))
        << sError;
    // The signature stands twice at the start, which is why the offset in the check of the effect
    // number has 8 added to it.
    ASSERT_EQ(a.size(), 272u);
    EXPECT_EQ(std::memcmp(a.data(), "EFF V2.0EFF V2.0", 16), 0);
    EXPECT_EQ(ReadUint32LE(&a[8 + 8]), 17u);
    ASSERT_TRUE(CRecordRecipe::Make(1022, RecordRecipeText(R"({ "text": "Born." })"), a, sError)) << sError;
    // A biography is the bare text: no signature, no length and no terminating zero, so the whole
    // file is compared.
    EXPECT_EQ(std::string(a.begin(), a.end()), "Born.");
    ASSERT_TRUE(CRecordRecipe::Make(1001,
        RecordRecipeText(
            R"({ "overlays": [ { "width": 2, "height": 1, "tileSet": "DMTILE", "tiles": [ { "firstIndex": 0 }, { "firstIndex": 1 } ],
                                  "tileIndices": [ 0, 1 ] } ],
                  "doors": [ { "name": "DMDOOR", "cells": [ 1 ], "polygonSet1": [ { "vertices": [ [0, 0], [64, 0], [64, 10] ] } ] } ] })"),
        a, sError))
        << sError;
    // The two counts after the signature are those of the overlays and the doors, one each in the
    // recipe.
    EXPECT_EQ(std::memcmp(a.data(), "WED V1.3", 8), 0);
    EXPECT_EQ(ReadUint32LE(&a[0x08]), 1u);
    EXPECT_EQ(ReadUint32LE(&a[0x0C]), 1u);
    // An area of 64 x 64 pixels (a 3 x 3 tile grid, 2 bytes of explored bits) with its first row
    // of tiles explored, one entry point and one variable.
    ASSERT_TRUE(CRecordRecipe::Make(1010, RecordRecipeText(R"({ "wed": "ZZAR01", "areaType": 67, "rain": 20,
                  "music": { "songs": [ 7, 9, -1, -1, -1, -1, -1, -1, -1, -1 ], "dayAmbient": "ZZDAY", "dayVolume": 60 },
                  "entryPoints": [ { "name": "Gate", "x": 10, "y": 20, "orientation": 4 } ],
                  "variables": [ { "name": "ZZ_COUNT", "value": 3 } ],
                  "width": 64, "height": 64, "exploredRows": 1 })"),
        a, sError))
        << sError;
    EXPECT_EQ(std::memcmp(a.data(), "AREAV1.0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[0x08], "ZZAR01", 6), 0);
    EXPECT_EQ(ReadUint16LE(&a[0x48]), 67);
    EXPECT_EQ(ReadUint16LE(&a[0x4A]), 20);
    EXPECT_EQ(ReadUint32LE(&a[0x6C]), 1u); // entry points
    EXPECT_EQ(ReadUint16LE(&a[0x8C]), 1); // variables
    // The music lies in a block of its own. An offset of 0 would make the reads below hit the
    // area's header, so the test stops there.
    const DWORD nMusic = ReadUint32LE(&a[0xBC]);
    ASSERT_NE(nMusic, 0u);
    EXPECT_EQ(ReadUint32LE(&a[nMusic]), 7u);
    // The third song is -1 in the recipe and keeps all its bits set in the file.
    EXPECT_EQ(ReadUint32LE(&a[nMusic + 8]), 0xFFFFFFFFu);
    // The grid has one tile more than the 32-pixel tiles that fit: 64 / 32 + 1 = 3 a side. Nine
    // tiles at one bit each need two bytes.
    ASSERT_EQ(ReadUint32LE(&a[0x9C]), 2u);
    const DWORD nExplored = ReadUint32LE(&a[0xA0]);
    // Bits count from the lowest, row by row, so the three tiles of the first row are bits 0 to 2,
    // or 0x07.
    EXPECT_EQ(a[nExplored], 0x07);
    EXPECT_EQ(a[nExplored + 1], 0x00);
}

// Runs bad recipes of many kinds through Make. Each case breaks one rule, and its expected
// fragment names the place, with list positions counted from 0, or the rule that was broken.
TEST(CRecordRecipeTest, BadRecipesAreRefusedWithTheirPlace)
{
    struct SCase {
        WORD nType;
        const char* szRecipe;
        const char* szError; // a part of the message
    };
    // Many values lie one step past their limit: 65536 for a word, an hour of 24, a note colour of
    // 8, a volume of 101, nine letters in a resource name, eleven sounds, 33 characters in a
    // character's name. A deviation of 5 is refused with an interval of 8, as half of 8 is 4. Some
    // cases break a link between members, such as "wielded" naming an empty slot, a slot that is
    // no weapon slot, or "hours" given together with "schedule". Errors in a nested creature are
    // reported below "character.creature".
    const SCase cases[] = {
        { 1005, R"({ "itemTyp": 20 })", "unknown member \"itemTyp\"" },
        { 1005, R"({ "itemType": 65536 })", "item.itemType is out of range" },
        { 1005, R"({ "itemType": -1 })", "item.itemType is out of range" },
        { 1005, R"({ "price": "100" })", "item.price must be an integer" },
        { 1005, R"({ "inventoryIcon": "NINECHARS" })", "longer than 8" },
        { 1005, R"({ "abilities": [ { "effects": [ { "effectid": 1 } ] } ] })",
            "item.abilities[0].effects[0]: unknown member" },
        { 1005, R"({ "abilities": [ { "attackPercent": [ 1, 2 ] } ] })", "a list of 3 integers" },
        { 1005, R"([ 1, 2 ])", "must be an object" },
        { 1005, "{ not json", "not JSON" },
        { 1014, R"({ "items": [ { "count": -3 } ] })", "store.items[0].count is out of range" },
        { 1001, R"({ "doors": [ { "polygonSet1": [ { "vertices": [ [1] ] } ] } ] })", "must be [x, y]" },
        { 1022, R"({ "text": 5 })", "biography.text must be a string" },
        { 1010, R"({ "music": { "songs": [ 1, 2 ] } })", "a list of 10 integers" },
        { 1010, R"({ "entryPoints": [ { "nam": "Gate" } ] })", "area.entryPoints[0]: unknown member" },
        { 1008, R"({})", "no record recipe for resource type 1008" },
        { 1009, R"({ "items": [ { "slot": "hand", "resource": "DMSWORD" } ] })", "creature.items[0] needs a known" },
        { 1009, R"({ "items": [ { "slot": "armor" } ] })", "creature.items[0] needs a known" },
        { 1009, R"({ "items": [ { "slot": "armor", "resource": "A" }, { "slot": "armor", "resource": "B" } ] })",
            "creature.items[1]: slot \"armor\" is filled twice" },
        { 1009, R"({ "items": [ { "slot": "armor", "resource": "A" } ], "wielded": "weapon2" })",
            "must name a filled weapon slot" },
        { 1009, R"({ "items": [ { "slot": "armor", "resource": "A" } ], "wielded": "armor" })",
            "must name a filled weapon slot" },
        { 1005, R"({ "abilities": [ { "shooting": [ 1, 0 ] } ] })", "a list of 3 integers" },
        { 1006, R"({ "abilities": [ { "location": 256 } ] })", "spell.abilities[0].location is out of range" },
        { 1009, R"({ "knownSpells": [ { "level": 1 } ] })", "creature.knownSpells[0] needs a \"resource\"" },
        { 1009, R"({ "knownSpells": [ { "resource": "A", "kind": 3 } ] })", "a \"kind\" of 0 to 2" },
        { 1009, R"({ "thac0": 200 })", "creature.thac0 is out of range" },
        { 1009, R"({ "saves": [ 1, 2, 3 ] })", "a list of 5 integers" },
        { 1009, R"({ "soundSet": [ { "index": 100, "line": 5 } ] })",
            "creature.soundSet[0] needs an \"index\" of 0 to 99" },
        { 1009, R"({ "memorization": [ { "slots": 1, "spells": [ { "resource": "A" }, { "resource": "B" } ] } ] })",
            "creature.memorization[0] needs a \"kind\" of 0 to 2 and no more \"spells\" than \"slots\"" },
        { 1009, R"({ "memorization": [ { "slots": 1, "spells": [ { "available": 1 } ] } ] })",
            "creature.memorization[0].spells[0] needs a \"resource\"" },
        { 1018, R"({ "signature": "CHR V2.2", "creature": {} })", "character.signature must be" },
        { 1018, R"({ "signature": "CHR V2.0" })", "character.creature must be a creature recipe" },
        { 1018, R"({ "signature": "CHR V2.0", "name": "A name of thirty-three characters", "creature": {} })",
            "character.name is longer than 32" },
        { 1018, R"({ "signature": "CHR V2.0", "creature": { "clas": 2 } })",
            "character.creature: unknown member \"clas\"" },
        { 1010, R"({ "sounds": [ { "sounds": [] } ] })", "area.sounds[0]: 1 to 10 sounds" },
        { 1010, R"({ "sounds": [ { "sounds": ["A","B","C","D","E","F","G","H","I","J","K"] } ] })",
            "area.sounds[0]: 1 to 10 sounds" },
        { 1010, R"({ "sounds": [ { "sounds": ["A"], "volume": 101 } ] })", "area.sounds[0].volume is 0 to 100" },
        { 1010, R"({ "sounds": [ { "sounds": ["A", "B"], "flags": 3 } ] })", "a looped sound has one sound" },
        { 1010, R"({ "sounds": [ { "sounds": ["A"], "flags": 32 } ] })", "area.sounds[0].flags has unknown bits" },
        { 1010, R"({ "sounds": [ { "sounds": ["A"], "interval": 8, "deviation": 5 } ] })",
            "deviation is at most half the interval" },
        { 1010, R"({ "sounds": [ { "sounds": ["A"], "hours": [6, 24] } ] })", "area.sounds[0].hours are 0 to 23" },
        { 1010, R"({ "sounds": [ { "sounds": ["A"], "hours": [6] } ] })", "a list of 2 integers" },
        { 1010, R"({ "sounds": [ { "sounds": ["A"], "hours": [6, 7], "schedule": 1 } ] })",
            "hours and schedule exclude each other" },
        { 1010, R"({ "sounds": [ { "sounds": ["NINECHARS"] } ] })", "a resource name of 1 to 8" },
        { 1010, R"({ "sounds": [ { "sounds": ["A"], "range": 65536 } ] })", "area.sounds[0].range is out of range" },
        { 1010, R"({ "statics": [ { "x": 1 } ] })", "area.statics[0] needs an \"animation\"" },
        { 1010, R"({ "statics": [ { "animation": "A", "translucency": 256 } ] })",
            "area.statics[0].translucency is 0 to 255" },
        { 1010, R"({ "statics": [ { "animation": "A", "chance": 101 } ] })", "area.statics[0].chance is 0 to 100" },
        { 1010, R"({ "statics": [ { "animation": "A", "period": 256 } ] })", "area.statics[0].period is out of range" },
        { 1010, R"({ "statics": [ { "animation": "A", "height": 32768 } ] })", "area.statics[0].height is out of range" },
        { 1010, R"({ "statics": [ { "animation": "A", "flags": 32 } ] })", "area.statics[0].flags has unknown bits" },
        { 1010, R"({ "statics": [ { "animation": "A", "tint": 1 } ] })", "area.statics[0]: unknown member \"tint\"" },
        { 1010, R"({ "notes": [ { "text": 1, "flags": 2 } ] })", "area.notes[0].flags has unknown bits" },
        { 1010, R"({ "notes": [ { "text": 1, "colour": 8 } ] })", "area.notes[0].colour is 0 to 7" },
        { 1010, R"({ "notes": [ { "x": 65536 } ] })", "area.notes[0].x is out of range" },
        { 1010, R"({ "notes": [ { "text": -1 } ] })", "area.notes[0].text" },
    };
    for (const SCase& c : cases) {
        // The recipe text itself marks the failing case, since several cases share a type and a
        // message.
        SCOPED_TRACE(c.szRecipe);
        std::vector<BYTE> a;
        std::string sError;
        EXPECT_FALSE(CRecordRecipe::Make(c.nType, RecordRecipeText(c.szRecipe), a, sError));
        // Looks for a fragment only, so the wording around it may change while the place and the
        // rule must stay in the message.
        EXPECT_NE(sError.find(c.szError), std::string::npos) << sError;
    }
}

// Exploration can also be given as a corner. Tiles are numbered along the rows of the 3 x 3 grid,
// so a tile stays unexplored only if both its column and its row are at or past the corner's.
TEST(CRecordRecipeTest, AnUnexploredCornerLeavesOnlyTheTilesRightOfAndBelowItUnexplored)
{
    // 64 x 64 pixels: a 3 x 3 grid; the corner (32, 32) leaves tiles 4, 5, 7 and 8 unexplored.
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(
        1010, RecordRecipeText(R"({ "width": 64, "height": 64, "unexploredCorner": [32, 32] })"), a, sError))
        << sError;
    ASSERT_EQ(ReadUint32LE(&a[0x9C]), 2u);
    const DWORD nExplored = ReadUint32LE(&a[0xA0]);
    // 0x4F is 0100 1111 in bits: 0 to 3 for the first row and the left tile of the second, 6 for
    // the left tile of the third. Tile 8 would be bit 0 of the next byte, which is therefore zero.
    EXPECT_EQ(a[nExplored], 0x4F); // tiles 0-3 and 6
    EXPECT_EQ(a[nExplored + 1], 0x00);
    // "exploredRows" describes the same bits in another way, so a recipe with both is refused and
    // not settled by precedence.
    EXPECT_FALSE(CRecordRecipe::Make(1010,
        RecordRecipeText(R"({ "width": 64, "height": 64, "unexploredCorner": [32, 32], "exploredRows": 1 })"),
        a, sError));
}

// Places one recipe on three screen sizes. Its coordinates are written for 640 x 480, and the
// anchor decides how the extra width and height are used; a panel without an anchor stays where it
// is.
TEST(CRecordRecipeTest, LayoutsArePlacedForTheirScreenByTheirAnchors)
{
    // Covers the panel anchors and the case of none, plus a panel whose controls have anchors of
    // their own, which act within the panel and not on the screen. The order of the panels
    // matters, as the expected numbers are matched to them by position.
    const std::vector<BYTE> aRecipe = RecordRecipeText(R"({ "panels": [
        { "id": 0, "anchor": "left", "x": 0, "y": 0, "width": 64, "height": 480 },
        { "id": 1, "anchor": "right", "x": 576, "y": 0, "width": 64, "height": 480 },
        { "id": 4, "anchor": "bottom", "x": 64, "y": 390, "width": 512, "height": 90, "controls": [
            { "id": 3, "kind": "textDisplay", "anchor": "stretch", "x": 8, "y": 4, "width": 480, "height": 80 },
            { "id": 4, "kind": "scrollBar", "anchor": "right", "x": 494, "y": 4, "width": 12, "height": 80, "linked": 3 } ] },
        { "id": 25, "anchor": "centre", "x": 170, "y": 150, "width": 300, "height": 120 },
        { "id": 28, "anchor": "topRight", "x": 576, "y": 0, "width": 64, "height": 64 },
        { "id": 9, "x": 10, "y": 20, "width": 30, "height": 40 } ] })");
    struct SCase {
        DWORD nWidth, nHeight;
        // x, y, width, height of each panel in order, then the two controls' x and width.
        std::vector<WORD> aPanels;
        // Only x and width: the bottom panel keeps its height of 90 on each screen, so its
        // controls have no extra height to share out.
        WORD aControls[4];
    };
    // At 800 x 600 there are 160 more columns and 120 more rows. The left panel grows from 480 to
    // 600 high; the right one also moves from 576 to 736. The bottom one moves from 390 to 510 and
    // widens from 512 to 672. The centred one moves by half of each, to 250 and 210. In the bottom
    // panel the stretched control widens from 480 to 640 and the scroll bar moves from 494 to 654.
    const SCase aCases[] = {
        { 640, 480, { 0, 0, 64, 480, 576, 0, 64, 480, 64, 390, 512, 90, 170, 150, 300, 120, 576, 0, 64, 64, 10, 20, 30, 40 },
            { 8, 480, 494, 12 } },
        { 800, 600, { 0, 0, 64, 600, 736, 0, 64, 600, 64, 510, 672, 90, 250, 210, 300, 120, 736, 0, 64, 64, 10, 20, 30, 40 },
            { 8, 640, 654, 12 } },
        { 1024, 768,
            { 0, 0, 64, 768, 960, 0, 64, 768, 64, 678, 896, 90, 362, 294, 300, 120, 960, 0, 64, 64, 10, 20, 30, 40 },
            { 8, 864, 878, 12 } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nWidth);
        std::vector<BYTE> a;
        std::string sError;
        ASSERT_TRUE(CRecordRecipe::MakeLayout(c.nWidth, c.nHeight, aRecipe, a, sError)) << sError;
        ASSERT_EQ(ReadUint32LE(&a[8]), 6u);
        const DWORD nPanels = ReadUint32LE(&a[16]);
        for (DWORD n = 0; n < 6; n++) {
            // Panel records are 28 bytes apart; x, y, width and height are four words in a row
            // from byte 4.
            const BYTE* p = &a[nPanels + 28 * n];
            EXPECT_EQ(ReadUint16LE(p + 4), c.aPanels[4 * n]) << n;
            EXPECT_EQ(ReadUint16LE(p + 6), c.aPanels[4 * n + 1]) << n;
            EXPECT_EQ(ReadUint16LE(p + 8), c.aPanels[4 * n + 2]) << n;
            EXPECT_EQ(ReadUint16LE(p + 10), c.aPanels[4 * n + 3]) << n;
        }
        const DWORD nControls = ReadUint32LE(&a[12]);
        for (DWORD n = 0; n < 2; n++) {
            // Controls need one step more than panels: the table holds entries of eight bytes, and
            // the first four of each give the offset of the control's record.
            const BYTE* pRecord = &a[ReadUint32LE(&a[nControls + 8 * n])];
            EXPECT_EQ(ReadUint16LE(pRecord + 4), c.aControls[2 * n]) << n;
            EXPECT_EQ(ReadUint16LE(pRecord + 8), c.aControls[2 * n + 1]) << n;
        }
    }
    // The 640 x 480 placement is the plain layout's.
    std::vector<BYTE> aPlain, aPlaced;
    std::string sError;
    // Make accepts the same recipe, anchors included. The comparison below shows that at the size
    // the recipe is written for no anchor moves or resizes anything.
    ASSERT_TRUE(CRecordRecipe::Make(1002, aRecipe, aPlain, sError)) << sError;
    ASSERT_TRUE(CRecordRecipe::MakeLayout(640, 480, aRecipe, aPlaced, sError)) << sError;
    EXPECT_EQ(aPlain, aPlaced);
    // A screen smaller than 640 x 480 is refused, so the extra width and height that the anchors
    // share out cannot be negative.
    EXPECT_FALSE(CRecordRecipe::MakeLayout(320, 200, aRecipe, aPlaced, sError));
    EXPECT_FALSE(CRecordRecipe::MakeLayout(800, 600,
        RecordRecipeText(
            R"({ "panels": [ { "id": 0, "anchor": "middle", "x": 0, "y": 0, "width": 1, "height": 1 } ] })"),
        aPlaced, sError));
    EXPECT_NE(sError.find("anchor"), std::string::npos) << sError;
}

// A creature's items: records in the game's slot order (helmet, armour, shield, ..., weapons),
// each slot word pointing at its record; the wielded weapon slot and ability in words 38 and 39.
// An item ability's shooting markers follow its attack percentages; a missile's launcher is its
// byte 0x10.
TEST(CRecordRecipeTest, CreaturesCarryTheirItemsInSlotOrderAndAbilitiesTheirShootingMarkers)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1009, RecordRecipeText(R"({ "animationId": 20736, "items": [
                    { "slot": "weapon2", "resource": "ZZBOW" },
                    { "slot": "shield", "resource": "ZZSHLD", "flags": 1 },
                    { "slot": "helmet", "resource": "ZZHELM" },
                    { "slot": "misc3", "resource": "ZZGEM" } ],
                  "wielded": "weapon2", "wieldedAbility": 1 })"),
        a, sError))
        << sError;
    // Three header fields lead to the items: the offset of the slot words, the offset of the item
    // records and the number of records.
    const DWORD nSlots = ReadUint32LE(&a[0x2B8]);
    const DWORD nItems = ReadUint32LE(&a[0x2BC]);
    ASSERT_EQ(ReadUint32LE(&a[0x2C0]), 4u);
    // 724 bytes of header, 40 slot words of two bytes and four item records of 20. The last two of
    // the 40 words are not slots but the wielded weapon and its ability.
    ASSERT_EQ(a.size(), 724u + 80u + 4u * 20u);
    struct SSlot {
        int nWord;
        int nRecord; // -1: empty
        const char* szName;
    };
    // The recipe lists the bow first, yet its record is number 2, because records follow the
    // slots: helmet at word 0, shield at 2, weapon2 at 10, misc3 at 20. The empty slots in the
    // list show that gaps use no record.
    const SSlot slots[] = { { 0, 0, "ZZHELM" }, { 1, -1, "" }, { 2, 1, "ZZSHLD" }, { 9, -1, "" }, { 10, 2, "ZZBOW" },
        { 20, 3, "ZZGEM" }, { 37, -1, "" } };
    for (const SSlot& slot : slots) {
        SCOPED_TRACE(slot.nWord);
        // The cast gives the word its sign back: an empty slot is stored as 0xFFFF and compares as
        // -1.
        EXPECT_EQ(static_cast<SHORT>(ReadUint16LE(&a[nSlots + 2 * slot.nWord])), slot.nRecord);
        // An empty slot has no record to look at; an index of -1 would point 20 bytes before the
        // table.
        if (slot.nRecord >= 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a[nItems + 20 * slot.nRecord])), slot.szName);
        }
    }
    EXPECT_EQ(ReadUint32LE(&a[nItems + 20 + 0x10]), 1u); // the shield's flags
    // The wielded slot is counted among the weapon slots from 0, so "weapon2" is stored as 1 and
    // not as its slot word 10.
    EXPECT_EQ(ReadUint16LE(&a[nSlots + 2 * 38]), 1); // weapon slot 2
    EXPECT_EQ(ReadUint16LE(&a[nSlots + 2 * 39]), 1);
    // The sound set: the entries given, -1 (no line) everywhere else.
    ASSERT_TRUE(CRecordRecipe::Make(1009,
        RecordRecipeText(R"({ "soundSet": [ { "index": 0, "line": 31000 }, { "index": 26, "line": 31001 },
                                            { "index": 99, "line": 0 } ] })"),
        a, sError))
        << sError;
    for (const auto& entry : { std::pair<int, DWORD> { 0, 31000u }, { 1, 0xFFFFFFFFu }, { 25, 0xFFFFFFFFu },
             { 26, 31001u }, { 32, 0xFFFFFFFFu }, { 98, 0xFFFFFFFFu }, { 99, 0u } }) {
        EXPECT_EQ(ReadUint32LE(&a[0xA4 + 4 * entry.first]), entry.second) << entry.first;
    }
    // The memorised spells: level records in order, each pointing at its own run of spells.
    ASSERT_TRUE(CRecordRecipe::Make(1009,
        RecordRecipeText(R"({ "memorization": [
            { "level": 0, "kind": 1, "slots": 3, "spells": [ { "resource": "ZZDART" }, { "resource": "ZZGLOW", "available": 0 } ] },
            { "level": 1, "kind": 0, "slots": 1, "spells": [ { "resource": "ZZMEND" } ] } ] })"),
        a, sError))
        << sError;
    {
        const DWORD nLevels = ReadUint32LE(&a[0x2A8]);
        const DWORD nSpells = ReadUint32LE(&a[0x2B0]);
        ASSERT_EQ(ReadUint32LE(&a[0x2AC]), 2u);
        ASSERT_EQ(ReadUint32LE(&a[0x2B4]), 3u);
        // What each 16-byte level record should hold. The second level starts at spell 2, because
        // the first has two spells; its three slots do not count for this.
        const struct {
            WORD nLevel, nSlots, nKind;
            DWORD nFirst, nCount;
        } levels[] = { { 0, 3, 1, 0, 2 }, { 1, 1, 0, 2, 1 } };
        for (DWORD k = 0; k < 2; k++) {
            const BYTE* p = &a[nLevels + 16 * k];
            EXPECT_EQ(ReadUint16LE(p), levels[k].nLevel) << k;
            EXPECT_EQ(ReadUint16LE(p + 2), levels[k].nSlots) << k;
            // The number of slots is stored twice in a row, and the recipe's single "slots" has to
            // reach both words.
            EXPECT_EQ(ReadUint16LE(p + 4), levels[k].nSlots) << k;
            EXPECT_EQ(ReadUint16LE(p + 6), levels[k].nKind) << k;
            EXPECT_EQ(ReadUint32LE(p + 8), levels[k].nFirst) << k;
            EXPECT_EQ(ReadUint32LE(p + 12), levels[k].nCount) << k;
        }
        // The flag is 1 for a spell ready to cast, which is the default; only "available": 0
        // clears it. The spells of both levels share one table, in the order of their levels.
        const struct {
            const char* szName;
            WORD nFlags;
        } spells[] = { { "ZZDART", 1 }, { "ZZGLOW", 0 }, { "ZZMEND", 1 } };
        for (DWORD k = 0; k < 3; k++) {
            // The length of 6 is given because all three names have six letters; a name of another
            // length would need its own.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a[nSpells + 12 * k]), 6), spells[k].szName) << k;
            EXPECT_EQ(ReadUint16LE(&a[nSpells + 12 * k + 8]), spells[k].nFlags) << k;
        }
    }
    // Unarmed without "wielded".
    ASSERT_TRUE(CRecordRecipe::Make(
        1009, RecordRecipeText(R"({ "items": [ { "slot": "weapon1", "resource": "ZZBOW" } ] })"), a, sError));
    // 1000 takes the place of a weapon slot number. The bow in weapon1 is not picked up by itself,
    // since that would store 0.
    EXPECT_EQ(ReadUint16LE(&a[ReadUint32LE(&a[0x2B8]) + 2 * 38]), 1000);

    ASSERT_TRUE(CRecordRecipe::Make(1005,
        RecordRecipeText(R"({ "itemType": 15, "abilities": [ { "type": 4, "shooting": [ 1, 0, 258 ] } ] })"),
        a, sError))
        << sError;
    const DWORD nAbility = ReadUint32LE(&a[0x64]);
    EXPECT_EQ(ReadUint16LE(&a[nAbility + 0x32]), 1);
    EXPECT_EQ(ReadUint16LE(&a[nAbility + 0x34]), 0);
    // 258 is 0x0102, so it comes back whole only if the marker is stored as two bytes in the right
    // order.
    EXPECT_EQ(ReadUint16LE(&a[nAbility + 0x36]), 258);
    // A missile names the launcher it needs.
    ASSERT_TRUE(CRecordRecipe::Make(1005,
        RecordRecipeText(R"({ "itemType": 5, "abilities": [ { "type": 2, "launcher": 1 } ] })"), a, sError))
        << sError;
    EXPECT_EQ(a[ReadUint32LE(&a[0x64]) + 0x10], 1);
}

// A character file: the signature and name before the creature image, which holds the recipe's
// known spells and the header numbers the character sheet reads, and is the creature recipe's own
// file from byte 100 on.
TEST(CRecordRecipeTest, CharacterFilesWrapACreatureWithItsSheetNumbersAndSpells)
{
    // Shared by both recipes below, so that the creature file and the creature inside the
    // character file can be compared byte for byte. The values are chosen to differ within each
    // list, so swapped fields show up.
    const std::string sCreature = R"({ "experience": 1234, "levels": [ 3, 0, 0 ], "class": 4, "effectVersion": 1,
        "thac0": -2, "armorClass": -3, "attacks": 2, "saves": [ 11, 12, 13, 14, 15 ], "magicResistance": -5, "lore": 9,
        "thiefSkills": [ 1, 2, 3, 4, 5, 6, 7 ],
        "knownSpells": [ { "resource": "ZZSPELL", "level": 1, "kind": 1 }, { "resource": "ZZPRAY", "kind": 0 } ],
        "items": [ { "slot": "weapon1", "resource": "ZZBOW", "flags": 1 } ] })";
    std::vector<BYTE> aCre;
    std::vector<BYTE> aChr;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1009, RecordRecipeText(sCreature), aCre, sError)) << sError;
    ASSERT_TRUE(CRecordRecipe::Make(1018,
        RecordRecipeText(
            R"({ "signature": "CHR V1.0", "name": "Zed of Nowhere", "creature": )" + sCreature + "}"),
        aChr, sError))
        << sError;
    ASSERT_EQ(aChr.size(), 100 + aCre.size());
    EXPECT_EQ(std::string(aChr.begin(), aChr.begin() + 8), "CHR V1.0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&aChr[8])), "Zed of Nowhere");
    // The name has 32 bytes from byte 8, so this field follows directly at 0x28. It gives where
    // the creature starts, and the next one gives its length.
    EXPECT_EQ(ReadUint32LE(&aChr[0x28]), 100u);
    EXPECT_EQ(ReadUint32LE(&aChr[0x2C]), aCre.size());
    EXPECT_TRUE(std::equal(aCre.begin(), aCre.end(), aChr.begin() + 100));

    const BYTE* p = aCre.data();
    EXPECT_EQ(ReadUint32LE(p + 0x18), 1234u);
    EXPECT_EQ(p[0x33], 1);
    // Single bytes, the negative ones in two's complement: thac0 -2 is 0xFE and magic resistance
    // -5 is 0xFB. The first and last of the five saves stand at 0x54 and 0x58. The seven thief
    // skills, 1 to 7, are not stored side by side: the first goes to 0x6A, the second to 0x67 and
    // the fifth to 0x45.
    const std::pair<DWORD, BYTE> bytes[] = { { 0x52, 0xFE }, { 0x53, 2 }, { 0x54, 11 }, { 0x58, 15 }, { 0x5D, 0xFB },
        { 0x66, 9 }, { 0x6A, 1 }, { 0x67, 2 }, { 0x69, 3 }, { 0x68, 4 }, { 0x45, 5 }, { 0x64, 6 }, { 0x65, 7 } };
    for (const auto& [nOffset, nValue] : bytes) {
        EXPECT_EQ(p[nOffset], nValue) << std::hex << nOffset;
    }
    // One "armorClass" fills two words. -3 is 0xFFFD as a word, so it must be widened with its
    // sign.
    EXPECT_EQ(ReadUint16LE(p + 0x46), 0xFFFDu) << "the natural armour class";
    EXPECT_EQ(ReadUint16LE(p + 0x48), 0xFFFDu) << "the effective armour class";
    ASSERT_EQ(ReadUint32LE(p + 0x2A4), 2u);
    // Known spells are records of 12 bytes: eight for the name, then two words, the second of
    // which is the kind. They keep the order of the recipe.
    const DWORD nKnown = ReadUint32LE(p + 0x2A0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + nKnown)), "ZZSPELL");
    EXPECT_EQ(ReadUint16LE(p + nKnown + 8), 1);
    EXPECT_EQ(ReadUint16LE(p + nKnown + 10), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + nKnown + 12)), "ZZPRAY");
    EXPECT_EQ(ReadUint16LE(p + nKnown + 12 + 10), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x2C0), 1u);
}

// A projectile: each kind's record of its size, the fields at their offsets, names zero-filled;
// a member of a part the kind lacks and a kind outside 1-3 are refused.
TEST(CRecordRecipeTest, ProjectilesAreRecordsOfTheirKindsSize)
{
    std::vector<BYTE> a;
    std::string sError;
    struct SCase {
        const char* szRecipe;
        size_t nSize;
    };
    // A higher kind contains the parts of the lower ones: 256 bytes for the base, 256 more for the
    // flight part and 256 more for the area part. That is why kind 3 may still set "directions".
    const SCase cases[] = {
        { R"({ "kind": 1, "speed": 7, "arrivalSound": "ZZHIT" })", 256 },
        { R"({ "kind": 2, "speed": 12, "flags": 1, "particleKind": 9, "animation": "ZZARROW", "directions": 9,
               "colors": [1, 2, 3, 4, 5, 6, 7], "spawnEffects": [ { "effect": "ZZPUFF", "period": 3 } ] })",
            512 },
        { R"({ "kind": 3, "speed": 5, "directions": 5, "areaFlags": 4, "explosionRadius": -1, "coneWidth": 90 })",
            768 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szRecipe);
        ASSERT_TRUE(CRecordRecipe::Make(1021, RecordRecipeText(c.szRecipe), a, sError)) << sError;
        ASSERT_EQ(a.size(), c.nSize);
        EXPECT_EQ(std::memcmp(a.data(), "PRO V1.0", 8), 0);
        // The kind is stored as a word, and as each part takes 256 bytes it equals the size
        // divided by 256: 768 gives 3.
        EXPECT_EQ(ReadUint16LE(&a[0x08]), c.nSize / 256);
    }
    // The last case's area part, the second's flight part.
    EXPECT_EQ(ReadUint32LE(&a[0x200]), 4u);
    // A radius of -1 is accepted and stored as a word with all bits set.
    EXPECT_EQ(ReadUint16LE(&a[0x206]), 0xFFFF);
    EXPECT_EQ(ReadUint16LE(&a[0x224]), 90);
    EXPECT_EQ(a[0x217], 0xFF); // no fireball
    // "directions" belongs to the flight part, so it has the same offset in kind 3 as in kind 2
    // below.
    EXPECT_EQ(a[0x133], 5);
    // Made again because the vector still holds the last case of the loop, the one with the area
    // part.
    ASSERT_TRUE(CRecordRecipe::Make(1021, RecordRecipeText(cases[1].szRecipe), a, sError)) << sError;
    EXPECT_EQ(ReadUint16LE(&a[0x0A]), 12);
    EXPECT_EQ(ReadUint32LE(&a[0x0C]), 1u);
    EXPECT_EQ(ReadUint16LE(&a[0x28]), 9);
    EXPECT_EQ(std::memcmp(&a[0x104], "ZZARROW\0", 8), 0);
    EXPECT_EQ(a[0x10C], 0); // no shadow
    // The seven colours are single bytes from 0x124 to 0x12A; the first and the last are checked.
    EXPECT_EQ(a[0x124], 1);
    EXPECT_EQ(a[0x12A], 7);
    EXPECT_EQ(a[0x133], 9);
    EXPECT_EQ(std::memcmp(&a[0x136], "ZZPUFF\0\0", 8), 0);
    // The period stands 24 bytes after the first effect name, which leaves room for three names of
    // eight bytes. A fourth spawn effect is among the refused recipes below.
    EXPECT_EQ(ReadUint16LE(&a[0x14E]), 3);
    EXPECT_EQ(a[0x200 - 1], 0);

    // In turn: a kind that does not exist, a flight member in kind 1, an area member in kind 2, a
    // name of 13 letters and one spawn effect too many.
    for (const char* szBad : { R"({ "kind": 4 })", R"({ "kind": 1, "animation": "ZZARROW" })",
             R"({ "kind": 2, "areaFlags": 1 })", R"({ "kind": 2, "animation": "ZZTOOLONGNAME" })",
             R"({ "kind": 2, "spawnEffects": [ {}, {}, {}, {} ] })" }) {
        SCOPED_TRACE(szBad);
        // Emptied before each recipe, so that a message left by the one before cannot satisfy the
        // check for a message.
        sError.clear();
        EXPECT_FALSE(CRecordRecipe::Make(1021, RecordRecipeText(szBad), a, sError));
        EXPECT_FALSE(sError.empty());
    }
}

// A visual-effect cell: 492 bytes, each field at its offset, names zero-filled; orientations,
// orientation and frame rate outside what the cell uses, too-long names and unknown members are
// refused.
TEST(CRecordRecipeTest, VisualCellsAreWrittenFieldByField)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1019,
        RecordRecipeText(R"({ "animation": "ZZSPARK", "shadow": "ZZSHADE", "displayFlags": 65552,
            "sequenceFlags": 11, "xOffset": -4, "yOffset": 6, "offsetFlags": 1, "frameRate": 20,
            "orientations": 8, "orientation": 3, "orientationMode": 2, "palette": "ZZPAL", "height": 12,
            "lightSpotWidth": 24, "lightSpotHeight": 18, "lightSpotIntensity": 160, "duration": 90,
            "firstSequence": 2, "secondSequence": 3, "currentSequence": 1, "startSound": "ZZSTART",
            "durationSound": "ZZHUM", "overlay": "ZZTOP", "endingSequence": 4, "endingSound": "ZZEND" })"),
        a, sError))
        << sError;
    ASSERT_EQ(a.size(), 492u);
    EXPECT_EQ(std::memcmp(a.data(), "VVC V1.0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[0x08], "ZZSPARK\0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[0x10], "ZZSHADE\0", 8), 0);
    struct SField {
        size_t nOffset;
        DWORD nValue;
    };
    // The numeric fields, each a full 32 bits wide. 65552 is 0x10010, and the x offset of -4 reads
    // back as 0xFFFFFFFC, so the sign reaches the upper bytes.
    const SField fields[] = { { 0x18, 0x10010 }, { 0x20, 11 }, { 0x28, 0xFFFFFFFC }, { 0x2C, 6 }, { 0x30, 1 },
        { 0x34, 20 }, { 0x38, 8 }, { 0x3C, 3 }, { 0x40, 2 }, { 0x4C, 12 }, { 0x50, 24 }, { 0x54, 18 },
        { 0x58, 160 }, { 0x5C, 90 }, { 0x68, 2 }, { 0x6C, 3 }, { 0x70, 1 }, { 0x90, 4 } };
    for (const SField& f : fields) {
        EXPECT_EQ(ReadUint32LE(&a[f.nOffset]), f.nValue) << f.nOffset;
    }
    EXPECT_EQ(std::memcmp(&a[0x44], "ZZPAL\0\0\0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[0x78], "ZZSTART\0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[0x80], "ZZHUM\0\0\0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[0x88], "ZZTOP\0\0\0", 8), 0);
    EXPECT_EQ(std::memcmp(&a[0x94], "ZZEND\0\0\0", 8), 0);
    // From 0x9C to the end of the 492 bytes nothing is set from the recipe: all 336 bytes must be
    // zero.
    EXPECT_EQ(std::count(a.begin() + 0x9C, a.end(), 0), 492 - 0x9C);
    // The defaults: drawn, rate 15, first sequence 1.
    ASSERT_TRUE(CRecordRecipe::Make(1019, RecordRecipeText(R"({ "animation": "ZZSPARK" })"), a, sError)) << sError;
    // A cell with no "sequenceFlags" gets 8 and not 0. The 11 given above includes that bit, as 8
    // + 2 + 1; a recipe that sets the flags replaces the default and has to include 8 itself.
    EXPECT_EQ(ReadUint32LE(&a[0x20]), 8u);
    EXPECT_EQ(ReadUint32LE(&a[0x34]), 15u);
    EXPECT_EQ(ReadUint32LE(&a[0x68]), 1u);

    // Covers values no cell may have, such as 5 orientations or a frame rate of 0 or 30, and also
    // a duration of 4294967296, one more than 32 bits can hold.
    for (const char* szBad : { R"({ "orientations": 5 })", R"({ "orientation": 16 })", R"({ "frameRate": 0 })",
             R"({ "frameRate": 30 })", R"({ "animation": "ZZTOOLONGNAME" })", R"({ "colour": 1 })",
             R"({ "duration": 4294967296 })" }) {
        SCOPED_TRACE(szBad);
        sError.clear();
        EXPECT_FALSE(CRecordRecipe::Make(1019, RecordRecipeText(szBad), a, sError));
        EXPECT_FALSE(sError.empty());
    }
}

// A visual effect: both component lists from the recipe, each component's fields at their
// offsets; unknown members, values outside a field's width and components the writer refuses are
// refused with a message naming the place.
TEST(CRecordRecipeTest, VisualEffectsAreWrittenFieldByField)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1020,
        RecordRecipeText(R"({ "first": [ { "start": 5, "kind": 1, "name": "ZZCELL", "flags": 1 },
                                         { "start": 9, "kind": 0, "name": "ZZTONE", "unnamed": 3 } ],
                              "second": [ { "start": 30, "repeatPeriod": 45, "kind": 2, "name": "ZZNESTED" } ] })"),
        a, sError))
        << sError;
    // 56 bytes of header and three components of 224 bytes: 56 + 672 = 728.
    ASSERT_EQ(a.size(), 0x38u + 3u * 224u);
    EXPECT_EQ(std::memcmp(a.data(), "VEF V1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(&a[0x08]), 0x38u);
    EXPECT_EQ(ReadUint32LE(&a[0x0C]), 2u);
    // The second list follows directly on the first, after its two components of 224 bytes. Each
    // list has an offset and a count in the header.
    EXPECT_EQ(ReadUint32LE(&a[0x10]), 0x38u + 448u);
    EXPECT_EQ(ReadUint32LE(&a[0x14]), 1u);
    EXPECT_EQ(ReadUint32LE(&a[0x38]), 5u);
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 0x0C]), 1u);
    EXPECT_EQ(std::memcmp(&a[0x38 + 0x10], "ZZCELL\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 0x18]), 1u);
    // The second component starts 224 bytes after the first. Its kind of 0 is given in the recipe
    // and must not be taken for an absent one, which would become 1.
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 224 + 0x04]), 3u);
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 224 + 0x0C]), 0u);
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 448]), 30u);
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 448 + 0x08]), 45u);
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 448 + 0x0C]), 2u);
    // A component's kind defaults to a cell.
    ASSERT_TRUE(
        CRecordRecipe::Make(1020, RecordRecipeText(R"({ "first": [ { "name": "ZZCELL" } ] })"), a, sError))
        << sError;
    EXPECT_EQ(ReadUint32LE(&a[0x38 + 0x0C]), 1u);

    struct SBad {
        const char* szRecipe;
        const char* szPlace;
    };
    // Some places are only the member's name, others the full path with the position in the list.
    // A kind of 5 is out of range, and "flags" is refused on a component of kind 0 although the
    // same member is fine on the cell above. The last case gives an object where a list belongs.
    const SBad bad[] = { { R"({ "third": [] })", "third" },
        { R"({ "first": [ { "name": "ZZCELL", "colour": 1 } ] })", "colour" },
        { R"({ "first": [ { "name": "ZZTOOLONGNAME" } ] })", "name" },
        { R"({ "first": [ { "name": "ZZCELL", "start": 4294967296 } ] })", "start" },
        { R"({ "first": [ { "name": "ZZCELL", "start": -1 } ] })", "start" },
        { R"({ "second": [ { "name": "ZZCELL", "kind": 5 } ] })", "second[0].kind" },
        { R"({ "first": [ { "name": "ZZTONE", "kind": 0, "flags": 1 } ] })", "first[0].flags" },
        { R"({ "first": { "name": "ZZCELL" } })", "first" } };
    for (const SBad& b : bad) {
        SCOPED_TRACE(b.szRecipe);
        sError.clear();
        EXPECT_FALSE(CRecordRecipe::Make(1020, RecordRecipeText(b.szRecipe), a, sError));
        EXPECT_NE(sError.find(b.szPlace), std::string::npos) << sError;
    }
}

// A creature's item record carries the recipe's "count" as its first usage count.
TEST(CRecordRecipeTest, CreatureItemsCarryTheirCount)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1009,
        RecordRecipeText(R"({ "items": [ { "slot": "quiver1", "resource": "ZZARROW", "count": 40 } ] })"), a,
        sError))
        << sError;
    const DWORD nSlots = ReadUint32LE(&a[0x2B8]);
    const DWORD nItems = ReadUint32LE(&a[0x2BC]);
    // quiver1 is slot word 13. The 0 here means record 0, the only item; an empty slot would hold
    // -1.
    EXPECT_EQ(ReadUint16LE(&a[nSlots + 2 * 13]), 0);
    // The first of the record's usage counts comes after the eight bytes of the name and one more
    // word.
    EXPECT_EQ(ReadUint16LE(&a[nItems + 0x0A]), 40);
}

// Checks sounds and statics in one area, as both turn "hours" into the same 24-bit schedule. The
// three sounds give a plain span, a span across midnight and no hours at all.
TEST(CRecordRecipeTest, AmbientSoundsAndStaticsLandInTheirRecordsWithTheirSchedules)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1010, RecordRecipeText(R"({
        "sounds": [
            { "name": "Birds", "x": 10, "y": 20, "range": 300, "volume": 80, "sounds": ["B1", "B2", "B3"],
              "interval": 8, "deviation": 3, "hours": [6, 19] },
            { "name": "Fire", "sounds": ["F1"], "flags": 3, "hours": [20, 5] },
            { "name": "Wind", "sounds": ["W1"], "flags": 21 }
        ],
        "statics": [
            { "name": "Torch", "x": 300, "y": 400, "animation": "TORCH", "sequence": 1, "flags": 5,
              "height": -20, "translucency": 128, "startRange": 3, "chance": 50, "period": 2,
              "palette": "PAL", "hours": [23, 0] }
        ] })"),
        a, sError))
        << sError;
    ASSERT_EQ(ReadUint16LE(&a[0x82]), 3u);
    const DWORD nSounds = ReadUint32LE(&a[0x84]);
    const BYTE* p = &a[nSounds];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p)), "Birds");
    EXPECT_EQ(ReadUint16LE(p + 0x20), 10u);
    EXPECT_EQ(ReadUint16LE(p + 0x22), 20u);
    EXPECT_EQ(ReadUint16LE(p + 0x24), 300u);
    EXPECT_EQ(ReadUint16LE(p + 0x2E), 80u);
    // Names of sounds are eight bytes each, so the third at 0x40 puts the first at 0x30. Ten of
    // them end at 0x80, where their count is stored; this is why a recipe may list no more than
    // ten.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 0x40), 2), "B3");
    EXPECT_EQ(ReadUint16LE(p + 0x80), 3u);
    EXPECT_EQ(ReadUint32LE(p + 0x84), 8u);
    EXPECT_EQ(ReadUint32LE(p + 0x88), 3u);
    // Hour h is bit h - 1 (hour 0 bit 23): hours 6 to 19 are bits 5 to 18.
    EXPECT_EQ(ReadUint32LE(p + 0x8C), 0x0007FFE0u);
    EXPECT_EQ(ReadUint32LE(p + 0x90), 1u); // on by default
    // 20:00 to 5:59 wraps past midnight: bits 19 to 23 and 0 to 4.
    EXPECT_EQ(ReadUint32LE(p + 212 + 0x8C), 0x00F8001Fu);
    EXPECT_EQ(ReadUint32LE(p + 212 + 0x90), 3u);
    EXPECT_EQ(ReadUint32LE(p + 2 * 212 + 0x8C), 0x00FFFFFFu); // every hour without a schedule
    ASSERT_EQ(ReadUint32LE(&a[0xAC]), 1u);
    // Like the sounds, the statics are found through a count and an offset in the area's header.
    const BYTE* s = &a[ReadUint32LE(&a[0xB0])];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s)), "Torch");
    EXPECT_EQ(ReadUint16LE(s + 0x20), 300u);
    EXPECT_EQ(ReadUint16LE(s + 0x22), 400u);
    EXPECT_EQ(ReadUint32LE(s + 0x24), 0x00C00000u); // hours 23 and 0: bits 22 and 23
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 0x28), 5), "TORCH");
    EXPECT_EQ(ReadUint16LE(s + 0x30), 1u);
    // The recipe gives flags 5, and naming a palette adds 0x400, which makes 0x0405. The recipe
    // does not have to ask for that bit.
    EXPECT_EQ(ReadUint32LE(s + 0x34), 0x0405u); // the palette sets its flag
    // The height is a signed word, so it is cast before the comparison; without the cast it would
    // read as 65516.
    EXPECT_EQ(static_cast<SHORT>(ReadUint16LE(s + 0x38)), -20);
    EXPECT_EQ(ReadUint16LE(s + 0x3A), 128u);
    EXPECT_EQ(ReadUint16LE(s + 0x3C), 3u);
    EXPECT_EQ(s[0x3E], 50u);
    EXPECT_EQ(s[0x3F], 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 0x40), 3), "PAL");
}

// The first note leaves out "colour" and the second leaves out "flags", so both defaults of 0 are
// checked beside values that are set.
TEST(CRecordRecipeTest, AreaNotesAreWrittenAsTheRecipeSays)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1010, RecordRecipeText(R"({
        "notes": [
            { "x": 360, "y": 250, "text": 31430, "flags": 1 },
            { "x": 65535, "y": 2, "text": 4294967295, "colour": 7 }
        ] })"),
        a, sError))
        << sError;
    ASSERT_EQ(ReadUint32LE(&a[0xC8]), 2u);
    const BYTE* p = &a[ReadUint32LE(&a[0xC4])];
    // Makes sure that two records of 52 bytes fit in the file before they are read through the
    // bare pointer.
    ASSERT_LE(static_cast<size_t>(p - a.data()) + 2 * 52, a.size());
    EXPECT_EQ(ReadUint16LE(p), 360u);
    EXPECT_EQ(ReadUint16LE(p + 2), 250u);
    EXPECT_EQ(ReadUint32LE(p + 4), 31430u);
    EXPECT_EQ(ReadUint16LE(p + 8), 1u);
    EXPECT_EQ(ReadUint16LE(p + 10), 0u);
    EXPECT_EQ(ReadUint32LE(p + 12), 0u); // no marker until the map shows the area
    EXPECT_EQ(ReadUint16LE(p + 52), 65535u);
    // 4294967295 is the largest text number and is accepted as it is, while -1, which has the same
    // bits, is refused in the list of bad recipes.
    EXPECT_EQ(ReadUint32LE(p + 52 + 4), 0xFFFFFFFFu);
    EXPECT_EQ(ReadUint16LE(p + 52 + 8), 0u);
    // 7 is the highest colour a note may have.
    EXPECT_EQ(ReadUint16LE(p + 52 + 10), 7u);
}
