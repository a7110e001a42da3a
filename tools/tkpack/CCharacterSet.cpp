/*
 * Builds the resources a set of creature recipes needs: the creature and item records, and the
 * images and palettes their figures show. For each recipe Build makes the records, sorts the worn
 * items into an SEquipment and has either the monster generator or ListImages name the pictures.
 * ListImages replays the equipping on a CFigureNames, whose attack style code decides which attack
 * images a step adds, so the order of the equip calls changes the result. Character images are
 * collected by name first and drawn once at the end, and the output comes out sorted by name and
 * type.
 */
#include "CCharacterSet.h"

#include "CMonsterArtGenerator.h"
#include "CRecordRecipe.h"
#include "CResTypeTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

const WORD TYPE_CRE = 1009;
const WORD TYPE_ITM = 1005;

// The naming state of one figure while it is equipped.
class CFigureNames {
public:
    typedef CPaperDollGenerator::SImage SImage;

    // Call this first, and once, on a new object: it sets the prefixes the Bind functions build
    // names from. The id splits into hex digits: 0x6210 is family 6, class 2, female (any nonzero
    // third digit) and race 0, which gives the body CHF, the weapon prefix WQN and the first image
    // CHFW1G1.
    BOOL Construct(WORD nId, std::string& sError)
    {
        const int nClass = (nId >> 8) & 0xF;
        const BOOL bFemale = ((nId >> 4) & 0xF) != 0;
        const int nRace = nId & 0xF;
        const int nFamily = nId >> 12;
        // Body prefix, weapon prefix by race (male, female).
        struct SRace {
            const char* szMale;
            const char* szFemale;
            const char* szWeaponMale;
            const char* szWeaponFemale;
        };
        static const SRace aRaces[6] = { { "CHM", "CHF", "WQL", "WQN" }, { "CEM", "CEF", "WQM", "WQM" },
            { "CDM", "CDM", "WQS", "WQS" }, { "CIM", "CIF", "WQS", "WQS" }, { "CDM", "CIF", "WQS", "WQS" },
            { "CHM", "CHF", "WQL", "WQN" } };
        BOOL bOk = (nFamily == 5 || nFamily == 6) && nRace <= 5;
        switch (nClass) {
        case 0:
            // m_cMax is the highest armour level of the class, m_cCode the letter of the lower
            // levels and m_cMaxCode the letter of the highest one. Here levels 1 to 3 give B1 to
            // B3 and level 4 gives C4.
            m_cMax = '4', m_cCode = 'B', m_cMaxCode = 'C';
            break;
        case 1:
            m_cMax = '4', m_cCode = 'B', m_cMaxCode = 'F';
            break;
        case 2:
            m_cMax = '4', m_cCode = 'W', m_cMaxCode = 'W';
            bOk = bOk && nRace != 3;
            break;
        case 3:
            m_cMax = '2', m_cCode = 'B', m_cMaxCode = 'T';
            m_bHelmet = FALSE;
            break;
        case 5:
            m_cMax = '1', m_cCode = 'M', m_cMaxCode = 'M';
            bOk = bOk && nRace == 0;
            break;
        default:
            bOk = FALSE;
            break;
        }
        if (!bOk) {
            char sz[16];
            snprintf(sz, sizeof(sz), "0x%04X", nId);
            sError = std::string("animation id ") + sz + " is not a character figure";
            return FALSE;
        }
        const SRace& race = aRaces[nRace];
        m_sBody = bFemale ? race.szFemale : race.szMale;
        // Class 2 of race 4 borrows the dwarf body for both sexes.
        if (nClass == 2 && nRace == 4) {
            m_sBody = "CDM";
        }
        m_sWeapon = bFemale ? race.szWeaponFemale : race.szWeaponMale;
        m_cLetter = m_cCode;
        m_cLevel = '1';
        // These are bound at level 1 before any armour is known. The names stay in the map, so a
        // figure in armour lists its level 1 images as well.
        BindBody(CPaperDollGenerator::IMAGE_G1, 0, "");
        BindBody(CPaperDollGenerator::IMAGE_CA, 0, "");
        BodyAttacks({ "A1", "A3", "A5" });
        return TRUE;
    }

