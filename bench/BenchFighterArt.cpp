#include "BenchFighterArt.h"

#include <cstdint>
#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "ItemPresets.h"
#include "PaperDollBamBuilder.h"

namespace BenchFighterArt {

namespace {

// The figure's frame: 48 x 80 pixels, its centre at (24, 74).
PaperDollShape FrameShape()
{
    PaperDollShape shape;
    shape.nWidth = 48;
    shape.nHeight = 80;
    shape.nCentreX = 24;
    shape.nCentreY = 74;
    return shape;
}

// The attack schedule of one attack a round: the decision, the wind-up, the strike and its end a
// few passes apart, the round's end at pass 20 (every delay row alike).
std::vector<BYTE> AttackTableBytes()
{
    BmpSpec table;
    table.nBits = 8;
    table.nWidth = 100;
    table.nHeight = 11;
    table.aPalette.assign(256 * 3, 0);
    table.aPixels.assign(size_t(table.nWidth) * size_t(table.nHeight), 0);
    const int aColumns[] = { 1, 3, 5, 7, 9, 20 };
    const uint8_t aPhases[] = { 10, 6, 7, 9, 8, 15 };
    for (int y = 0; y < table.nHeight; y++) {
        for (int i = 0; i < 6; i++) {
            table.aPixels[size_t(y) * size_t(table.nWidth) + size_t(aColumns[i])] = aPhases[i];
        }
    }
    return table.Bytes();
}

} // namespace

void Record(CreatureTestBed& bed)
{
    PaperDollBamBuilder dolls;
    dolls.Body("CHMB1", FrameShape());
    dolls.Part("WQLSW", FALSE, FrameShape()).Part("WQLS1", FALSE, FrameShape()).Part("WQLH1", TRUE, FrameShape());
    dolls.WriteTo([&bed](const std::string& sFile, const std::vector<BYTE>& aBytes) {
        bed.Set().Record(sFile.substr(0, sFile.find('.')), "BAM", aBytes);
    });
    bed.Set().Record("BNSWORD", "ITM", ItemPresets::Bytes(ItemPresets::FighterSword()));
    bed.Set().Record("RNDBASE1", "BMP", AttackTableBytes());
}

} // namespace BenchFighterArt
