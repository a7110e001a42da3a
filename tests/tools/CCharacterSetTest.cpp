// CCharacterSet: the images a character figure binds as the game builds and equips it (body and
// part prefixes by animation id, armour letters, attack styles of the weapons), and a folder of
// character recipes packed as creature files, their items and their figures, shared items once.
#include "CCharacterSet.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> CharacterSetText(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// Builds one equipped item from its figure code, item type, flags and up to six record values. The
// defaults let a helmet or a suit of armour be given by code and type alone.
CCharacterSet::SPart CharacterSetPart(
    const char* szCode, WORD nType, DWORD nFlags = 0, std::vector<WORD> aRecord = {})
{
    CCharacterSet::SPart part;
    part.sCode = szCode;
    part.nItemType = nType;
    part.nFlags = nFlags;
    // The second bound keeps a longer list from running past the six record values; a shorter list
    // leaves the remaining ones as SPart initialises them.
    for (size_t i = 0; i < aRecord.size() && i < 6; i++) {
        part.aRecord[i] = aRecord[i];
    }
    return part;
}

// Three melee attack percentages that add up to 100. How the weapon is held picks the sequences:
// one hand expects A1, A3 and A5, flag 0x2 expects A2, A4 and A6, and a second sword expects A7,
// A8 and A9.
const std::vector<WORD> MELEE = { 40, 30, 30 };
// The melee values stay 0 and the fourth value is 1. With it the archer expects the sequence SA
// for the bow layer and no WQSBWA3.
const std::vector<WORD> BOW = { 0, 0, 0, 1, 0, 0 };

// Runs ListImages and keeps only the names. The set drops order and repeats, so the cases that use
// it check whether a name is present and nothing more. EXPECT is used because the ASSERT macros of
// GoogleTest cannot leave a function that returns a value.
std::set<std::string> Names(WORD nId, const CCharacterSet::SEquipment& eq)
{
    std::vector<CPaperDollGenerator::SImage> a;
    std::string sError;
    EXPECT_TRUE(CCharacterSet::ListImages(nId, eq, a, sError)) << sError;
    std::set<std::string> set;
    for (const auto& image : a) {
        set.insert(image.sName);
    }
    return set;
}

} // namespace

