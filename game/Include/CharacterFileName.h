// The cleaning that turns a typed text into the base name of a character file, shared by the
// screens that export a character (generation and record). Each screen adds its own rule for the
// reserved device names and the length.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

// Replaces, byte by byte from the start, each of the ten characters . ? : < > | * / \ " with '_'.
// With bDoubleByte, a lead byte of the system's double-byte code page becomes '_' and so does the
// byte after it, where there is one; the scan goes on after the pair, so that no trail byte is
// taken for a character of its own.
void ReplaceForbiddenNameBytes(CString& sName, BOOL bDoubleByte);

// TRUE when the name is one of the reserved device names "aux", "con" or "prn" (any case).
BOOL IsReservedDeviceName(const CString& sName);
