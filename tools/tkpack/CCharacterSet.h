// The demo's characters: from a folder of creature recipes (one NAME.json a character, the
// creature file's fields as the record recipes name them, with "items", "wielded" and
// "wieldedAbility") and the item recipes of its "items" subfolder (NAME.json, the item record's
// fields), builds each creature file (NAME.CRE), the item files its slots name (ITM), and every
// figure image (BAM) its paper doll binds when the game equips it, drawn by CPaperDollGenerator
// from the figures recipe.
//
// Which images a character binds follows the character animation's naming: its animation id
// (0x5000-0x6FFF: class digit, sex digit, race digit) gives the body and part prefixes, the
// highest armour digit and the armour letters; the items are put on as the game reads the
// creature file (helmet, armour, shield slot, then the wielded weapon), each binding the images
// of its layer for the attack style the weapons give; a standing and walking figure then shows
// the body's G1 files of walking, ready, two-handed ready (a two-handed weapon only) and the
// three pauses. An item's part and code come as the game reads them: item type 2 armour (the
// code's first character is the armour digit; "1" when its "W" and the class digit 2 disagree),
// 7 helmet, 12 shield, 15-30 weapons (an off-hand weapon's code gets "O").
#pragma once

#include "CPaperDollGenerator.h"
#include "PlTypes.h"

#include <functional>
#include <string>
#include <vector>

class CCharacterSet {
public:
    struct SResource {
        std::string sName;
        WORD nType;
        std::vector<BYTE> aData;
    };

    // What the animation is told about one item (an empty code: no item).
    struct SPart {
        std::string sCode;
        WORD nItemType = 0;
        DWORD nFlags = 0;
        WORD aRecord[6] = { 0, 0, 0, 0, 0, 0 }; // attack percentages and shooting markers
    };
    struct SEquipment {
        SPart helmet;
        SPart armour;
        SPart shieldSlot; // a shield or an off-hand weapon
        SPart weapon; // the wielded weapon
    };

    // The images a character of animation id nId binds when it is made and then equipped.
    // FALSE with sError for an id outside the character figures or a name longer than 8.
    static BOOL ListImages(WORD nId, const SEquipment& equipment, std::vector<CPaperDollGenerator::SImage>& aImages,
        std::string& sError);

    // Reads a source file of the folder by its path relative to the source folder.
    using FReadSource = std::function<BOOL(const std::string& sPath, std::vector<BYTE>& aData, std::string& sError)>;

    // The characters of sFolder (the relative paths of its recipes in aRecipePaths, in name
    // order) with their items and figures: resources in name and type order, each once (an item
    // or image that two characters share must come out the same). Creatures of the monster
    // families take their images and palette bitmaps from CMonsterArtGenerator with the looks of
    // pMenagerie (a recipe of it); without one such a creature is refused.
    // With bNewCharacterFigures the unequipped figures of every character the generation screen
    // can make are built as well (NewCharacterFigureIds), so that a new character is drawn
    // whatever class, race and sex the player chose.
    static BOOL Build(const std::string& sFolder, const std::vector<std::string>& aRecipeNames,
        const std::vector<BYTE>& aFigures, const FReadSource& read, std::vector<SResource>& aOut, std::string& sError,
        const std::vector<BYTE>* pMenagerie = nullptr, BOOL bNewCharacterFigures = FALSE);

    // The animation ids the generation screen gives a new character (0x6000 with the class part
    // 0x000, 0x100, 0x200, 0x300 or 0x500, the race part 0 to 5 and the sex part 0 or 0x10), as
    // far as they are character figures.
    static std::vector<WORD> NewCharacterFigureIds();
};
