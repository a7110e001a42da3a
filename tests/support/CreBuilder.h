// CreBuilder: a creature file made by code, over tkdata's CCreWriter.
//
// A new builder describes a living creature with no spells, items or effects (animation 0x6000,
// 10 of 10 hit points, name reference -1). Set fields with the calls below or through Cre() (the
// writer's description: chosen offsets, lying header fields, a raw base record, patches), then
// take Bytes():
//
//     std::vector<BYTE> a = CreBuilder().Animation(0x5100).Item(CreBuilder::SLOT_WEAPON, "DMSWORD")
//                               .Wield(CreBuilder::SLOT_WEAPON, 0).Bytes();
//
// Items are placed by slot number (0-38, the fist slot 10 excepted) and the slot table is filled by
// the file's word order. A description the writer refuses fails the current test and gives the
// bytes written so far (none).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CEffWriter.h"
#include "CItemEffectWriter.h"
#include "PlTypes.h"

class CreBuilder {
public:
    static constexpr int SLOT_HELMET = 6;
    static constexpr int SLOT_ARMOR = 1;
    static constexpr int SLOT_SHIELD = 9;
    static constexpr int SLOT_FIST = 10;
    static constexpr int SLOT_AMMO = 11;
    static constexpr int SLOT_MISC = 15;
    static constexpr int SLOT_WEAPON = 35;

    CreBuilder();

    CreBuilder& Animation(DWORD nId);
    CreBuilder& Colors(std::initializer_list<BYTE> colors);
    CreBuilder& HitPoints(SHORT nCurrent, SHORT nMaximum);
    CreBuilder& State(DWORD nState);
    CreBuilder& Flags(DWORD nFlags);
    CreBuilder& Gold(DWORD nGold);
    // Allegiance, general, race, class, specific, gender, alignment.
    CreBuilder& Identity(BYTE nEA, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecific, BYTE nGender, BYTE nAlignment);
    CreBuilder& ScriptName(const std::string& sName);
    CreBuilder& Dialog(const std::string& sName);
    // A byte, word or dword of the file's header (offset from the start of the file), written over
    // whatever the description gives.
    CreBuilder& HeaderByte(DWORD nOffset, BYTE nValue);
    CreBuilder& HeaderWord(DWORD nOffset, WORD nValue);
    CreBuilder& HeaderDword(DWORD nOffset, DWORD nValue);

    // A known spell (level index, kind 0 priest, 1 mage, 2 innate).
    CreBuilder& KnownSpell(const std::string& sName, WORD nLevel, WORD nKind);
    // A memorisation record of the kind and level index with its slots, followed in the memorised
    // section by the spells named (their first index is the number of memorised spells so far).
    CreBuilder& Memorization(WORD nKind, WORD nLevel, WORD nSlots, std::initializer_list<std::string> spells = {},
        WORD nSpellFlags = 1);
    // An item record put into a slot.
    CreBuilder& Item(int nSlot, const std::string& sName, WORD nWear = 0, WORD nUse0 = 0, WORD nUse1 = 0,
        WORD nUse2 = 0, DWORD nFlags = 0);
    // Words 38 and 39: the wielded slot (a weapon slot, 34 for the magic weapon slot, or the fist)
    // and its ability.
    CreBuilder& Wield(int nSlot, WORD nAbility);
    // Effect records: 48-byte item-effect records keep the version byte 0x033 at 0, 264-byte
    // blocks set it to 1 (mixing them fails the test).
    CreBuilder& Effect(const CItemEffectWriter::SItemEffect& effect);
    CreBuilder& Effect(const CEffWriter::SEffectBlock& block);

    // The slot table word of a slot number (-1 for the fist and numbers outside 0-38).
    static int FileWord(int nSlot);

    CCreWriter::SCreature& Cre() { return m_cre; }
    std::vector<BYTE> Bytes() const;

private:
    CCreWriter::SCreature m_cre;
    std::vector<CCreWriter::SRawPatch> m_aHeaderPatches;
    BOOL m_bShortEffects;
    BOOL m_bLongEffects;
};