    // Binds the helmet for the current attack style and remembers it, because a later change of
    // weapon needs helmet images for the new attacks. Classes with m_bHelmet false ignore the
    // call.
    void EquipHelmet(const std::string& sCode)
    {
        if (!m_bHelmet || sCode.empty()) {
            return;
        }
        m_sHelmet = sCode;
        BindPart(CPaperDollGenerator::LAYER_HELMET, sCode, CPaperDollGenerator::IMAGE_G1, "");
        BindPart(CPaperDollGenerator::LAYER_HELMET, sCode, CPaperDollGenerator::IMAGE_CA, "");
        PartAttacks(CPaperDollGenerator::LAYER_HELMET, m_sHelmet, StyleSuffixes());
        m_bHelmetShown = TRUE;
    }

    // Changes the letter and level of the body images bound from now on, so StandAndWalk must come
    // later. A level outside 1 to m_cMax leaves the figure as it was: level 3 does nothing for
    // class 3, whose highest is 2.
    void EquipArmor(char cLevel)
    {
        if (cLevel < '1' || cLevel > m_cMax) {
            return;
        }
        m_cLetter = cLevel == m_cMax ? m_cMaxCode : m_cCode;
        m_cLevel = cLevel;
        BindBody(CPaperDollGenerator::IMAGE_G1, 0, "");
        BindBody(CPaperDollGenerator::IMAGE_CA, 0, "");
        BodyAttacks(StyleSuffixes());
    }

    void EquipShield(const std::string& sCode)
    {
        if (sCode.empty()) {
            return;
        }
        m_sShield = sCode;
        BindPart(CPaperDollGenerator::LAYER_SHIELD, sCode, CPaperDollGenerator::IMAGE_G1, "");
        // A shield gets attack images for the one-handed style (4) and for SS (3); with other
        // codes it gets just its G1 image. The style itself stays the same.
        if (m_nCode == 4) {
            PartAttacks(CPaperDollGenerator::LAYER_SHIELD, sCode, { "A1", "A3", "A5" });
        } else if (m_nCode == 3) {
            PartAttacks(CPaperDollGenerator::LAYER_SHIELD, sCode, { "SS" });
        }
        m_bShieldShown = TRUE;
    }

    void EquipWeapon(const std::string& sCode, DWORD nFlags, const WORD* r)
    {
        // r holds six numbers as ReadPart fills them, 0 to 2 from "attackPercent" and 3 to 5 from
        // "shooting". One nonzero number among the first three makes the item a melee weapon, and
        // the shooting numbers are then ignored. Flag 0x400 is tested before 0x2, so it wins when
        // both are set.
        if (r[0] != 0 || r[1] != 0 || r[2] != 0) {
            if (nFlags & 0x400) {
                OffHand(sCode);
            } else if (!(nFlags & 0x2)) {
                OneHanded(sCode);
            } else {
                m_sWeaponCode = sCode;
                m_nCode = 5;
                const std::vector<std::string> a = { "A2", "A4", "A6" };
                BodyAttacks(a);
                PartAttacks(CPaperDollGenerator::LAYER_WEAPON, sCode, a);
                if (m_bHelmetShown) {
                    PartAttacks(CPaperDollGenerator::LAYER_HELMET, m_sHelmet, a);
                }
                BindPart(CPaperDollGenerator::LAYER_WEAPON, sCode, CPaperDollGenerator::IMAGE_G1, "");
            }
            return;
        }
        // The first nonzero number wins: 0, 100, 50 gives SX and style 2. With all six numbers at
        // zero nothing is bound and the style stays.
        const char* szShot = r[3] != 0 ? "SA" : (r[4] != 0 ? "SX" : (r[5] != 0 ? "SS" : nullptr));
        if (szShot == nullptr) {
            return;
        }
        m_sWeaponCode = sCode;
        m_nCode = r[3] != 0 ? 1 : (r[4] != 0 ? 2 : 3);
        BodyAttacks({ szShot });
        PartAttacks(CPaperDollGenerator::LAYER_WEAPON, sCode, { szShot });
        if (m_nCode == 3 && m_bShieldShown) {
            PartAttacks(CPaperDollGenerator::LAYER_SHIELD, m_sShield, { szShot });
        }
        if (m_bHelmetShown) {
            PartAttacks(CPaperDollGenerator::LAYER_HELMET, m_sHelmet, { szShot });
        }
        BindPart(CPaperDollGenerator::LAYER_WEAPON, sCode, CPaperDollGenerator::IMAGE_G1, "");
    }

