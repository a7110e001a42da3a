// PaperDollBamBuilder: the BAM files of paper-doll figures, by name, built on BamBuilder.
//
// Every image holds groups of nine sequences, one per direction column (BAM sequence = group * 9
// + column), each of Shape::nFrames frames. A frame is a flat block of its Shape (default 20 x 40,
// centre (10, 35)) in four horizontal bands whose indexes encode what it shows, all of them range
// entries of a range palette:
//   band 0  GroupIndex(g)     = 4 + g            (range 0, entry g)
//   band 1  ColumnIndex(c)    = 16 + c           (range 1, entry c)
//   band 2  FrameIndex(f)     = 28 + f % 12      (range 2, entry f % 12)
//   band 3  RangeIndex(3 + x % 4)                (the middle entries of ranges 3 to 6)
// and a last row of shadow pixels (index 1). No pixel is transparent.
//
// Groups an image holds, by its name's group suffix (GroupsOf): a part's "G1" 11 (groups 0 to
// 10), a body's plain "G1" 2 (groups 0 and 1), a body's split file "G1d" d + 1 (groups 0 to d;
// "G19" 11, for awake 9 and sleep 10), "CA" 8, the attack images ("A1" to "A9", "SA", "SX",
// "SS") 1.
//
//     PaperDollBamBuilder dolls;
//     dolls.Body("CHMB1").Part("WQLSW", FALSE).Part("WQLH1", TRUE);
//     dolls.WriteTo([&](const std::string& sFile, const std::vector<BYTE>& aBytes) { bed.Override(sFile, aBytes); });
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "PlTypes.h"

// The size, centre and frame count of every frame of an image.
struct PaperDollShape {
    WORD nWidth = 20;
    WORD nHeight = 40;
    SHORT nCentreX = 10;
    SHORT nCentreY = 35;
    BYTE nFrames = 4;
};

class PaperDollBamBuilder {
public:
    using Shape = PaperDollShape;

    static constexpr INT COLUMNS = 9;
    static constexpr INT PART_G1_GROUPS = 11;
    static constexpr INT BODY_G1_GROUPS = 2;
    static constexpr INT CA_GROUPS = 8;
    static constexpr BYTE SHADOW_INDEX = 1;

    static BYTE GroupIndex(INT nGroup) { return static_cast<BYTE>(4 + nGroup); }
    static BYTE ColumnIndex(INT nColumn) { return static_cast<BYTE>(16 + nColumn); }
    static BYTE FrameIndex(INT nFrame) { return static_cast<BYTE>(28 + nFrame % 12); }
    static BYTE RangeIndex(INT nRange) { return static_cast<BYTE>(4 + 12 * nRange + 6); }
    // The band of row y of a frame nHeight rows high (0 to 3; 4 for the shadow row).
    static INT BandOf(INT y, INT nHeight);

    // The indexes of frame nFrame of column nColumn of group nGroup.
    static std::vector<BYTE> FramePixels(INT nGroup, INT nColumn, INT nFrame, const Shape& shape);
    // An image of nGroups groups.
    static BamBuilder Image(INT nGroups, const Shape& shape);
    // The groups an image of that name holds (see above); bPart: a weapon, shield or helmet image.
    static INT GroupsOf(const std::string& sName, BOOL bPart);

    // The image sName (without extension) with nGroups groups.
    PaperDollBamBuilder& Bam(const std::string& sName, INT nGroups, const Shape& shape = Shape());
    // Every body image of a prefix with its armour digit ("CHMB1"): G1, G11 to G19, CA, A1 to
    // A9, SA, SX, SS.
    PaperDollBamBuilder& Body(const std::string& sPrefix, const Shape& shape = Shape());
    // Every part image of a prefix with its code ("WQLSW"): G1, A1 to A9, SA, SX, SS, and CA with
    // bCasting (helmets).
    PaperDollBamBuilder& Part(const std::string& sPrefix, BOOL bCasting, const Shape& shape = Shape());

    // The files so far ("CHMB1G1.BAM" and so on).
    const std::map<std::string, std::vector<BYTE>>& Files() const { return m_aFiles; }
    // Hands every file to write (file name, bytes).
    void WriteTo(const std::function<void(const std::string&, const std::vector<BYTE>&)>& write) const;

private:
    std::map<std::string, std::vector<BYTE>> m_aFiles;
};
