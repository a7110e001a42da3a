/*
 * Maps item names to fixed item descriptions, encodes them and writes them as .ITM files for
 * tests. WriteAll takes each name from Names, gets its description from Item and passes both to
 * WriteFile, which encodes through Bytes. Names and Item therefore have to be kept in step: a
 * preset known only to Item is never written by WriteAll, and a name known only to Names silently
 * becomes the plain fallback item.
 */
#include "ItemPresets.h"

#include <cstdio>
#include <fstream>

namespace ItemPresets {

namespace {

    // Common base for the presets: weight is always 1 here, so a heavier item has to override it
    // afterwards, as DMSWORD does with 4.
    SItmFile Plain(WORD nType, DWORD nPrice, WORD nLore, WORD nStack)
    {
        SItmFile item;
        item.nItemType = nType;
        item.nPrice = nPrice;
        item.nLore = nLore;
        item.nMaxStackAmount = nStack;
        item.nWeight = 1;
        return item;
    }

    std::string Numbered(const char* szPrefix, int n)
    {
        char sz[16];
        // Two digits with a leading zero: "DMRWEP" and 7 give "DMRWEP07", 8 characters plus the
        // terminator, well inside the 16 bytes.
        snprintf(sz, sizeof(sz), "%s%02d", szPrefix, n);
        return sz;
    }

} // namespace

std::vector<std::string> RandomWeaponNames()
{
    std::vector<std::string> a;
    for (int i = 0; i < 20; i++) {
        a.push_back(Numbered("DMRWEP", i));
    }
    return a;
}

std::vector<std::string> RandomEquipNames()
{
    std::vector<std::string> a;
    // One fewer than the weapons: the names run from DMREQU00 to DMREQU18, while the weapons end
    // at DMRWEP19.
    for (int i = 0; i < 19; i++) {
        a.push_back(Numbered("DMREQU", i));
    }
    return a;
}

std::vector<std::string> Names()
{
    std::vector<std::string> a = { "DMSWORD", "DMARROW", "DMWAND", "DMGEM", "DMCOIN", "DMROCK", "DMFREE",
        "DMBAG", "DMFOOD", "DMBREAD", "DMROT", "DMSAGE", "DMPLAIN", "DMRING", "POTN08", "MISC07", "ARROW01" };
    for (const std::string& s : RandomWeaponNames()) {
        a.push_back(s);
    }
    for (const std::string& s : RandomEquipNames()) {
        a.push_back(s);
    }
    return a;
}

// Not reachable by name through Item and not in Names, so a test has to encode or write this one
// itself.
SItmFile FighterSword()
{
    SItmFile item;
    item.nItemType = 20;
    SItmAbility a;
    a.nType = 1;
    a.nRange = 1;
    a.nDamageDiceCount = 1;
    a.nDamageDiceSize = 8;
    // One die of 8 plus 2 gives damage from 3 to 10; the DMSWORD preset has no bonus and stays at
    // 1 to 8.
    a.nDamageBonus = 2;
    a.nWord1C = 2;
    a.aAttackPercent = { 40, 30, 30 };
    item.aAbilities.push_back(a);
    return item;
}

SItmFile Item(const std::string& sName)
{
    if (sName == "DMSWORD") {
        SItmFile item = Plain(20, 100, 10, 1);
        item.sAnimation = "SS";
        item.nWeight = 4;
        SItmAbility melee;
        melee.nType = 1;
        melee.nLocation = 1;
        melee.nDamageDiceCount = 1;
        melee.nDamageDiceSize = 8;
        melee.aAttackPercent = { 40, 30, 30 };
        item.aAbilities.push_back(melee);
        return item;
    }
    if (sName == "DMARROW" || sName == "ARROW01") {
        return Plain(0, 1, 5, 40);
    }
    if (sName == "DMWAND") {
        SItmFile item = Plain(35, 1000, 5, 1);
        SItmAbility zap;
        zap.nType = 2;
        zap.nMaxCharges = 10;
        item.aAbilities.push_back(zap);
        return item;
    }
    if (sName == "DMGEM") {
        return Plain(34, 50, 5, 1);
    }
    if (sName == "DMCOIN") {
        return Plain(0, 1, 5, 1);
    }
    if (sName == "DMROCK") {
        return Plain(0, 0, 5, 1);
    }
    if (sName == "DMFREE") {
        return Plain(0, 0, 5, 20);
    }
    if (sName == "DMBAG") {
        return Plain(36, 0, 5, 1);
    }
    if (sName == "DMFOOD") {
        SItmFile item = Plain(0, 2, 5, 1);
        // The replacement is named only by its resource; DMROT is also in Names, so WriteAll puts
        // both files in the folder.
        item.sReplacementItem = "DMROT";
        return item;
    }
    if (sName == "DMSAGE") {
        return Plain(0, 0, 11, 1);
    }
    if (sName == "DMPLAIN") {
        return Plain(0, 0, 0, 1);
    }
    if (sName == "DMRING") {
        return Plain(10, 200, 5, 1);
    }
    if (sName == "POTN08") {
        return Plain(9, 50, 5, 10);
    }
    if (sName == "MISC07") {
        // 65535 is the largest value the WORD stack parameter can carry.
        return Plain(0, 1, 0, 65535);
    }
    // DMBREAD, DMROT, the generated names and anything else: a plain item.
    return Plain(0, 1, 5, 1);
}

std::vector<BYTE> Bytes(const SItmFile& item)
{
    std::vector<BYTE> aBytes;
    std::string sError;
    if (!CItmWriter::Build(item, aBytes, sError)) {
        // The error text is dropped, and an empty vector is the only sign of failure that callers
        // get.
        return {};
    }
    return aBytes;
}

std::vector<BYTE> Bytes(const std::string& sName)
{
    // An unknown name does not fail here, since Item falls back to a plain item for it.
    return Bytes(Item(sName));
}

BOOL WriteFile(const std::string& sFolder, const std::string& sName, const SItmFile& item)
{
    const std::vector<BYTE> aBytes = Bytes(item);
    // Checked before the stream is opened, because opening truncates: an item that cannot be
    // encoded leaves an existing file as it was.
    if (aBytes.empty()) {
        return FALSE;
    }
    std::ofstream out(sFolder + "/" + sName + ".ITM", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    return out.good() ? TRUE : FALSE;
}

BOOL WriteAll(const std::string& sFolder)
{
    for (const std::string& sName : Names()) {
        if (!WriteFile(sFolder, sName, Item(sName))) {
            // Stops at the first failure; files already written stay in the folder.
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace ItemPresets
