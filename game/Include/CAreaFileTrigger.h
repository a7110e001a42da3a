// CAreaFileTrigger: a region's record in the area record (196 bytes, little-endian), read and
// written field by field. The vertices of the outline live in the area's shared vertex section;
// the writer hands the record its points (m_points) and sets m_pickPointStart.
#pragma once

#include <cstring>
#include <vector>

#include "CAreaFile.h"
#include "PlTypes.h"
#include "stream/ByteOrder.h"

struct CAreaFileTrigger {
    char m_scriptName[32]; // 0x00, NUL-padded
    WORD m_triggerType; // 0x20
    WORD m_boundingLeft, m_boundingTop, m_boundingRight, m_boundingBottom; // 0x22, inclusive
    WORD m_pickPointCount; // 0x2A
    DWORD m_pickPointStart; // 0x2C
    DWORD m_cursor; // 0x34
    BYTE m_destArea[8]; // 0x38
    char m_destEntryPoint[32]; // 0x40
    DWORD m_dwFlags; // 0x60
    LONG m_infoText; // 0x64
    WORD m_trapDetectionDifficulty; // 0x68
    WORD m_trapRemovalDifficulty; // 0x6A
    WORD m_trapped; // 0x6C
    WORD m_trapDetected; // 0x6E
    WORD m_trapLaunchX, m_trapLaunchY; // 0x70
    BYTE m_keyType[8]; // 0x74
    BYTE m_trapScript[8]; // 0x7C
    WORD m_useX, m_useY; // 0x84
    // Reserved 0x30 (4 bytes) and 0x88 (60 bytes): not read, written as zeros.

    // The outline to write (Marshal fills it; the writer places it in the vertex section).
    std::vector<CPoint16> m_points;

    CAreaFileTrigger() { Clear(); }

    void Clear()
    {
        std::memset(m_scriptName, 0, sizeof(m_scriptName));
        m_triggerType = 0;
        m_boundingLeft = m_boundingTop = m_boundingRight = m_boundingBottom = 0;
        m_pickPointCount = 0;
        m_pickPointStart = 0;
        m_cursor = 0;
        std::memset(m_destArea, 0, sizeof(m_destArea));
        std::memset(m_destEntryPoint, 0, sizeof(m_destEntryPoint));
        m_dwFlags = 0;
        m_infoText = -1;
        m_trapDetectionDifficulty = m_trapRemovalDifficulty = m_trapped = m_trapDetected = 0;
        m_trapLaunchX = m_trapLaunchY = 0;
        std::memset(m_keyType, 0, sizeof(m_keyType));
        std::memset(m_trapScript, 0, sizeof(m_trapScript));
        m_useX = m_useY = 0;
        m_points.clear();
    }

    // p holds AREA_FILE_TRIGGER_SIZE bytes.
    void Read(const BYTE* p)
    {
        std::memcpy(m_scriptName, p, 32);
        m_triggerType = ReadUint16LE(p + 0x20);
        m_boundingLeft = ReadUint16LE(p + 0x22);
        m_boundingTop = ReadUint16LE(p + 0x24);
        m_boundingRight = ReadUint16LE(p + 0x26);
        m_boundingBottom = ReadUint16LE(p + 0x28);
        m_pickPointCount = ReadUint16LE(p + 0x2A);
        m_pickPointStart = ReadUint32LE(p + 0x2C);
        m_cursor = ReadUint32LE(p + 0x34);
        std::memcpy(m_destArea, p + 0x38, 8);
        std::memcpy(m_destEntryPoint, p + 0x40, 32);
        m_dwFlags = ReadUint32LE(p + 0x60);
        m_infoText = static_cast<LONG>(ReadUint32LE(p + 0x64));
        m_trapDetectionDifficulty = ReadUint16LE(p + 0x68);
        m_trapRemovalDifficulty = ReadUint16LE(p + 0x6A);
        m_trapped = ReadUint16LE(p + 0x6C);
        m_trapDetected = ReadUint16LE(p + 0x6E);
        m_trapLaunchX = ReadUint16LE(p + 0x70);
        m_trapLaunchY = ReadUint16LE(p + 0x72);
        std::memcpy(m_keyType, p + 0x74, 8);
        std::memcpy(m_trapScript, p + 0x7C, 8);
        m_useX = ReadUint16LE(p + 0x84);
        m_useY = ReadUint16LE(p + 0x86);
    }

    // Writes all 196 bytes (the reserved ones as zeros).
    void Write(BYTE* p) const
    {
        std::memset(p, 0, AREA_FILE_TRIGGER_SIZE);
        std::memcpy(p, m_scriptName, 32);
        WriteUint16LE(p + 0x20, m_triggerType);
        WriteUint16LE(p + 0x22, m_boundingLeft);
        WriteUint16LE(p + 0x24, m_boundingTop);
        WriteUint16LE(p + 0x26, m_boundingRight);
        WriteUint16LE(p + 0x28, m_boundingBottom);
        WriteUint16LE(p + 0x2A, m_pickPointCount);
        WriteUint32LE(p + 0x2C, m_pickPointStart);
        WriteUint32LE(p + 0x34, m_cursor);
        std::memcpy(p + 0x38, m_destArea, 8);
        std::memcpy(p + 0x40, m_destEntryPoint, 32);
        WriteUint32LE(p + 0x60, m_dwFlags);
        WriteUint32LE(p + 0x64, static_cast<DWORD>(m_infoText));
        WriteUint16LE(p + 0x68, m_trapDetectionDifficulty);
        WriteUint16LE(p + 0x6A, m_trapRemovalDifficulty);
        WriteUint16LE(p + 0x6C, m_trapped);
        WriteUint16LE(p + 0x6E, m_trapDetected);
        WriteUint16LE(p + 0x70, m_trapLaunchX);
        WriteUint16LE(p + 0x72, m_trapLaunchY);
        std::memcpy(p + 0x74, m_keyType, 8);
        std::memcpy(p + 0x7C, m_trapScript, 8);
        WriteUint16LE(p + 0x84, m_useX);
        WriteUint16LE(p + 0x86, m_useY);
    }
};
