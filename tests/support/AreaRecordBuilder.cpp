/*
 * Collects an area as a description, one entry at a time, and turns it into bytes only when Build
 * hands that description to CAreaWriter. The Add helpers append an entry with its basic fields set
 * and return a reference to the stored copy, so a test can adjust it before building. These
 * references point into vectors: adding another entry of the same kind may leave an earlier one
 * dangling. Build does not change the description, so it can be edited and built again.
 */
#include "AreaRecordBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>

#include "CCreWriter.h"

AreaRecordBuilder::AreaRecordBuilder(const std::string& sName)
{
    m_desc.header.sWED = sName;
    for (DWORD& n : m_desc.music.anSongs) {
        n = 0xFFFFFFFFu;
    }
    m_desc.music.nDayVolume = 100;
    m_desc.music.nNightVolume = 100;
    m_desc.aRest.assign(CAreaWriter::REST_SIZE, 0);
}

std::vector<BYTE> AreaRecordBuilder::CreatureData(BYTE nSeed, WORD nKnownSpells)
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x6000;
    cre.nEffectVersion = 1;
    // Ability scores of 10: a creature whose scores are 0 dies at its first statistics pass.
    const BYTE aAbilities[7] = { 10, 0, 10, 10, 10, 10, 10 };
    std::copy(aAbilities, aAbilities + 7, cre.aAbilities);
    cre.nHitPoints = 10;
    cre.nMaxHitPoints = 10;
    cre.nGold = nSeed;
    cre.nXP = nSeed;
    // A known spell is a 12-byte record with a zero-padded name in its first 8 bytes. The prefix
    // leaves room for three digits: spell 1000 would be cut to ZZSPL100, the name of spell 100.
    for (WORD n = 0; n < nKnownSpells; n++) {
        std::vector<BYTE> r(12, 0);
        const std::string sName = "ZZSPL" + std::to_string(n);
        memcpy(r.data(), sName.data(), sName.size() < 8 ? sName.size() : 8);
        r[10] = 1; // a mage spell of level index 0
        cre.aKnownSpells.push_back(r);
    }
    std::vector<BYTE> a;
    std::string sError;
    // A refusal fails the test but does not end the function, so the caller still gets whatever
    // the buffer holds.
    EXPECT_TRUE(CCreWriter::WriteToBuffer(cre, a, sError)) << sError;
    return a;
}

ARE_ACTOR& AreaRecordBuilder::AddActor(WORD x, WORD y, WORD nKnownSpells, const std::string& sCreature, BYTE nSeed)
{
    ARE_ACTOR a;
    // The count is taken before the append, so the first actor is Actor0. Both actor helpers count
    // in the same list.
    a.sName = "Actor" + std::to_string(m_desc.aActors.size());
    a.x = x;
    a.y = y;
    a.x2 = x;
    a.y2 = y;
    // ZZCREAT1 becomes *ZCREAT1, and its first Z goes to nFirstChar. An empty name needs the size
    // test, because substr(1) would throw on it; it gives a lone * and a first character of 0.
    a.sCreature = "*" + (sCreature.size() > 1 ? sCreature.substr(1, 7) : std::string());
    a.nFirstChar = sCreature.empty() ? 0 : static_cast<BYTE>(sCreature[0]);
    a.aCreature = CreatureData(nSeed, nKnownSpells);
    m_desc.aActors.push_back(a);
    return m_desc.aActors.back();
}

ARE_ACTOR& AreaRecordBuilder::AddActorByReference(WORD x, WORD y, const std::string& sCreature)
{
    ARE_ACTOR a;
    a.sName = "Actor" + std::to_string(m_desc.aActors.size());
    a.x = x;
    a.y = y;
    a.x2 = x;
    a.y2 = y;
    a.sCreature = sCreature;
    m_desc.aActors.push_back(a);
    return m_desc.aActors.back();
}

ARE_ENTRY_POINT& AreaRecordBuilder::AddEntryPoint(const std::string& sName, WORD x, WORD y, WORD nOrientation)
{
    ARE_ENTRY_POINT e;
    e.sName = sName;
    e.x = x;
    e.y = y;
    e.nOrientation = nOrientation;
    m_desc.aEntryPoints.push_back(e);
    return m_desc.aEntryPoints.back();
}

