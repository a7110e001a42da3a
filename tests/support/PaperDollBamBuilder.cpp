// Paper-doll figure images for the character animation tests (see the header).
#include "PaperDollBamBuilder.h"

namespace {

// The attack image suffixes.
const char* const ATTACK_GROUPS[] = { "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "SA", "SX", "SS" };

} // namespace

INT PaperDollBamBuilder::BandOf(INT y, INT nHeight)
{
    // The last row is taken out before the bands are divided. A one-row frame has no shadow row,
    // so its row falls in band 0.
    if (nHeight >= 2 && y == nHeight - 1) {
        return 4;
    }
    // The rows above the shadow row are shared among four bands by integer division. With height
    // 40 there are 39 such rows: rows 0 to 9 give band 0, 10 to 19 band 1, 20 to 29 band 2, and 30
    // to 38 band 3, one row shorter.
    const INT nRows = (nHeight >= 2) ? nHeight - 1 : nHeight;
    return (nRows > 0) ? (y * 4) / nRows : 0;
}

std::vector<BYTE> PaperDollBamBuilder::FramePixels(INT nGroup, INT nColumn, INT nFrame, const Shape& shape)
{
    std::vector<BYTE> aPixels(static_cast<size_t>(shape.nWidth) * shape.nHeight);
    for (INT y = 0; y < shape.nHeight; y++) {
        BYTE* pRow = aPixels.data() + static_cast<size_t>(y) * shape.nWidth;
        const INT nBand = BandOf(y, shape.nHeight);
        for (INT x = 0; x < shape.nWidth; x++) {
            switch (nBand) {
            case 0:
                pRow[x] = GroupIndex(nGroup);
                break;
            case 1:
                pRow[x] = ColumnIndex(nColumn);
                break;
            case 2:
                pRow[x] = FrameIndex(nFrame);
                break;
            case 3:
                // Neighbouring pixels cycle through indexes 46, 58, 70 and 82, so one row shows
                // four ranges at once.
                pRow[x] = RangeIndex(3 + x % 4);
                break;
            default:
                pRow[x] = SHADOW_INDEX;
                break;
            }
        }
    }
    return aPixels;
}

BamBuilder PaperDollBamBuilder::Image(INT nGroups, const Shape& shape)
{
    BamBuilder bam;
    for (INT g = 0; g < nGroups; g++) {
        // The column has to be the inner loop, because a sequence's number comes from the order of
        // the AddSequence calls: group 1, column 2 becomes sequence 11.
        for (INT c = 0; c < COLUMNS; c++) {
            std::vector<WORD> aFrames;
            for (INT f = 0; f < shape.nFrames; f++) {
                BamFrameSpec frame;
                frame.nWidth = shape.nWidth;
                frame.nHeight = shape.nHeight;
                frame.nCentreX = shape.nCentreX;
                frame.nCentreY = shape.nCentreY;
                frame.aPixels = FramePixels(g, c, f, shape);
                // The sequence is built from the numbers AddFrame returns, so it need not know how
                // many frames came before.
                aFrames.push_back(bam.AddFrame(frame));
            }
            bam.AddSequence(aFrames);
        }
    }
    return bam;
}

INT PaperDollBamBuilder::GroupsOf(const std::string& sName, BOOL bPart)
{
    // Suffixes are tested at the end of the name, so the prefix can have any length. A name that
    // matches none of them gets one group.
    if (sName.size() >= 2 && sName.compare(sName.size() - 2, 2, "CA") == 0) {
        return CA_GROUPS;
    }
    if (sName.size() >= 2 && sName.compare(sName.size() - 2, 2, "G1") == 0) {
        return bPart ? PART_G1_GROUPS : BODY_G1_GROUPS;
    }
    // Here "G1" is followed by one more character, the split file's digit: "CHMB1G14" gives 5
    // groups. Any other last character falls through to 1.
    if (sName.size() >= 3 && sName.compare(sName.size() - 3, 2, "G1") == 0) {
        const char cDigit = sName.back();
        if (cDigit == '9') {
            return PART_G1_GROUPS;
        }
        if (cDigit >= '0' && cDigit <= '8') {
            return cDigit - '0' + 1;
        }
    }
    return 1;
}

PaperDollBamBuilder& PaperDollBamBuilder::Bam(const std::string& sName, INT nGroups, const Shape& shape)
{
    // Adding a name a second time replaces the earlier image, so a test can call Body or Part
    // first and then override one file with its own shape or group count.
    m_aFiles[sName + ".BAM"] = Image(nGroups, shape).Bam();
    return *this;
}

PaperDollBamBuilder& PaperDollBamBuilder::Body(const std::string& sPrefix, const Shape& shape)
{
    std::vector<std::string> aGroups = { "G1", "CA" };
    for (char c = '1'; c <= '9'; c++) {
        aGroups.push_back(std::string("G1") + c);
    }
    aGroups.insert(aGroups.end(), std::begin(ATTACK_GROUPS), std::end(ATTACK_GROUPS));
    for (const std::string& sGroup : aGroups) {
        // GroupsOf gets the full name, and FALSE makes a plain "G1" hold the body's two groups
        // instead of a part's eleven.
        Bam(sPrefix + sGroup, GroupsOf(sPrefix + sGroup, FALSE), shape);
    }
    return *this;
}

PaperDollBamBuilder& PaperDollBamBuilder::Part(const std::string& sPrefix, BOOL bCasting, const Shape& shape)
{
    std::vector<std::string> aGroups = { "G1" };
    if (bCasting) {
        aGroups.push_back("CA");
    }
    aGroups.insert(aGroups.end(), std::begin(ATTACK_GROUPS), std::end(ATTACK_GROUPS));
    for (const std::string& sGroup : aGroups) {
        Bam(sPrefix + sGroup, GroupsOf(sPrefix + sGroup, TRUE), shape);
    }
    return *this;
}

void PaperDollBamBuilder::WriteTo(
    const std::function<void(const std::string&, const std::vector<BYTE>&)>& write) const
{
    // The map is sorted, so files are handed over in name order, whatever the order they were
    // added in.
    for (const auto& file : m_aFiles) {
        write(file.first, file.second);
    }
}