    // The G1 files a figure shows at its armour: standing, walking and pausing, hit, dying and
    // twitching, waking and lying asleep.
    void StandAndWalk()
    {
        // The zero character adds no digit, so the names end in G1, G11, G12 and G14 to G19. G13
        // is added below for the two-handed style, which is why the weapon must be equipped before
        // this call.
        for (char c : { '\0', '1', '2', '4', '5', '6', '7', '8', '9' }) {
            BindBody(CPaperDollGenerator::IMAGE_G1, c, "");
        }
        if (m_nCode == 5) {
            BindBody(CPaperDollGenerator::IMAGE_G1, '3', "");
        }
    }

    BOOL Finish(std::vector<SImage>& aImages, std::string& sError) const
    {
        // Names are the map's keys, so images come out in name order, each once. The limit is
        // tight: CHMB1G11 fills all 8 characters, and a part's prefix and suffix take five, which
        // leaves three for its code, an off-hand O included.
        for (const auto& it : m_mapImages) {
            if (it.first.size() > 8) {
                sError = "image name " + it.first + " is longer than 8 characters";
                return FALSE;
            }
            aImages.push_back(it.second);
        }
        return TRUE;
    }

private:
    std::vector<std::string> StyleSuffixes() const
    {
        // The off-hand styles 0x11 and 0x13 carry bit 0x10 and must be caught before the switch,
        // which would send them to the default.
        if (m_nCode & 0x10) {
            return { "A7", "A8", "A9" };
        }
        switch (m_nCode) {
        case 5:
            return { "A2", "A4", "A6" };
        case 1:
            return { "SA" };
        case 2:
            return { "SX" };
        case 3:
            return { "SS" };
        default:
            return { "A1", "A3", "A5" };
        }
    }

    void OneHanded(const std::string& sCode)
    {
        m_sWeaponCode = sCode;
        // An off-hand weapon is already shown (0x11 or 0x13). OffHand has bound A7 to A9 for the
        // body, the off-hand item and a helmet shown by then, so the main weapon is what is left
        // to bind.
        if (m_bShieldShown && (m_nCode & 0x11) == 0x11) {
            m_nCode = 0x13;
            PartAttacks(CPaperDollGenerator::LAYER_WEAPON, sCode, { "A7", "A8", "A9" });
        } else {
            if (m_bShieldShown && m_nCode == 3) {
                PartAttacks(CPaperDollGenerator::LAYER_SHIELD, m_sShield, { "A1", "A3", "A5" });
            }
            m_nCode = 4;
            BodyAttacks({ "A1", "A3", "A5" });
            PartAttacks(CPaperDollGenerator::LAYER_WEAPON, sCode, { "A1", "A3", "A5" });
            if (m_bHelmetShown) {
                PartAttacks(CPaperDollGenerator::LAYER_HELMET, m_sHelmet, { "A1", "A3", "A5" });
            }
        }
        BindPart(CPaperDollGenerator::LAYER_WEAPON, sCode, CPaperDollGenerator::IMAGE_G1, "");
    }

    void OffHand(const std::string& sCode)
    {
        if (sCode.empty()) {
            return;
        }
        m_sShield = sCode;
        // The mask matches 0x13, and 4 is both the one-handed style and the starting one, so an
        // empty m_sWeaponCode tells whether a main weapon is there. ListImages equips the shield
        // slot first: the style goes from 4 to 0x11 here, and a one-handed weapon then raises it
        // to 0x13 in OneHanded.
        if ((m_nCode & 0x12) == 0x12 || m_nCode == 4) {
            if (m_sWeaponCode.empty()) {
                m_nCode = 0x11;
            } else {
                m_nCode = 0x13;
                PartAttacks(CPaperDollGenerator::LAYER_WEAPON, m_sWeaponCode, { "A7", "A8", "A9" });
            }
        } else {
            m_nCode = 0x11;
        }
        const std::vector<std::string> a = { "A7", "A8", "A9" };
        BodyAttacks(a);
        PartAttacks(CPaperDollGenerator::LAYER_SHIELD, sCode, a);
        if (m_bHelmetShown) {
            PartAttacks(CPaperDollGenerator::LAYER_HELMET, m_sHelmet, a);
        }
        BindPart(CPaperDollGenerator::LAYER_SHIELD, sCode, CPaperDollGenerator::IMAGE_G1, "");
        m_bShieldShown = TRUE;
    }

