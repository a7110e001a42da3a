// Writes a record that holds only its signature: the 8 bytes of signature and version (e.g.
// "CRE V1.0"), then zero bytes up to a total size, for the kinds whose full format is written
// elsewhere (creatures, areas, world maps, character files, game records).
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CSignatureWriter {
public:
    static constexpr DWORD SIGNATURE_SIZE = 8;

    // Appends the first 8 bytes of sSignature (zero-filled when shorter), then zeros up to
    // nTotalSize bytes (nothing more when nTotalSize is 8 or less).
    static BOOL Write(const std::string& sSignature, DWORD nTotalSize, CWriteStream& out, std::string& sError);
};