ARE_VARIABLE& AreaRecordBuilder::AddVariable(const std::string& sName, LONG nValue)
{
    ARE_VARIABLE v;
    v.sName = sName;
    v.nValue = nValue;
    m_desc.aVariables.push_back(v);
    return m_desc.aVariables.back();
}

ARE_RAW& AreaRecordBuilder::Raw(std::vector<ARE_RAW>& a, DWORD nSize, BYTE nFill, size_t nLists)
{
    ARE_RAW r;
    r.aRecord.assign(nSize, nFill);
    r.aVertexLists.resize(nLists);
    a.push_back(r);
    return a.back();
}

ARE_RAW& AreaRecordBuilder::AddDoor(BYTE nFill) { return Raw(m_desc.aDoors, CAreaWriter::DOOR_SIZE, nFill, 4); }
ARE_RAW& AreaRecordBuilder::AddRegion(BYTE nFill) { return Raw(m_desc.aRegions, CAreaWriter::REGION_SIZE, nFill, 1); }
ARE_RAW& AreaRecordBuilder::AddTiledObject(BYTE nFill)
{
    return Raw(m_desc.aTiledObjects, CAreaWriter::TILED_SIZE, nFill, 2);
}
ARE_RAW& AreaRecordBuilder::AddSpawnPoint(const std::string& sName, BYTE nFill)
{
    ARE_RAW& r = Raw(m_desc.aSpawnPoints, CAreaWriter::SPAWN_SIZE, nFill, 0);
    // Clearing the field first keeps nFill from showing behind a short name. A name of 32
    // characters or more fills the field without a terminator.
    memset(r.aRecord.data(), 0, 32);
    memcpy(r.aRecord.data(), sName.data(), sName.size() < 32 ? sName.size() : 32);
    return r;
}
ARE_RAW& AreaRecordBuilder::AddSound(const std::string& sName, BYTE nFill)
{
    ARE_RAW& r = Raw(m_desc.aSounds, CAreaWriter::SOUND_SIZE, nFill, 0);
    memset(r.aRecord.data(), 0, 32);
    memcpy(r.aRecord.data(), sName.data(), sName.size() < 32 ? sName.size() : 32);
    return r;
}
ARE_RAW& AreaRecordBuilder::AddStatic(BYTE nFill) { return Raw(m_desc.aStatics, CAreaWriter::STATIC_SIZE, nFill, 0); }
ARE_RAW& AreaRecordBuilder::AddContainer(BYTE nFill)
{
    return Raw(m_desc.aContainers, CAreaWriter::CONTAINER_SIZE, nFill, 1);
}
ARE_RAW& AreaRecordBuilder::AddNote(BYTE nFill) { return Raw(m_desc.aNotes, CAreaWriter::NOTE_SIZE, nFill, 0); }
ARE_RAW& AreaRecordBuilder::AddProjectile(DWORD nEffectData, BYTE nFill)
{
    ARE_RAW& r = Raw(m_desc.aProjectiles, CAreaWriter::PROJECTILE_SIZE, nFill, 0);
    // The XOR makes the effect bytes differ from the record's fill whatever nFill is; a fill of 0
    // gives 0x5A.
    r.aEffectData.assign(nEffectData, static_cast<BYTE>(nFill ^ 0x5A));
    return r;
}

DWORD AreaRecordBuilder::ExploredSize(LONG nWidth, LONG nHeight)
{
    // An area of 64 x 64 pixels has 3 x 3 = 9 tiles, and adding 7 before the division rounds its 9
    // bits up to 2 bytes.
    const DWORD nTiles = static_cast<DWORD>((nWidth / 32 + 1) * (nHeight / 32 + 1));
    return (nTiles + 7) / 8;
}

void AreaRecordBuilder::Explored(LONG nWidth, LONG nHeight, BYTE nFill)
{
    m_desc.aExplored.assign(ExploredSize(nWidth, nHeight), nFill);
}

std::vector<BYTE> AreaRecordBuilder::Build(ARE_LAYOUT* pLayout) const
{
    std::vector<BYTE> a;
    std::string sError;
    if (!CAreaWriter::Build(m_desc, a, sError, pLayout)) {
        ADD_FAILURE() << "area record: " << sError;
        // The caller gets an empty record after a refusal, not a partly written one.
        a.clear();
    }
    return a;
}