    void BindBody(CPaperDollGenerator::EImage eImage, char cDigit, const std::string& sAttack)
    {
        SImage image;
        image.eLayer = CPaperDollGenerator::LAYER_BODY;
        image.sShape = m_sBody;
        image.sArmour = std::string(1, m_cLetter) + m_cLevel;
        image.eImage = eImage;
        image.cDigit = cDigit;
        image.sAttack = sAttack;
        // Body names are prefix, letter, level and suffix: CHM, B, 1, G1 and digit 1 give
        // CHMB1G11. The digit enters the name for IMAGE_G1 only.
        image.sName = m_sBody + m_cLetter + m_cLevel
            + (eImage == CPaperDollGenerator::IMAGE_G1 ? std::string("G1") + (cDigit != 0 ? std::string(1, cDigit) : "")
                    : eImage == CPaperDollGenerator::IMAGE_CA ? std::string("CA")
                                                              : sAttack);
        // emplace keeps the first image bound under a name, so binding one again, as EquipArmor
        // does for level 1, changes nothing.
        m_mapImages.emplace(image.sName, image);
    }

    void BodyAttacks(const std::vector<std::string>& aSuffixes)
    {
        for (const std::string& s : aSuffixes) {
            BindBody(CPaperDollGenerator::IMAGE_ATTACK, 0, s);
        }
    }

    void BindPart(CPaperDollGenerator::ELayer eLayer, const std::string& sCode, CPaperDollGenerator::EImage eImage,
        const std::string& sAttack)
    {
        if (sCode.empty()) {
            return;
        }
        SImage image;
        image.eLayer = eLayer;
        image.sShape = m_sWeapon;
        image.sCode = sCode;
        image.eImage = eImage;
        image.sAttack = sAttack;
        // Parts have no letter or level: WQL, code S1 and suffix A1 give WQLS1A1.
        image.sName = m_sWeapon + sCode
            + (eImage == CPaperDollGenerator::IMAGE_G1 ? std::string("G1")
                    : eImage == CPaperDollGenerator::IMAGE_CA ? std::string("CA")
                                                              : sAttack);
        m_mapImages.emplace(image.sName, image);
    }

    void PartAttacks(CPaperDollGenerator::ELayer eLayer, const std::string& sCode, const std::vector<std::string>& a)
    {
        for (const std::string& s : a) {
            BindPart(eLayer, sCode, CPaperDollGenerator::IMAGE_ATTACK, s);
        }
    }

    std::string m_sBody;
    std::string m_sWeapon;
    char m_cMax = '1';
    char m_cCode = 'B';
    char m_cMaxCode = 'B';
    char m_cLetter = 'B';
    char m_cLevel = '1';
    BOOL m_bHelmet = TRUE;
    BOOL m_bHelmetShown = FALSE;
    BOOL m_bShieldShown = FALSE;
    // The attack style that StyleSuffixes turns into suffixes: 1 SA, 2 SX, 3 SS, 4 one-handed or
    // nothing wielded, 5 two-handed, 0x11 an off-hand weapon without a one-handed partner, 0x13 a
    // weapon in both hands.
    BYTE m_nCode = 4;
    std::string m_sWeaponCode;
    std::string m_sHelmet;
    std::string m_sShield;
    std::map<std::string, SImage> m_mapImages;
};

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return s;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return s;
}