// The names a figure binds: made at armour 1 (G1, CA, A1, A3, A5), then helmet, armour, the
// shield slot and the wielded weapon in the game's reading order, then standing and walking.
TEST(CCharacterSetTest, FiguresBindTheImagesOfTheirPrefixesArmourAndWeaponStyles)
{
    // One figure with names that must and must not be listed. After the first hexadecimal digit
    // the id gives class, sex and race: 0x6215 is class 2, sex digit 1 and race 5, and its body
    // names start with CHFW.
    struct SCase {
        const char* szWhat;
        WORD nId;
        CCharacterSet::SEquipment eq;
        std::vector<const char*> aHas;
        std::vector<const char*> aHasNot;
    };
    // A body name joins a prefix, the armour digit and a sequence: CHMF4G11 is CHMF, 4 and G11. A
    // layer name joins a part prefix, the item code and a sequence: WQLSWA1 is WQL, SW and A1. The
    // armour 1 images stay listed beside those of the worn armour, so the first fighter has both
    // CHMB1G1 and CHMF4G1. A sword in the shield slot adds an O to its code, as in WQMSWOA7. The
    // archer wears the same helmet as the fighter but must not list WQSH1G1.
    const SCase cases[] = {
        { "fighter, plate, helmet, sword and shield", 0x5100,
            { CharacterSetPart("H1", 7), CharacterSetPart("4A", 2), CharacterSetPart("S1", 12),
                CharacterSetPart("SW", 20, 0, MELEE) },
            { "CHMB1G1", "CHMB1CA", "CHMB1A5", "CHMF4G1", "CHMF4G11", "CHMF4G12", "CHMF4G17", "CHMF4G18",
                "CHMF4CA", "CHMF4A1", "CHMF4A3", "CHMF4A5", "WQLSWG1", "WQLSWA1", "WQLSWA5", "WQLS1G1",
                "WQLS1A3", "WQLH1G1", "WQLH1CA", "WQLH1A1" },
            { "CHMF4G13", "CHMB4G1", "WQLSWA2", "CHMF4A7" } },
        { "mage, robe, two-handed staff", 0x6215,
            { {}, CharacterSetPart("2W", 2), {}, CharacterSetPart("QS", 26, 0x2, { 20, 30, 50 }) },
            { "CHFW1G1", "CHFW2G1", "CHFW2G13", "CHFW2G11", "CHFW2A2", "CHFW2A4", "CHFW2A6", "WQNQSG1",
                "WQNQSA2", "WQNQSA6" },
            { "WQNQSA1", "COFW2G1" } },
        { "archer, leather, bow", 0x5302,
            { CharacterSetPart("H1", 7), CharacterSetPart("2A", 2), {},
                CharacterSetPart("BW", 15, 0x2, BOW) },
            { "CDMT2G1", "CDMT2G11", "CDMT2SA", "CDMT2A3", "CDMT2A5", "WQSBWG1", "WQSBWSA" },
            { "WQSH1G1", "WQSBWA3", "CDMB2G1" } },
        { "two swords", 0x6111,
            { {}, CharacterSetPart("2A", 2), CharacterSetPart("SW", 20, 0, MELEE),
                CharacterSetPart("SW", 20, 0, MELEE) },
            { "CEFB2G1", "CEFB2A7", "CEFB2A8", "CEFB2A9", "WQMSWG1", "WQMSWA7", "WQMSWA9", "WQMSWOG1",
                "WQMSWOA7", "WQMSWOA8" },
            { "WQMSWA1", "WQMSWOA1" } },
        { "robe on a fighter is armour 1", 0x5100, { {}, CharacterSetPart("3W", 2), {}, {} },
            { "CHMB1G1", "CHMB1G11" }, { "CHMB3G1" } },
        { "armour above the highest", 0x5300, { {}, CharacterSetPart("3A", 2), {}, {} },
            { "CHMB1G1", "CHMB1G12" }, { "CHMT3G1", "CHMB3G1" } },
        { "the highest armour of class 3", 0x5300, { {}, CharacterSetPart("2A", 2), {}, {} }, { "CHMT2G1" },
            {} },
        { "race 4 borrows the dwarf body", 0x5004, {}, { "CDMB1G1", "CDMB1CA" }, { "CGMB1G1" } },
        { "female by any sex digit", 0x60F0, {}, { "CHFB1G1" }, {} },
        { "two-handed sword", 0x5100, { {}, {}, {}, CharacterSetPart("SW", 20, 0x2, { 100 }) },
            { "CHMB1A2", "CHMB1A4", "CHMB1A6", "WQLSWA2", "WQLSWG1", "CHMB1G13" }, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        const std::set<std::string> set = Names(c.nId, c.eq);
        for (const char* sz : c.aHas) {
            EXPECT_EQ(set.count(sz), 1u) << sz;
        }
        for (const char* sz : c.aHasNot) {
            EXPECT_EQ(set.count(sz), 0u) << sz;
        }
    }
    // Ids that are no character figure.
    for (WORD nId : { 0x5203, 0x5501, 0x5400, 0x5106, 0x7100 }) {
        std::vector<CPaperDollGenerator::SImage> a;
        std::string sError;
        EXPECT_FALSE(CCharacterSet::ListImages(nId, {}, a, sError)) << nId;
    }
}

// Two characters sharing an item: creature files with their item records, the item once, the
// figures' images once each, in name and type order; broken folders are refused.
TEST(CCharacterSetTest, AFolderOfCharactersPacksCreaturesItemsAndFigures)
{
    // The shape keys are the first three letters of the body names, so CHM serves CHMB1G1. The
    // part shapes link a part prefix to a body shape, and an item key is the animation code that
    // an item file names, here ZS.
    const std::string sFigures = R"({
      "frames": [2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "castFrames": 1, "attackFrames": 1,
      "shapes": { "CHM": { "height": 40, "shoulders": 6 }, "CHF": { "height": 38, "shoulders": 5 } },
      "partShapes": { "WQL": "CHM", "WQN": "CHF" },
      "items": { "ZS": { "kind": "sword", "size": 12 } } })";
    // An in-memory folder that stands for the disk. 20736 is 0x5100, which gives the body CHMB,
    // and 24592 is 0x6010, which gives CHFB. Items are named in capitals by the characters but are
    // read from a lower-case path under items.
    std::map<std::string, std::string> files = {
        { "chars/zzone.json",
            R"({ "animationId": 20736, "colors": [1, 2, 3, 4, 5, 6, 7],
                 "items": [ { "slot": "weapon1", "resource": "ZZSWORD" } ], "wielded": "weapon1" })" },
        { "chars/zztwo.json",
            R"({ "animationId": 24592, "items": [ { "slot": "weapon1", "resource": "ZZSWORD" } ] })" },
        { "chars/items/zzsword.json",
            R"({ "itemType": 20, "animation": "ZS", "abilities": [ { "type": 1, "attackPercent": [40, 30, 30] } ] })" },
    };
    // Captures the map by reference, so the texts swapped in by the failure cases below are what
    // the next Build reads. A path that is not in the map fails with a message that holds the
    // path.
    auto read = [&](const std::string& sPath, std::vector<BYTE>& a, std::string& sError) -> BOOL {
        auto it = files.find(sPath);
        if (it == files.end()) {
            sError = sPath + " is missing";
            return FALSE;
        }
        a = CharacterSetText(it->second);
        return TRUE;
    };
    std::vector<CCharacterSet::SResource> aOut;
    std::string sError;
    ASSERT_TRUE(CCharacterSet::Build(
        "chars", { "zzone.json", "zztwo.json" }, CharacterSetText(sFigures), read, aOut, sError))
        << sError;
    std::vector<std::string> aNames;
    for (const auto& r : aOut) {
        aNames.push_back(r.sName + "." + std::to_string(r.nType));
    }
    // Comparing name and type joined by a dot still keeps a short name before a longer one that
    // starts with it, because the dot sorts before digits and letters: CHMB1G1.1000 comes before
    // CHMB1G11.1000.
    EXPECT_TRUE(std::is_sorted(aNames.begin(), aNames.end()));
    // A set of the same size as the list means that nothing was packed twice, although both
    // characters carry ZZSWORD.
    EXPECT_EQ(std::set<std::string>(aNames.begin(), aNames.end()).size(), aNames.size());
    for (const char* sz : { "ZZONE.1009", "ZZTWO.1009", "ZZSWORD.1005", "CHMB1G11.1000", "WQLZSG1.1000",
             "WQLZSA1.1000", "CHFB1G1.1000" }) {
        EXPECT_EQ(std::count(aNames.begin(), aNames.end(), sz), 1) << sz;
    }
    // The second character holds the sword unwielded: no weapon layer of its prefix.
    EXPECT_EQ(std::count(aNames.begin(), aNames.end(), "WQNZSG1.1000"), 0);
    // The iterator points into aOut, which is handed to Build again further down, so everything
    // about this creature is checked before that.
    const auto one = std::find_if(aOut.begin(), aOut.end(), [](const auto& r) { return r.sName == "ZZONE"; });
    ASSERT_NE(one, aOut.end());
    // The creature file is a 724-byte header, an 80-byte slot table and one 20-byte item record,
    // 824 bytes in all.
    ASSERT_EQ(one->aData.size(), 724u + 80u + 20u);
    EXPECT_EQ(ReadUint32LE(&one->aData[0x28]), 0x5100u);
    // The slot table holds 16-bit words. Word 9 is the slot weapon1 and holds 0, the index of the
    // first item record; word 38 is the wielded weapon, where 0 stands for weapon1.
    EXPECT_EQ(ReadUint16LE(&one->aData[724 + 2 * 9]), 0);
    EXPECT_EQ(ReadUint16LE(&one->aData[724 + 2 * 38]), 0);
    // The item record begins with its resource name. ZZSWORD has seven letters, so the zero after
    // it ends the string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&one->aData[724 + 80])), "ZZSWORD");

    struct SCase {
        const char* szWhat;
        std::string sFile;
        std::string sText;
        const char* szError;
    };
    // Each case replaces one file and expects a piece of the error text. 20995 is 0x5203, which
    // the message must give in hexadecimal, and the misspelt member name shows that unknown fields
    // are refused instead of skipped.
    const SCase cases[] = {
        { "a missing item", "chars/zzone.json",
            R"({ "animationId": 20736, "items": [ { "slot": "armor", "resource": "ZZNONE" } ] })", "chars/items/zznone.json" },
        { "no character figure", "chars/zzone.json", R"({ "animationId": 20995 })", "0x5203" },
        { "a bad creature field", "chars/zzone.json", R"({ "animationId": 20736, "colours": [] })", "unknown member" },
        { "an item its figures cannot draw", "chars/items/zzsword.json",
            R"({ "itemType": 20, "animation": "QQ", "abilities": [ { "attackPercent": [40, 30, 30] } ] })",
            "no item \"QQ\"" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // Keeps the good text and puts it back after the call, so each case fails through its own
        // change and not through one left by an earlier case.
        const std::string sSaved = files[c.sFile];
        files[c.sFile] = c.sText;
        EXPECT_FALSE(CCharacterSet::Build(
            "chars", { "zzone.json", "zztwo.json" }, CharacterSetText(sFigures), read, aOut, sError));
        EXPECT_NE(sError.find(c.szError), std::string::npos) << sError;
        files[c.sFile] = sSaved;
    }
    EXPECT_FALSE(CCharacterSet::Build(
        "chars", { "zzlongname1.json" }, CharacterSetText(sFigures), read, aOut, sError));
}

