// CreHeaderBuilder: the header of a creature file, made by code for the statistics tests.
//
// Holds the HEADER_SIZE (616) bytes that follow a creature file's 8-byte signature and version,
// all zero at first. Fields are set by their creature-file offset (FILE_BASE = 8 is the first
// header byte), little-endian, as the file stores them:
//
//     CreHeaderBuilder cre;
//     cre.Byte(0x52, 0xF6).Word(0x244, 0x8000);
//     stats.Reload(cre.Data(), cre.Size(), nullptr, nullptr);
//
// A field that would not lie wholly inside the header fails the current test and is not written.
#pragma once

#include <vector>

#include "PlTypes.h"

class CreHeaderBuilder {
public:
    static constexpr DWORD HEADER_SIZE = 616;
    static constexpr DWORD FILE_BASE = 8;

    CreHeaderBuilder();

    CreHeaderBuilder& Byte(DWORD nFileOffset, BYTE nValue);
    CreHeaderBuilder& Word(DWORD nFileOffset, WORD nValue);
    CreHeaderBuilder& Dword(DWORD nFileOffset, DWORD nValue);

    // The header bytes (the span Reload reads).
    const BYTE* Data() const { return m_aBytes.data(); }
    DWORD Size() const { return static_cast<DWORD>(m_aBytes.size()); }
    const std::vector<BYTE>& Bytes() const { return m_aBytes; }
    // The beginning of a whole creature file: "CRE V1.0" followed by the header.
    std::vector<BYTE> File() const;
    // A whole creature file with this header (the identity block zero) and empty sections: no
    // spells, items or effects, the fist wielded. The default builder gives a creature with
    // nothing set: no hit points, ability scores of 0, animation 0.
    std::vector<BYTE> WholeFile() const;

private:
    BYTE* At(DWORD nFileOffset, DWORD nWidth);

    std::vector<BYTE> m_aBytes;
};