// What an item recipe tells the animation, for the ability the creature uses.
BOOL ReadPart(const json& jItem, int nAbility, CCharacterSet::SPart& part, std::string& sError)
{
    // The part starts from its defaults, and a missing or wrongly typed "animation", "itemType" or
    // "flags" leaves the default in place instead of failing.
    part = CCharacterSet::SPart();
    if (jItem.contains("animation") && jItem["animation"].is_string()) {
        part.sCode = jItem["animation"].get<std::string>();
    }
    if (jItem.contains("itemType") && jItem["itemType"].is_number_unsigned()) {
        part.nItemType = static_cast<WORD>(jItem["itemType"].get<unsigned>());
    }
    if (jItem.contains("flags") && jItem["flags"].is_number_unsigned()) {
        part.nFlags = static_cast<DWORD>(jItem["flags"].get<unsigned long long>());
    }
    if (jItem.contains("abilities") && jItem["abilities"].is_array() && !jItem["abilities"].empty()) {
        const json& jAbilities = jItem["abilities"];
        // An ability number past the end falls back to the first ability; a negative one becomes
        // huge in the cast to size_t and does the same.
        const json& a = jAbilities[static_cast<size_t>(nAbility) < jAbilities.size() ? nAbility : 0];
        for (const char* szKey : { "attackPercent", "shooting" }) {
            if (!a.is_object() || !a.contains(szKey)) {
                continue;
            }
            const json& v = a[szKey];
            if (!v.is_array() || v.size() != 3) {
                sError = std::string("an ability's \"") + szKey + "\" lists three numbers";
                return FALSE;
            }
            for (size_t i = 0; i < 3; i++) {
                if (!v[i].is_number_unsigned() || v[i].get<unsigned>() > 0xFFFF) {
                    sError = std::string("an ability's \"") + szKey + "\" lists three numbers";
                    return FALSE;
                }
                part.aRecord[(std::string(szKey) == "shooting" ? 3 : 0) + i] = static_cast<WORD>(v[i].get<unsigned>());
            }
        }
    }
    return TRUE;
}

} // namespace

BOOL CCharacterSet::ListImages(
    WORD nId, const SEquipment& equipment, std::vector<CPaperDollGenerator::SImage>& aImages, std::string& sError)
{
    CFigureNames names;
    if (!names.Construct(nId, sError)) {
        return FALSE;
    }
    // Helmet, armour and the shield slot as the worn slots are read, then the wielded weapon.
    const BOOL bClass2 = ((nId >> 8) & 0xF) == 2;
    // The helmet is bound under the starting style, with A1, A3 and A5; a different style set
    // later adds its own helmet images beside those.
    if (!equipment.helmet.sCode.empty()) {
        names.EquipHelmet(equipment.helmet.sCode);
    }
    if (!equipment.armour.sCode.empty()) {
        const std::string& s = equipment.armour.sCode;
        // A W as second character marks armour for class 2. Armour and class must agree, or the
        // figure stays at level 1: a code starting 3W gives W3 to class 2 but B1 to class 0.
        const BOOL bW = s.size() >= 2 && s[1] == 'W';
        names.EquipArmor(bW != bClass2 ? '1' : s[0]);
    }
    const SPart& shield = equipment.shieldSlot;
    if (!shield.sCode.empty()) {
        // Item type 12 is held as a shield. Other items in this slot go in as weapons: the added
        // 0x400 steers EquipWeapon to OffHand when the item has an attack number, and the O keeps
        // its image names apart from those of the same weapon in the main hand.
        if (shield.nItemType == 12) {
            names.EquipShield(shield.sCode);
        } else {
            names.EquipWeapon(shield.sCode + "O", shield.nFlags | 0x400, shield.aRecord);
        }
    }
    if (!equipment.weapon.sCode.empty()) {
        names.EquipWeapon(equipment.weapon.sCode, equipment.weapon.nFlags, equipment.weapon.aRecord);
    }
    names.StandAndWalk();
    return names.Finish(aImages, sError);
}

std::vector<WORD> CCharacterSet::NewCharacterFigureIds()
{
    std::vector<WORD> aIds;
    for (WORD nClass : { 0x000, 0x100, 0x200, 0x300, 0x500 }) {
        for (WORD nRace = 0; nRace <= 5; nRace++) {
            for (WORD nSex : { 0x00, 0x10 }) {
                const WORD nId = static_cast<WORD>(0x6000 | nClass | nRace | nSex);
                CFigureNames names;
                std::string sIgnored;
                // Construct serves as the filter. Of the 5 * 6 * 2 = 60 ids it refuses 12, class 2
                // of race 3 and class 5 of races 1 to 5, in both sexes, so 48 remain; the list
                // starts 0x6000, 0x6010, 0x6001.
                if (names.Construct(nId, sIgnored)) {
                    aIds.push_back(nId);
                }
            }
        }
    }
    return aIds;
}

