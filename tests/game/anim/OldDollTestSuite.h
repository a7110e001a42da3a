// The older character layout's test suites: one test bed a suite with the figures' images (every
// pair of a prefix: base, "E" and, for shadows, "X") and the colour gradient, a guard for the
// "Sprite Mirror" setting, and the look-ups the suites share.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "CCharacterAnimationOld.h"
#include "CTavrelTessel.h"
#include "PaperDollBamBuilder.h"
#include "PaperDollTestSuite.h"

namespace OldDollTest {

// The shared values and look-ups, declared here so that the suites (whose tests live in this
// namespace) find them before those of other suites built in the same unit.
using PaperDollTest::kColours;
using PaperDollTest::kOtherColours;
using PaperDollTest::Name;
using PaperDollTest::Ranges;
using PaperDollTest::SeedFor;

// Attack records: three attack percentages, then the bow, crossbow and launcher markers.
inline constexpr WORD kOneHanded[6] = { 40, 30, 30, 0, 0, 0 };
inline constexpr WORD kLauncherRecord[6] = { 0, 0, 0, 0, 0, 1 };

// A CString as a std::string.
inline std::string Str(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

// The group suffixes an image set holds.
inline constexpr const char* kGroups[]
    = { "G1", "W2", "CA", "A1", "A2", "A3", "A4", "A5", "A6", "SA", "SX" };

// A small image: 4 x 8, centre (2, 7), four frames a cycle, 72 cycles (every row of eight used).
inline PaperDollShape SmallShape()
{
    PaperDollShape shape;
    shape.nWidth = 4;
    shape.nHeight = 8;
    shape.nCentreX = 2;
    shape.nCentreY = 7;
    shape.nFrames = 4;
    return shape;
}

// Every image of a prefix: the groups with their "E" images and, for a shadow, "X" images.
inline void AddSet(PaperDollBamBuilder& dolls, const std::string& sPrefix, BOOL bShadow = FALSE,
    const PaperDollShape& shape = SmallShape())
{
    for (const char* szGroup : kGroups) {
        dolls.Bam(sPrefix + szGroup, 8, shape);
        dolls.Bam(sPrefix + szGroup + "E", 8, shape);
        if (bShadow) {
            dolls.Bam(sPrefix + szGroup + "X", 8, shape);
        }
    }
}

// An image as text: its name, "-" after it when its request was given back, "." when unbound.
inline std::string Image(const CVidCell& cell)
{
    std::string s = Name(&cell);
    if (s.empty()) {
        return ".";
    }
    return cell.m_cResCell.m_bRequested ? s : s + "-";
}

inline std::string Images(std::initializer_list<const CVidCell*> aCells)
{
    std::string s;
    for (const CVidCell* pCell : aCells) {
        s += (s.empty() ? "" : " ") + Image(*pCell);
    }
    return s;
}

// The images of a layer's group as "base/extend".
inline std::string Pair(CCharacterAnimationOld& a, int nLayer, int nGroup)
{
    return Image(*a.Cell(nLayer, nGroup, FALSE)) + "/" + Image(*a.Cell(nLayer, nGroup, TRUE));
}

// Sets "Sprite Mirror" for the life of the object.
class MirrorSetting {
public:
    explicit MirrorSetting(BOOL bOn)
        : m_nKept(g_bSpriteMirror)
    {
        g_bSpriteMirror = bOn ? 1 : 0;
    }
    ~MirrorSetting() { g_bSpriteMirror = m_nKept; }
    MirrorSetting(const MirrorSetting&) = delete;
    MirrorSetting& operator=(const MirrorSetting&) = delete;

private:
    BYTE m_nKept;
};

// A figure built under the mirror setting.
inline std::unique_ptr<CCharacterAnimationOld> Make(
    WORD nId, BOOL bMirror = FALSE, WORD nFacing = 0, const BYTE* pColours = kColours)
{
    MirrorSetting mirror(bMirror);
    return std::make_unique<CCharacterAnimationOld>(nId, pColours, nFacing);
}

} // namespace OldDollTest

// A suite of the older layout's tests (the tests are written inside namespace OldDollTest): the images of every body, both shadows and the item codes
// the tests equip ("WPM" and "WPL" with sword "SW", two-handed axe "AX", bow "BW", crossbow "XB",
// sling "SL", shield "S1", helmet "H1" and the off-hand sword "SWO").
class OldDollTestSuite : public PaperDollTestSuite {
protected:
    static void StartOldBed()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            for (const char* szBody : { "UDRZ1", "UELM1", "CMNK1", "MSKL1", "USAR1", "MDGU1" }) {
                OldDollTest::AddSet(dolls, szBody);
            }
            OldDollTest::AddSet(dolls, "CSHD", TRUE);
            OldDollTest::AddSet(dolls, "SSHD", TRUE);
            for (const char* szPrefix : { "WPM", "WPL" }) {
                for (const char* szCode : { "SW", "AX", "BW", "XB", "SL", "S1", "H1", "SWO" }) {
                    OldDollTest::AddSet(dolls, std::string(szPrefix) + szCode);
                }
            }
        });
    }
};
