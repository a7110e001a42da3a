// MonsterBamSet: the BAM files and palette bitmaps of the creature animation families' tests, by
// name, built on BamBuilder and the bitmap writer.
//
// Each BAM gets a number n, counted from 0 in the order the BAMs are added. It holds nCycles
// cycles of Shape::nFrames frames each (a cycle listed as empty has no frames). A frame is a flat
// block of its Shape (default 12 x 16, centre (6, 14)) in four horizontal bands whose indexes say
// what it shows, all of them entries of the range part of a range palette:
//   band 0  BamIndex(n)         = 4 + n % 12        (range 0)
//   band 1  CycleIndex(c)       = 16 + c % 12       (range 1)
//   band 2  CycleBlockIndex(c)  = 28 + (c / 12) % 12 (range 2)
//   band 3  FrameIndex(f)       = 40 + f % 12       (range 3)
// and a last row of shadow pixels (index 1). No pixel is transparent. The BAM's own palette is
// BamBuilder::TestPalette(ENTRY1_BLACK, 7).
//
// A palette bitmap is a small indexed bitmap (8 x 2) whose colour table holds 16 colours (4 bits)
// or 256 (8 bits): entry i is PaletteColour(i, nColours). A name listed as missing is never
// written (the tests name it to show what the family does without it).
//
//     MonsterBamSet set;
//     set.Bam("MSPRG1", 72).Bam("MSPRG1E", 72, MonsterBamSet::Shape(), { 3 }).PaletteBitmap("MSPRPAL", 256);
//     set.WriteTo([&](const std::string& sFile, const std::vector<BYTE>& aBytes) { bed.Override(sFile, aBytes); });
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "PlTypes.h"

// The size, centre and frame count of every frame of a BAM of the set.
struct MonsterBamShape {
    WORD nWidth = 12;
    WORD nHeight = 16;
    SHORT nCentreX = 6;
    SHORT nCentreY = 14;
    BYTE nFrames = 3;
};

class MonsterBamSet {
public:
    using Shape = MonsterBamShape;

    static constexpr BYTE SHADOW_INDEX = 1;

    static BYTE BamIndex(INT nBam) { return static_cast<BYTE>(4 + nBam % 12); }
    static BYTE CycleIndex(INT nCycle) { return static_cast<BYTE>(16 + nCycle % 12); }
    static BYTE CycleBlockIndex(INT nCycle) { return static_cast<BYTE>(28 + (nCycle / 12) % 12); }
    static BYTE FrameIndex(INT nFrame) { return static_cast<BYTE>(40 + nFrame % 12); }
    // The band of row y of a frame nHeight rows high (0 to 3; 4 for the shadow row).
    static INT BandOf(INT y, INT nHeight);
    // The indexes of frame nFrame of cycle nCycle of BAM number nBam.
    static std::vector<BYTE> FramePixels(INT nBam, INT nCycle, INT nFrame, const Shape& shape);
    // Reads back what a frame's pixels say: the BAM number (modulo 12), cycle and frame (modulo
    // 12); FALSE when the pixels are not a frame of the set.
    static BOOL Decode(const std::vector<BYTE>& aPixels, const Shape& shape, INT& nBam, INT& nCycle, INT& nFrame);
    // Entry i of a palette bitmap of nColours colours (RGB(), red in the low byte): a hue ramp
    // that differs from the BAMs' own colours.
    static DWORD PaletteColour(INT i, INT nColours);

    // The BAM sName (without extension) with nCycles cycles; the cycles in aEmpty have no frames.
    MonsterBamSet& Bam(const std::string& sName, INT nCycles, const Shape& shape = Shape(),
        const std::set<INT>& aEmpty = {});
    // The palette bitmap sName (without extension) of nColours colours (16 or 256).
    MonsterBamSet& PaletteBitmap(const std::string& sName, INT nColours);
    // A name the tests use that the set does not hold.
    MonsterBamSet& Missing(const std::string& sName);

    // The number of a BAM of the set (-1 for a name it does not hold).
    INT BamNumber(const std::string& sName) const;
    BOOL IsMissing(const std::string& sName) const { return m_aMissing.count(sName) != 0; }

    // The files so far ("MSPRG1.BAM", "MSPRPAL.BMP" and so on).
    const std::map<std::string, std::vector<BYTE>>& Files() const { return m_aFiles; }
    // Hands every file to write (file name, bytes).
    void WriteTo(const std::function<void(const std::string&, const std::vector<BYTE>&)>& write) const;

private:
    std::map<std::string, std::vector<BYTE>> m_aFiles;
    std::map<std::string, INT> m_aNumbers;
    std::set<std::string> m_aMissing;
};
