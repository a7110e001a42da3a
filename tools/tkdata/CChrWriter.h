// Writes a character export file, and reads one back into the same description.
//
// Layout (little-endian):
//   0x00   8  signature ("CHR V1.0", "CHR V2.0" or "CHR V2.1"; any 8 bytes can be written)
//   0x08  32  the character's name, zero-padded (not terminated when 32 characters long)
//   0x28   4  offset of the creature image: 100
//   0x2C   4  size of the creature image
//   0x30   8  quick-weapon slots (4 x u16)        0x38  8  quick-weapon abilities (4 x u16)
//   0x40  24  quick-spell resource names (3 x 8)
//   0x58   6  quick-item slots (3 x u16)          0x5E  6  quick-item abilities (3 x u16)
//   0x64      the creature image, a creature file as CCreWriter writes it
// The 92 bytes from 0x08 to 0x63 are the header. It can be given raw (then the name, the offset and
// size fields and the quick slots are not used), and the offset and size fields can be set to values
// that do not match the image, so that tests can build the files a reader must still take or refuse.
#pragma once

#include <string>
#include <vector>

#include "CCreWriter.h"
#include "PlTypes.h"

class CWriteStream;

class CChrWriter {
public:
    static constexpr DWORD SIGNATURE_SIZE = 8;
    static constexpr DWORD HEADER_OFFSET = 8;
    static constexpr DWORD HEADER_SIZE = 92;
    static constexpr DWORD NAME_SIZE = 32;
    static constexpr DWORD CREATURE_OFFSET = 100;
    static constexpr WORD NO_SLOT = 0xFFFF;

    struct SCharacter {
        // Written as given, padded with zero bytes to 8; it may hold zero bytes itself.
        std::string sSignature = "CHR V2.0";
        // At most 32 characters.
        std::string sName;
        // -1: as the writer computes them (100 and the creature image's size).
        LONGLONG nCreatureOffsetField = -1;
        LONGLONG nCreatureSizeField = -1;
        WORD aQuickWeaponSlots[4] = { NO_SLOT, NO_SLOT, NO_SLOT, NO_SLOT };
        WORD aQuickWeaponAbilities[4] = { 0, 0, 0, 0 };
        std::string aQuickSpells[3];
        WORD aQuickItemSlots[3] = { NO_SLOT, NO_SLOT, NO_SLOT };
        WORD aQuickItemAbilities[3] = { 0, 0, 0 };
        // Raw mode of the header: when it holds HEADER_SIZE bytes they are written at 0x08 as they
        // stand and the fields above (signature excepted) are not used.
        std::vector<BYTE> aHeader;
        // The creature image.
        CCreWriter::SCreature creature;
    };

    // The character file into aOut. FALSE with sError for a signature longer than 8 bytes, a name
    // longer than 32, a quick-spell name longer than 8, a raw header of another size than 92 bytes,
    // a field value past 32 bits, or a creature the creature writer refuses.
    static BOOL WriteToBuffer(const SCharacter& chr, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL Write(const SCharacter& chr, CWriteStream& out, std::string& sError);

    // Reads a character file into chr: the signature's 8 bytes, the header raw (its named fields
    // filled from it too) and the creature image from byte 100 to the file's end, read by
    // CCreWriter::ReadFromBuffer. Writing the result gives the same bytes back for any file whose
    // creature image CCreWriter reads back so. FALSE with sError (chr undefined) for a file shorter
    // than 100 bytes or a creature image the creature reader refuses.
    static BOOL ReadFromBuffer(const BYTE* pData, DWORD nSize, SCharacter& chr, std::string& sError);
};
