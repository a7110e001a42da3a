// The BAM files and palette bitmaps of the creature animation families' tests (see the header).
#include "MonsterBamSet.h"

#include "BmpBuilder.h"

// The last row is taken off before the rest is split in four. At height 16 the 15 rows left give
// band 0 rows 0 to 3, band 1 rows 4 to 7, band 2 rows 8 to 11 and band 3 rows 12 to 14. A frame
// one row high has no shadow row and is all band 0.
INT MonsterBamSet::BandOf(INT y, INT nHeight)
{
    if (nHeight >= 2 && y == nHeight - 1) {
        return 4;
    }
    const INT nRows = (nHeight >= 2) ? nHeight - 1 : nHeight;
    return (nRows > 0) ? (y * 4) / nRows : 0;
}

std::vector<BYTE> MonsterBamSet::FramePixels(INT nBam, INT nCycle, INT nFrame, const Shape& shape)
{
    std::vector<BYTE> aPixels(static_cast<size_t>(shape.nWidth) * shape.nHeight);
    for (INT y = 0; y < shape.nHeight; y++) {
        // Band 4, the shadow row, has no case of its own and keeps this value.
        BYTE nIndex = SHADOW_INDEX;
        switch (BandOf(y, shape.nHeight)) {
        case 0:
            nIndex = BamIndex(nBam);
            break;
        case 1:
            nIndex = CycleIndex(nCycle);
            break;
        case 2:
            nIndex = CycleBlockIndex(nCycle);
            break;
        case 3:
            nIndex = FrameIndex(nFrame);
            break;
        default:
            break;
        }
        for (INT x = 0; x < shape.nWidth; x++) {
            aPixels[static_cast<size_t>(y) * shape.nWidth + x] = nIndex;
        }
    }
    return aPixels;
}

BOOL MonsterBamSet::Decode(const std::vector<BYTE>& aPixels, const Shape& shape, INT& nBam, INT& nCycle, INT& nFrame)
{
    // Below five rows the four bands and the shadow row cannot each have a row, so some band would
    // never be read.
    if (aPixels.size() != static_cast<size_t>(shape.nWidth) * shape.nHeight || shape.nHeight < 5) {
        return FALSE;
    }
    INT aBand[4] = { -1, -1, -1, -1 };
    for (INT y = 0; y < shape.nHeight; y++) {
        const INT nBand = BandOf(y, shape.nHeight);
        if (nBand < 4 && aBand[nBand] < 0) {
            // The leftmost pixel of a band's first row speaks for the whole band, as FramePixels
            // fills rows with one index.
            aBand[nBand] = aPixels[static_cast<size_t>(y) * shape.nWidth];
        }
    }
    // The four index ranges do not overlap, so bands in the wrong order are refused too.
    if (aBand[0] < 4 || aBand[0] >= 16 || aBand[1] < 16 || aBand[1] >= 28 || aBand[2] < 28 || aBand[2] >= 40
        || aBand[3] < 40 || aBand[3] >= 52) {
        return FALSE;
    }
    nBam = aBand[0] - 4;
    // Cycle 41 is drawn as 21 (16 + 5) and 31 (28 + 3), which gives 3 * 12 + 5 = 41 here. Cycles 0
    // to 143 come back exactly; 144 reads as 0.
    nCycle = (aBand[2] - 28) * 12 + (aBand[1] - 16);
    nFrame = aBand[3] - 40;
    return TRUE;
}

DWORD MonsterBamSet::PaletteColour(INT i, INT nColours)
{
    // The step spreads a short table over the whole ramp: entry 3 of 16 has step 16 and gives red
    // 48, green 207, blue 144 (400 & 0xFF).
    const INT nStep = (nColours > 0) ? 256 / nColours : 1;
    const BYTE r = static_cast<BYTE>((i * nStep) & 0xFF);
    const BYTE g = static_cast<BYTE>((255 - i * nStep) & 0xFF);
    const BYTE b = static_cast<BYTE>((i * 7 * nStep + 64) & 0xFF);
    return static_cast<DWORD>(r) | (static_cast<DWORD>(g) << 8) | (static_cast<DWORD>(b) << 16);
}

MonsterBamSet& MonsterBamSet::Bam(const std::string& sName, INT nCycles, const Shape& shape, const std::set<INT>& aEmpty)
{
    // A new name takes the count of names so far. A name added again keeps its first number, and
    // its file is replaced.
    INT nNumber = static_cast<INT>(m_aNumbers.size());
    auto known = m_aNumbers.find(sName);
    if (known != m_aNumbers.end()) {
        nNumber = known->second;
    }
    BamBuilder bam;
    // No frame pixel is 0: the bands use 4 to 51 and the shadow row 1.
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    for (INT c = 0; c < nCycles; c++) {
        std::vector<WORD> aFrames;
        if (aEmpty.count(c) == 0) {
            for (INT f = 0; f < shape.nFrames; f++) {
                BamFrameSpec frame;
                frame.nWidth = shape.nWidth;
                frame.nHeight = shape.nHeight;
                frame.nCentreX = shape.nCentreX;
                frame.nCentreY = shape.nCentreY;
                frame.aPixels = FramePixels(nNumber, c, f, shape);
                aFrames.push_back(bam.AddFrame(frame));
            }
        }
        // Added even without frames, so the cycles after an empty one keep their numbers.
        bam.AddSequence(aFrames);
    }
    m_aNumbers[sName] = nNumber;
    m_aFiles[sName + ".BAM"] = bam.Bam();
    return *this;
}

MonsterBamSet& MonsterBamSet::PaletteBitmap(const std::string& sName, INT nColours)
{
    BmpSpec spec;
    spec.nBits = (nColours <= 16) ? 4 : 8;
    spec.nWidth = 8;
    spec.nHeight = 2;
    const INT nEntries = (spec.nBits == 4) ? 16 : 256;
    spec.aPalette.resize(static_cast<size_t>(nEntries) * 3);
    for (INT i = 0; i < nEntries; i++) {
        const DWORD rgb = PaletteColour(i, nEntries);
        // Stored red, green, blue, since PaletteColour has red in its low byte.
        spec.aPalette[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(rgb & 0xFF);
        spec.aPalette[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
        spec.aPalette[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    }
    spec.aPixels.resize(static_cast<size_t>(spec.nWidth) * spec.nHeight);
    for (size_t p = 0; p < spec.aPixels.size(); p++) {
        // The 16 pixels take indexes 0 to 15 at either depth.
        spec.aPixels[p] = static_cast<uint8_t>(p % static_cast<size_t>(nEntries));
    }
    m_aFiles[sName + ".BMP"] = spec.Bytes();
    return *this;
}

MonsterBamSet& MonsterBamSet::Missing(const std::string& sName)
{
    m_aMissing.insert(sName);
    return *this;
}

INT MonsterBamSet::BamNumber(const std::string& sName) const
{
    auto it = m_aNumbers.find(sName);
    return (it != m_aNumbers.end()) ? it->second : -1;
}

void MonsterBamSet::WriteTo(const std::function<void(const std::string&, const std::vector<BYTE>&)>& write) const
{
    // Files go out in name order, not in the order they were added.
    for (const auto& file : m_aFiles) {
        write(file.first, file.second);
    }
}