BOOL CCharacterSet::Build(const std::string& sFolder, const std::vector<std::string>& aRecipeNames,
    const std::vector<BYTE>& aFigures, const FReadSource& read, std::vector<SResource>& aOut, std::string& sError,
    const std::vector<BYTE>* pMenagerie, BOOL bNewCharacterFigures)
{
    CPaperDollGenerator::SFigures figures;
    if (!CPaperDollGenerator::ReadFigures(aFigures, figures, sError)) {
        return FALSE;
    }
    CMonsterArtGenerator::SMenagerie menagerie;
    if (pMenagerie != nullptr && !CMonsterArtGenerator::ReadMenagerie(*pMenagerie, menagerie, sError)) {
        sError = "menagerie: " + sError;
        return FALSE;
    }
    std::map<std::pair<std::string, WORD>, std::vector<BYTE>> mapOut;
    // Repeats are expected, since two creatures may carry the same item: equal bytes count as
    // success, and different bytes under one name and type stop the build.
    auto add = [&](const std::string& sName, WORD nType, std::vector<BYTE>&& aData) -> BOOL {
        auto it = mapOut.find({ sName, nType });
        if (it != mapOut.end()) {
            if (it->second != aData) {
                sError = sName + "." + CResTypeTable::TypeToExtension(nType) + " is made twice, differently";
                return FALSE;
            }
            return TRUE;
        }
        mapOut.emplace(std::make_pair(sName, nType), std::move(aData));
        return TRUE;
    };
    // Every image and palette bitmap a monster-family id binds, drawn from the menagerie; errors
    // name the recipe (sWhat).
    auto addMonster = [&](WORD nId, const SEquipment& equipment, const std::string& sWhat) -> BOOL {
        std::vector<CMonsterArtGenerator::SImage> aMonster;
        std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
        if (!CMonsterArtGenerator::ListImages(nId, equipment.weapon.sCode, aMonster, aPalettes, sError,
                equipment.shieldSlot.sCode, equipment.helmet.sCode)) {
            sError = sWhat + ": " + sError;
            return FALSE;
        }
        for (const CMonsterArtGenerator::SImage& image : aMonster) {
            std::vector<BYTE> aBam;
            if (!CMonsterArtGenerator::MakeImage(menagerie, image, aBam, sError)
                || !add(image.sName, CResTypeTable::TYPE_BAM, std::move(aBam))) {
                sError = sWhat + ": " + sError;
                return FALSE;
            }
        }
        for (const CMonsterArtGenerator::SPaletteImage& palette : aPalettes) {
            std::vector<BYTE> aBmp;
            if (!CMonsterArtGenerator::MakePalette(menagerie, palette, aBmp, sError)
                || !add(palette.sName, CResTypeTable::TYPE_BMP, std::move(aBmp))) {
                sError = sWhat + ": " + sError;
                return FALSE;
            }
        }
        return TRUE;
    };
    std::map<std::string, CPaperDollGenerator::SImage> mapImages;
    for (const std::string& sFile : aRecipeNames) {
        const std::string sPath = sFolder + "/" + sFile;
        // The length is tested first, because substr with a start that wrapped below zero would
        // throw: a name needs one character plus the five of .json. guard.json leaves 5 characters
        // and passes.
        if (sFile.size() < 6 || Lower(sFile.substr(sFile.size() - 5)) != ".json" || sFile.size() - 5 > 8) {
            sError = "character recipe \"" + sPath + "\" is not NAME.json with a name of 1 to 8 characters";
            return FALSE;
        }
        const std::string sName = Upper(sFile.substr(0, sFile.size() - 5));
        std::vector<BYTE> aRecipe;
        if (!read(sPath, aRecipe, sError)) {
            return FALSE;
        }
        std::vector<BYTE> aCre;
        if (!CRecordRecipe::Make(TYPE_CRE, aRecipe, aCre, sError)) {
            sError = sPath + ": " + sError;
            return FALSE;
        }
        if (!add(sName, TYPE_CRE, std::move(aCre))) {
            return FALSE;
        }
        // The recipe is valid now: read what the figure needs.
        const json j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
        const WORD nId = static_cast<WORD>(j.value("animationId", 0u));
        const std::string sWielded = j.value("wielded", std::string());
        const int nAbility = j.value("wieldedAbility", 0);
        SEquipment equipment;
        if (j.contains("items")) {
            for (const json& jSlot : j["items"]) {
                const std::string sSlot = jSlot.value("slot", std::string());
                const std::string sItem = Upper(jSlot.value("resource", std::string()));
                // Files are looked up in lower case while the resource name is upper case: SW1H01
                // is read from items/sw1h01.json.
                const std::string sItemPath = sFolder + "/items/" + Lower(sItem) + ".json";
                std::vector<BYTE> aItemRecipe;
                std::vector<BYTE> aItm;
                if (!read(sItemPath, aItemRecipe, sError)) {
                    sError = sPath + ": item " + sItem + ": " + sError;
                    return FALSE;
                }
                if (!CRecordRecipe::Make(TYPE_ITM, aItemRecipe, aItm, sError)) {
                    sError = sItemPath + ": " + sError;
                    return FALSE;
                }
                if (!add(sItem, TYPE_ITM, std::move(aItm))) {
                    return FALSE;
                }
                const json jItem = json::parse(aItemRecipe.begin(), aItemRecipe.end(), nullptr, false);
                SPart part;
                // "wieldedAbility" applies to the item in the wielded slot; items in other slots
                // are read with their first ability.
                if (!ReadPart(jItem, sSlot == sWielded ? nAbility : 0, part, sError)) {
                    sError = sItemPath + ": " + sError;
                    return FALSE;
                }
                // The item's record is in the output by now whatever its slot; the tests here
                // decide whether it also shows on the figure. A helmet or armour needs both the
                // slot and the item type to agree. When two items claim one place, the later one
                // wins.
                if (sSlot == "helmet" && part.nItemType == 7) {
                    equipment.helmet = part;
                } else if (sSlot == "armor" && part.nItemType == 2) {
                    equipment.armour = part;
                } else if (sSlot == "shield") {
                    equipment.shieldSlot = part;
                } else if (sSlot == sWielded) {
                    equipment.weapon = part;
                }
            }
        }
        // Monster images are drawn at once inside addMonster and skip the character path. With no
        // menagerie given, the id goes to ListImages, which refuses families other than 5 and 6.
        if (pMenagerie != nullptr && CMonsterArtGenerator::IsMonsterId(nId)) {
            if (!addMonster(nId, equipment, sPath)) {
                return FALSE;
            }
            continue;
        }
        std::vector<CPaperDollGenerator::SImage> aImages;
        if (!ListImages(nId, equipment, aImages, sError)) {
            sError = sPath + ": " + sError;
            return FALSE;
        }
        for (const CPaperDollGenerator::SImage& image : aImages) {
            mapImages.emplace(image.sName, image);
        }
    }
    if (bNewCharacterFigures) {
        // An empty SEquipment gives the level 1 body images alone, the ones bound in Construct and
        // StandAndWalk.
        for (WORD nId : NewCharacterFigureIds()) {
            std::vector<CPaperDollGenerator::SImage> aImages;
            if (!ListImages(nId, SEquipment(), aImages, sError)) {
                return FALSE;
            }
            for (const CPaperDollGenerator::SImage& image : aImages) {
                mapImages.emplace(image.sName, image);
            }
        }
    }
    for (const auto& it : mapImages) {
        std::vector<BYTE> aBam;
        if (!CPaperDollGenerator::MakeImage(figures, it.second, aBam, sError)) {
            return FALSE;
        }
        if (!add(it.first, CResTypeTable::TYPE_BAM, std::move(aBam))) {
            return FALSE;
        }
    }
    // aOut is touched only now, so an earlier failure leaves it as it was. The map orders by name
    // and then by type number, so the order of aRecipeNames does not affect the order of the
    // output.
    aOut.clear();
    for (auto& it : mapOut) {
        aOut.push_back({ it.first.first, it.first.second, std::move(it.second) });
    }
    return TRUE;
}
