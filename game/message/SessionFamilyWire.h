// SessionFamilyWire: what the journal, area-note, biography and area-release messages share on
// the wire: a checked reader over a received packet's body and the writers of their two text
// forms ([LONG n][n bytes] and [BYTE m][m bytes], no terminator).
//
// The reader never reads past the received bytes. A packet shorter than its layout, or a text
// length that is negative or runs past the end, fails the read; Finish then writes one log line
// naming the handler and the packet is refused whole. A packet longer than its layout is applied
// from the layout's bytes, with one log line. Game-loop thread.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "afx/CString.h"
#include "stream/CReadStream.h"

namespace SessionFamilyWire {

class CBodyReader {
public:
    // The body of the packet (after its 3 header bytes); a packet without a whole header reads
    // nothing and fails.
    CBodyReader(const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);

    BYTE U8() { return m_in.ReadUint8(); }
    WORD U16() { return m_in.ReadUint16LE(); }
    DWORD U32() { return m_in.ReadUint32LE(); }
    LONG I32() { return m_in.ReadInt32LE(); }
    // [LONG n][n bytes]: a negative n or one past the end fails the read.
    CString LongText();
    // [BYTE m][m bytes]: m above nMax (or past the end) fails the read.
    CString ShortText(DWORD nMax);
    // FALSE, with one log line, when the read failed; TRUE otherwise (one log line when bytes are
    // left over past the layout).
    BOOL Finish();

private:
    const char* m_szHandler;
    INT m_nPlayerSlot;
    DWORD m_dwSize;
    CReadStream m_in;
};

// Appends [LONG n][text].
void AppendLongText(std::vector<BYTE>& body, const CString& sText);
// Appends [BYTE m][name]; a name above 255 bytes is cut there (area names are 8 at most).
void AppendShortText(std::vector<BYTE>& body, const CString& sName);
void AppendU8(std::vector<BYTE>& body, BYTE n);
void AppendU16(std::vector<BYTE>& body, WORD n);
void AppendU32(std::vector<BYTE>& body, DWORD n);

} // namespace SessionFamilyWire
