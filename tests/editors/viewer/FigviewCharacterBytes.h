// Character files for the viewer's tests: the signature, the 92-byte header with the name
// "Arden", then a creature image written by the creature writer.
#pragma once

#include <vector>

#include "CCreWriter.h"
#include "PlTypes.h"

std::vector<BYTE> CharacterFile(const CCreWriter::SCreature& cre, const char* szSignature = "CHR V2.0");
// A creature with every table: 3 known spells, memorised spells in two slots, 2 items, 1 effect.
CCreWriter::SCreature FullCreature();
