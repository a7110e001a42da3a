// CAreaFileContainer: the 192-byte container record of the area record (little-endian). Positions
// are area pixels; the bounding box's four edges are inclusive.
//
//   0x00 32 script name (NUL-padded)      0x48  8 trap script
//   0x20  2 position x                    0x50  4 first vertex (area vertex section)
//   0x22  2 position y                    0x54  2 vertex count
//   0x24  2 container type                0x56  2 kept, not used
//   0x26  2 lock difficulty               0x58 32 kept, not used
//   0x28  4 flags                         0x78  8 key item
//   0x2C  2 trap detection difficulty     0x80  4 kept, not used
//   0x2E  2 trap removal difficulty       0x84  4 text shown by knock on a lock of 100
//   0x30  2 trapped                       0x88 56 reserved (written as zeros)
//   0x32  2 trap detected
//   0x34  4 trap launching point x, y
//   0x38  8 bounding box left, top, right, bottom
//   0x40  4 first item (area item section)
//   0x44  4 item count
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CAreaFileContainer {
public:
    static constexpr DWORD SIZE = 192;

    CAreaFileContainer();

    // Reads / writes the SIZE bytes at p; the reserved bytes are written as zeros.
    void Read(const BYTE* p);
    void Write(BYTE* p) const;

    char m_scriptName[32];
    WORD m_posX;
    WORD m_posY;
    WORD m_containerType;
    WORD m_lockDifficulty;
    DWORD m_dwFlags;
    WORD m_trapDetectionDifficulty;
    WORD m_trapRemovalDifficulty;
    WORD m_trapped;
    WORD m_trapDetected;
    WORD m_trapLaunchX;
    WORD m_trapLaunchY;
    WORD m_boundLeft;
    WORD m_boundTop;
    WORD m_boundRight;
    WORD m_boundBottom;
    DWORD m_startingItem;
    DWORD m_itemCount;
    CResRef m_trapScript;
    DWORD m_pickPointStart;
    WORD m_pickPointCount;
    WORD m_wKept56;
    BYTE m_aKept58[32];
    CResRef m_keyType;
    DWORD m_dwKept80;
    DWORD m_lockedText;
};