// The figures of new characters: every class, race and sex the generation screen combines that is
// a character figure, bare (the base creature wears nothing), built beside the folder's own.
TEST(CCharacterSetTest, NewCharacterFiguresCoverEveryGeneratedLook)
{
    const std::vector<WORD> aIds = CCharacterSet::NewCharacterFigureIds();
    // A count of exactly 1 checks two things at once: the id is generated, and it is not generated
    // twice.
    for (WORD nId : { 0x6000, 0x6211, 0x6102, 0x6314, 0x6015, 0x6500, 0x6510 }) {
        EXPECT_EQ(std::count(aIds.begin(), aIds.end(), nId), 1) << std::hex << nId;
    }
    // A mage of race part 3 and a monk of any race but the first are no figures.
    for (WORD nId : { 0x6203, 0x6213, 0x6501, 0x6400 }) {
        // These ids follow the same digit rule as the refusals of ListImages: class 2 does not go
        // with race 3 in either sex, class 5 goes with race 0 but not with 1, and class 4 has no
        // figure.
        EXPECT_EQ(std::count(aIds.begin(), aIds.end(), nId), 0) << std::hex << nId;
    }
    // Shapes are enough here, without part shapes or items, because bare figures have no helmet,
    // shield or weapon layers.
    const std::string sFigures = R"({
      "frames": [2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "castFrames": 1, "attackFrames": 1,
      "shapes": { "CHM": { "height": 40, "shoulders": 6 }, "CHF": { "height": 38, "shoulders": 5 },
        "CEM": { "height": 39, "shoulders": 5 }, "CEF": { "height": 37, "shoulders": 5 },
        "CDM": { "height": 30, "shoulders": 7 }, "CIM": { "height": 28, "shoulders": 5 },
        "CIF": { "height": 28, "shoulders": 4 } } })";
    // Fails for every path. A successful Build therefore shows that the generated figures need no
    // character or item file.
    auto read = [](const std::string& sPath, std::vector<BYTE>&, std::string& sError) -> BOOL {
        sError = sPath + " is missing";
        return FALSE;
    };
    std::vector<CCharacterSet::SResource> aOut;
    std::string sError;
    // The folder list is empty, so all the resources come from the last argument, which asks for
    // the figures of new characters. The null pointer before it means that no monster looks are
    // given.
    ASSERT_TRUE(CCharacterSet::Build("chars", {}, CharacterSetText(sFigures), read, aOut, sError, nullptr, TRUE))
        << sError;
    std::set<std::string> names;
    for (const auto& r : aOut) {
        names.insert(r.sName);
    }
    // Female fenling mage, marshling fighter, burrower thief, stoneling cleric, human monk.
    for (const char* sz : { "CEFW1G1", "CEFW1G11", "CEFW1CA", "CEFW1A1", "CDMB1G1", "CIFB1G17", "CIFB1G1",
             "CHMM1G1", "CHFM1G18" }) {
        EXPECT_EQ(names.count(sz), 1u) << sz;
    }
    std::vector<CCharacterSet::SResource> aPlain;
    // The same call without the last argument succeeds and yields nothing, so the new figures are
    // added only on request and an empty folder is not an error.
    ASSERT_TRUE(CCharacterSet::Build("chars", {}, CharacterSetText(sFigures), read, aPlain, sError)) << sError;
    EXPECT_TRUE(aPlain.empty());
}

