// TDataFile: the record of one character file as the viewer reads it.
//
// Layout of a character file (little-endian):
//     0   8  signature "CHR V1.0", "CHR V2.0" or "CHR V2.1"
//     8  92  header block (CExportCharacterHeader), beginning with the name
//   100      the creature image (TCreature), always taken from here; the header's own offset
//            fields are not read
// The record is only read; nothing writes it back.
#pragma once

#include "CExportCharacterHeader.h"
#include "PlTypes.h"
#include "TCreature.h"
#include "vcl/SysUtils.h"

class TDataFile {
public:
    static constexpr DWORD SIGNATURE_SIZE = 8;
    static constexpr DWORD IMAGE_OFFSET = 100;
    // The shortest file read: the signature, the header block and the creature header.
    static constexpr DWORD MIN_FILE_SIZE = IMAGE_OFFSET + TCreature::HEADER_END;

    // Header and signature zero, the creature empty.
    TDataFile();
    ~TDataFile();
    TDataFile(const TDataFile&) = delete;
    TDataFile& operator=(const TDataFile&) = delete;

    // The signature bytes up to the first zero byte, at most 8.
    AnsiString GetSignature() const;
    // The first 8 characters of the text, padded with zero bytes.
    void SetSignature(const AnsiString& sSignature);
    void ClearSignature();

    // Reads the header block and the creature image of a whole file's nSize bytes. false (the
    // file is refused as invalid) for a file shorter than MIN_FILE_SIZE or a creature image that
    // TCreature refuses; szFile names the file in the line on standard error.
    bool LoadFromImage(const BYTE* pFile, DWORD nSize, const char* szFile = "");

    const CExportCharacterHeader& GetHeader() const { return m_header; }
    const TCreature& GetCreature() const { return m_creature; }
    TCreature& GetCreature() { return m_creature; }

private:
    CExportCharacterHeader m_header;
    TCreature m_creature;
    BYTE m_aSignature[SIGNATURE_SIZE];
};
