// CResVEF: the resource kind of type 1020 ("VEF"): a visual effect's timed components.
//
// Little-endian. Only these fields are read:
//   0x00 8 signature and version (not examined)
//   0x08 4 offset of the first component list, from the start of the file
//   0x0C 4 number of components in the first list (unsigned)
//   0x10 4 offset of the second component list
//   0x14 4 number of components in the second list
//   0x18 eight words that line up with a visual effect's settings; they are not taken over
// Each component is a 224-byte record (SVEFComponent below). A resource shorter than the 24
// bytes of the list descriptors is refused with one error-log line; a refused demand answers
// null and still needs its Release. A list whose records do not all lie within the resource
// (offset + count x 224, in 64 bits) is refused by the reader with one error-log line, and the
// visual effect then gets no components at all.
//
// The visual effect is built by the holder (CResHelper<CResVEF, 1020>::CreateVisualEffect).
//
// Threads: the parse, and forgetting it at the last release, run under the resource's m_critSect;
// the bytes are read by the thread that holds a demand.
#pragma once

#include <array>

#include "CRes.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "PlTypes.h"

class CVisualEffect;

// One component record (224 bytes in the file):
//   0x00 4 start: the update count at which the component runs
//   0x04 4 (kept, not interpreted)
//   0x08 4 repeat period: below 1 the component runs once, else its start rises by it after a run
//   0x0C 4 kind: 1 a cell (VVC, else BAM), 2 a further visual effect, any other a sound
//   0x10 8 name, upper-cased on reading up to its first zero byte
//   0x18 4 flags: bit 0 the cell plays all sequences of its BAM in turn
//   0x1C 196 49 words kept, not interpreted
struct SVEFComponent {
    static constexpr DWORD SIZE = 224;
    static constexpr LONG KIND_CELL = 1;
    static constexpr LONG KIND_EFFECT = 2;
    static constexpr DWORD FLAG_CONTINUOUS = 0x1;
    static constexpr int KEPT_WORDS = 49;

    LONG m_nStart = 0;
    DWORD m_dwKept04 = 0;
    LONG m_nRepeatPeriod = 0;
    LONG m_nKind = 0;
    CResRef m_name;
    DWORD m_dwFlags = 0;
    std::array<DWORD, KEPT_WORDS> m_aKept {};

    // Reads the record at pRecord (SIZE bytes present).
    void Read(const BYTE* pRecord);
};

class CResVEF : public CRes {
public:
    static constexpr WORD RES_TYPE = 1020;
    // The list descriptors end here.
    static constexpr DWORD HEADER_SIZE = 0x18;

    CResVEF();
    ~CResVEF() override;

    // CRes::Demand, then the size test unless parsed and another demand holds it too. The bytes
    // when parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();

    // While parsed: the bytes and their number (null and 0 otherwise).
    const BYTE* GetData() const { return m_bParsed ? m_pData : nullptr; }
    DWORD GetSize() const { return m_bParsed ? m_nSize : 0; }

    BOOL m_bParsed;

private:
    BOOL Parse(BYTE* pData);

    const BYTE* m_pData;
    DWORD m_nSize;
};

// A new visual effect (the caller owns it; it is in no area and not in the object table) with the
// components of both lists of the VEF held, the first list's first, or null: an empty holder or a
// refused demand. The demand is released before returning.
template <> CVisualEffect* CResHelper<CResVEF, CResVEF::RES_TYPE>::CreateVisualEffect();
