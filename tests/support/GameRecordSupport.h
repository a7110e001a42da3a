// GameRecordSupport: creature files and game-record pieces for the game record's tests.
#pragma once

#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CGameRecordWriter.h"
#include "PlTypes.h"

class COmnGame;
class CGameSprite;

namespace GameRecordSupport {

// A creature description with a name, experience and script name; written as an 804-byte file.
CCreWriter::SCreature Creature(const std::string& sScriptName, DWORD nXP = 1000);
std::vector<BYTE> CreatureBytes(const CCreWriter::SCreature& cre);
// A creature of the game built from those bytes (entered in the object table), its resource name
// set.
CGameSprite* NewSprite(const std::string& sResRef, const CCreWriter::SCreature& cre);
// Frees what the game's lists own (familiar names, party locations) and deletes the creatures of
// the party and the global list, emptying them.
void ClearGame(COmnGame& game);
// The record as the game writes it (Marshal without progress).
std::vector<BYTE> Marshal(COmnGame& game);

} // namespace GameRecordSupport