// A monster among the characters: its creature file and the images and palette bitmap its family
// binds, from the menagerie's looks (with its bow's images for a kind that shows one); without
// the looks the monster is refused.
TEST(CCharacterSetTest, MonstersTakeTheirImagesFromTheMenagerie)
{
    const std::string sFigures = R"({
      "frames": [2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "castFrames": 1, "attackFrames": 1,
      "shapes": { "CHM": { "height": 40, "shoulders": 6 } }, "partShapes": { "WQL": "CHM" },
      "items": { "BW": { "kind": "bow", "size": 12 } } })";
    // The looks are keyed by the animation id as hexadecimal text, while the creature files give
    // it in decimal: 31489 is 0x7B01 and 41216 is 0xA100.
    const std::string sLooks = R"({ "frames": 2, "creatures": {
      "0x7B01": { "width": 16, "height": 12, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] },
      "0xA100": { "width": 12, "height": 20, "colours": [[1,2,3],[4,5,6],[7,8,9],[10,11,12],[13,14,15],[16,17,18],[19,20,21]] } } })";
    const std::map<std::string, std::string> files = {
        { "pens/zzwolf.json", R"({ "animationId": 31489 })" },
        { "pens/zzhob.json",
            R"({ "animationId": 41216, "items": [ { "slot": "weapon1", "resource": "ZZBOW" } ], "wielded": "weapon1" })" },
        { "pens/items/zzbow.json", R"({ "itemType": 15, "animation": "BW", "abilities": [ { "type": 4, "shooting": [1, 0, 0] } ] })" },
    };
    auto read = [&](const std::string& sPath, std::vector<BYTE>& a, std::string& sError) -> BOOL {
        auto it = files.find(sPath);
        if (it == files.end()) {
            sError = sPath + " is missing";
            return FALSE;
        }
        a = CharacterSetText(it->second);
        return TRUE;
    };
    std::vector<CCharacterSet::SResource> aOut;
    std::string sError;
    // Kept in a variable because Build takes the looks by pointer, with null meaning that there
    // are none.
    const std::vector<BYTE> aLooks = CharacterSetText(sLooks);
    ASSERT_TRUE(CCharacterSet::Build(
        "pens", { "zzhob.json", "zzwolf.json" }, CharacterSetText(sFigures), read, aOut, sError, &aLooks))
        << sError;
    std::set<std::string> names;
    for (const auto& r : aOut) {
        names.insert(r.sName + "." + std::to_string(r.nType));
    }
    // The wolf expects its creature file, body images and the bitmap MWLF_WO of type 1. The other
    // monster wields a bow and expects images with an extra B, such as MHOBBG1 beside MHOBG1.
    for (const char* sz : { "ZZWOLF.1009", "ZZHOB.1009", "ZZBOW.1005", "MWLFG1.1000", "MWLFG2E.1000", "MWLF_WO.1",
             "MHOBG1.1000", "MHOBBG1.1000", "MHOBBG2E.1000" }) {
        EXPECT_EQ(names.count(sz), 1u) << sz;
    }
    // Leaves out the looks, so the only monster in the list cannot be drawn; the message has to
    // name its id.
    EXPECT_FALSE(CCharacterSet::Build("pens", { "zzwolf.json" }, CharacterSetText(sFigures), read, aOut, sError));
    EXPECT_NE(sError.find("0x7B01"), std::string::npos) << sError;
}
