// AreaRecordBuilder: area records ("AREAV1.0") for the area tests, made by the data set's own
// writer (CAreaWriter) from a description the builder fills with the usual defaults.
//
//     AreaRecordBuilder are("ZZAR01");
//     are.Desc().header.nAreaType = AREA_TYPE_OUTDOOR;
//     are.AddActor(300, 200);                 // an embedded creature file of 804 bytes
//     are.AddEntryPoint("Gate", 100, 120, 4);
//     std::vector<BYTE> bytes = are.Build();  // fails the current test when the writer refuses
//
// The description stays open (Desc) for anything the helpers do not cover: raw sub-records of the
// later object kinds, missing blocks, patches that lay a hostile record out.
#pragma once

#include <string>
#include <vector>

#include "CAreaWriter.h"
#include "PlTypes.h"

class AreaRecordBuilder {
public:
    // The size of an embedded creature file without known spells.
    static constexpr DWORD CREATURE_SIZE = 804;

    // The area's header names sName as its tile data; music block with no songs (0xFFFFFFFF),
    // ambient volumes 100, an empty rest block.
    explicit AreaRecordBuilder(const std::string& sName = "ZZAR01");

    ARE_DESC& Desc() { return m_desc; }

    // An actor at (x, y) with the embedded creature file CreatureData(nSeed, nKnownSpells),
    // creature resref "*" + sCreature's last seven characters and byte 0x2E its first; expiry
    // never, present all day.
    ARE_ACTOR& AddActor(WORD x, WORD y, WORD nKnownSpells = 0, const std::string& sCreature = "ZZCREAT1",
        BYTE nSeed = 0);
    // An actor that names the creature file sCreature (no embedded data).
    ARE_ACTOR& AddActorByReference(WORD x, WORD y, const std::string& sCreature);
    ARE_ENTRY_POINT& AddEntryPoint(const std::string& sName, WORD x, WORD y, WORD nOrientation = 0);
    ARE_VARIABLE& AddVariable(const std::string& sName, LONG nValue);
    // Raw sub-records of the later kinds: the record filled with nFill (bytes whose fields the
    // writer sets are overwritten), and the lists the kind has (empty).
    ARE_RAW& AddDoor(BYTE nFill = 0);
    ARE_RAW& AddRegion(BYTE nFill = 0);
    ARE_RAW& AddTiledObject(BYTE nFill = 0);
    ARE_RAW& AddSpawnPoint(const std::string& sName, BYTE nFill = 0);
    ARE_RAW& AddSound(const std::string& sName, BYTE nFill = 0);
    ARE_RAW& AddStatic(BYTE nFill = 0);
    ARE_RAW& AddContainer(BYTE nFill = 0);
    ARE_RAW& AddNote(BYTE nFill = 0);
    ARE_RAW& AddProjectile(DWORD nEffectData, BYTE nFill = 0);
    // An explored bitmap of the size an area of nWidth × nHeight pixels needs, every byte nFill.
    void Explored(LONG nWidth, LONG nHeight, BYTE nFill);
    // Its size: one bit per 32 × 32 tile of a (width / 32 + 1) × (height / 32 + 1) grid.
    static DWORD ExploredSize(LONG nWidth, LONG nHeight);
    // A creature file the creature's reader accepts and its writer gives back unchanged but for
    // the instance number at 0x27C: a living creature (animation 0x6000, effect version 1) with
    // nSeed as its gold and experience, nKnownSpells known mage spells of level 1 and no other
    // section but the slot table (CREATURE_SIZE + 12 × nKnownSpells bytes).
    static std::vector<BYTE> CreatureData(BYTE nSeed = 0, WORD nKnownSpells = 0);

    // The record; pLayout (may be null) receives where the sections went.
    std::vector<BYTE> Build(ARE_LAYOUT* pLayout = nullptr) const;

private:
    ARE_RAW& Raw(std::vector<ARE_RAW>& a, DWORD nSize, BYTE nFill, size_t nLists);

    ARE_DESC m_desc;
};
