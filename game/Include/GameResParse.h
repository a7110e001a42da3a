// What the game's resource kinds share when they parse their loaded bytes: the size of the bytes,
// the signature test, and the one error-log line of a refusal.
//
// A refusal for size or extent logs one line naming the resource, its type, the byte offset and
// what is wrong; a plain signature mismatch is silent (callers report it).
#pragma once

#include "CRes.h"
#include "PlTypes.h"

// The loaded bytes' size (read under the resource lists' lock, as the manager changes it).
DWORD GameResLoadedSize(const CRes* pRes);
// Whether the first 8 bytes are szSignature's 8 characters exactly (case matters). FALSE when
// fewer than 8 bytes are there.
BOOL GameResSignatureIs(const BYTE* pData, DWORD nSize, const char* szSignature);
// One line in the error log: "<NAME> <EXT> (<type>): refused at byte <offset>: <what>".
void GameResLogRefusal(const CRes* pRes, const char* szKind, ULONGLONG nOffset, const char* szWhat);
// Whether a table of nCount records of nRecordSize bytes at nOffset lies inside nSize bytes
// (64-bit arithmetic; a count of 0 always fits).
BOOL GameResTableFits(ULONGLONG nOffset, ULONGLONG nCount, ULONGLONG nRecordSize, DWORD nSize);

// The parse shared by the kinds that keep only their parsed flag: refuses fewer than nMinSize
// bytes (logged) and any first 8 bytes other than one of the nSignatures signatures (silent).
// With null data it answers bParsed unchanged.
BOOL GameResParseFlagOnly(CRes* pRes, const BYTE* pData, BOOL bParsed, const char* szKind, DWORD nMinSize,
    const char* const* aSignatures, int nSignatures);
