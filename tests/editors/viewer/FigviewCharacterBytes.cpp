// Character files for the viewer's tests.
#include "FigviewCharacterBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A character file: the signature, the 92-byte header with the name, then the creature image.
std::vector<BYTE> CharacterFile(const CCreWriter::SCreature& cre, const char* szSignature)
{
    // The 100 bytes are the 8 of the signature and the 92 of the header. The zero fill also ends
    // the name, as only its five letters are copied.
    std::vector<BYTE> aFile(100, 0);
    // Copies 8 bytes whatever the text's length, so szSignature must have at least 8 readable
    // bytes.
    memcpy(aFile.data(), szSignature, 8);
    memcpy(aFile.data() + 8, "Arden", 5);
    std::vector<BYTE> aImage;
    std::string sError;
    // A failed write is recorded with the writer's message, and the function still returns a file.
    EXPECT_TRUE(CCreWriter::WriteToBuffer(cre, aImage, sError)) << sError;
    aFile.insert(aFile.end(), aImage.begin(), aImage.end());
    return aFile;
}

CCreWriter::SCreature FullCreature()
{
    CCreWriter::SCreature cre;
    cre.nXP = 100000;
    cre.nEffectVersion = 1;
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPPR101", 0, 0),
        CCreWriter::KnownSpell("SPIN101", 0, 2) };
    // The last two numbers of the entries run on: 0 + 2 = 2, 2 + 1 = 3, the count of memorised
    // spells below.
    cre.aMemorizationLevels = { CCreWriter::Memorization(0, 2, 2, 1, 0, 2),
        CCreWriter::Memorization(1, 1, 1, 1, 2, 1), CCreWriter::Memorization(0, 1, 1, 0, 3, 0) };
    cre.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1),
        CCreWriter::MemorizedSpell("SPWI102", 1), CCreWriter::MemorizedSpell("SPWI201", 1) };
    cre.aItems.resize(2);
    cre.aItems[0].sName = "SWORD1";
    cre.aItems[0].nFlags = 1;
    cre.aItems[1].sName = "POTN01";
    cre.aEffects = { std::vector<BYTE>(264, 0x5A) };
    cre.aSlots[0] = 0;
    return cre;
}
