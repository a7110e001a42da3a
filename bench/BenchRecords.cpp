// The game's record formats: each wrapper's parse of loaded bytes followed by a walk of every
// record view, beside a memcpy of the same bytes (a lower bound: copying does less work than
// parsing). Other files of the program add their entries and register their pairs through
// CRecordBenchRatio (BenchRecords.h).
//
//   BM_ParseWed / BM_MemcpyWedLowerBound
//       CResWED::ParseLoaded, then every tile-map entry of an 80 x 60 overlay and four 4 x 4
//       ones (with their tile-index lookups), 40 doors (cells and both polygon sets) and 600
//       polygons with their vertices
//   BM_ParseChu / BM_MemcpyChuLowerBound
//       CResUI::ParseLoaded, then 40 panels x 25 controls, each through its kind reader
//   BM_ParseDlg / BM_MemcpyDlgLowerBound
//       CResDLG::ParseLoaded, then 400 states with their conditions, 1,200 replies with the reply
//       rules, their conditions and actions (1,600 texts in all)
//
// After the run the ratio of each entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchRecords.h"
#include "CChuWriter.h"
#include "CDlgWriter.h"
#include "CResDLG.h"
#include "CResUI.h"
#include "CResWED.h"
#include "CWedWriter.h"
#include "stream/CWriteStream.h"

// Builds WED, CHU and DLG images in memory and times parsing each one plus a walk over its records
// against a plain copy of the same bytes. Each image comes from a static built on first use, and
// CBenchRecord hands the parser its own copy, so building stays outside the timing loops. The
// walks use fixed counts that must agree with the builders. This list is a local static because
// the CRecordBenchRatio objects of several files fill it before main, in no fixed order between
// files; it is constructed by whichever call comes first.
std::vector<std::pair<std::string, std::string>>& RecordBenchRatios()
{
    static std::vector<std::pair<std::string, std::string>> s_aRatios;
    return s_aRatios;
}

namespace {

// The strings have to spell the names that BENCHMARK registers at the end of the file; the
// compiler does not check them, so a renamed function needs its pair changed too.
const CRecordBenchRatio s_wed("BM_ParseWed", "BM_MemcpyWedLowerBound");
const CRecordBenchRatio s_chu("BM_ParseChu", "BM_MemcpyChuLowerBound");
const CRecordBenchRatio s_dlg("BM_ParseDlg", "BM_MemcpyDlgLowerBound");

// TWriter is named by the caller and TDesc is deduced from the argument. The bytes are returned by
// value, so they outlive the local stream.
template <class TWriter, class TDesc> std::vector<BYTE> Written(const TDesc& desc)
{
    CWriteStream out;
    std::string sError;
    TWriter::Write(desc, out, sError);
    return out.Buffer();
}

// A rectangle 40 wide and 30 high with its corners listed in order around the edge: Polygon(120,
// 250) gives (120,250), (160,250), (160,280), (120,280).
WED_POLYGON Polygon(WORD x, WORD y)
{
    WED_POLYGON polygon;
    // The sums are int after promotion, and a braced list refuses to narrow them to WORD, hence
    // the casts.
    polygon.aVertices = { { x, y }, { static_cast<WORD>(x + 40), y },
        { static_cast<WORD>(x + 40), static_cast<WORD>(y + 30) }, { x, static_cast<WORD>(y + 30) } };
    return polygon;
}

// The lambda runs once, on the first call; later calls return the same vector, so the parse and
// the memcpy entry work on identical bytes.
const std::vector<BYTE>& WedBytes()
{
    static const std::vector<BYTE> s_a = [] {
        WED_DESC desc;
        WED_OVERLAY base;
        base.nWidth = 80;
        base.nHeight = 60;
        for (WORD n = 0; n < 80 * 60; n++) {
            WED_TILE tile;
            tile.nFirstIndex = n;
            // Every seventh tile, starting with tile 0, carries an overlay bit, so the walk meets
            // cells both with and without one.
            tile.nOverlayBits = static_cast<BYTE>(n % 7 == 0 ? 0x04 : 0);
            base.aTiles.push_back(tile);
            // Tile n points at lookup entry n, which holds n again: 4,800 entries, one for each
            // cell.
            base.aTileIndices.push_back(n);
        }
        desc.aOverlays.push_back(base);
        for (int n = 0; n < 4; n++) {
            WED_OVERLAY small;
            small.nWidth = 4;
            small.nHeight = 4;
            // Sixteen lookup entries for the 4 x 4 cells, all naming tile 1.
            small.aTileIndices.assign(16, 1);
            desc.aOverlays.push_back(small);
        }
        // The wall polygons lie on a grid of 40 per row, 120 apart across and 250 down. Polygon 41
        // starts at (120, 250); the last, 559, at (4680, 3250), well inside a WORD.
        for (int n = 0; n < 560; n++) {
            desc.aWallPolygons.push_back(
                Polygon(static_cast<WORD>((n % 40) * 120), static_cast<WORD>((n / 40) * 250)));
        }
        for (WORD n = 0; n < 40; n++) {
            WED_DOOR door;
            door.sName = "DMDOOR";
            // Each door takes a cell, the next one, and the one 80 further on, 80 being the base
            // overlay's width. Door 39 uses 3900, 3901 and 3980, still below the 4,800 cells of
            // that overlay.
            door.aCells = { static_cast<WORD>(n * 100), static_cast<WORD>(n * 100 + 1),
                static_cast<WORD>(n * 100 + 80) };
            // Only the first set gets a polygon; the second stays empty. The 40 door polygons and
            // 560 wall polygons make up the 600 that BM_ParseWed walks.
            door.aPolygons[0] = { Polygon(n, n) };
            desc.aDoors.push_back(door);
        }
        return Written<CWedWriter>(desc);
    }();
    return s_a;
}

// The image is built once and shared. Control types cycle through 0 to 6, so the 25 controls of a
// panel hold four each of types 0 to 3 and three each of types 4 to 6.
const std::vector<BYTE>& ChuBytes()
{
    static const std::vector<BYTE> s_a = [] {
        CHU_DESC desc;
        for (DWORD p = 0; p < 40; p++) {
            CHU_PANEL_DESC panel;
            panel.nId = p;
            for (DWORD c = 0; c < 25; c++) {
                CHU_CONTROL_DESC control;
                control.nId = c;
                control.nType = static_cast<BYTE>(c % 7);
                // The body has to suit the type set just above, because BM_ParseChu picks its
                // reader by type alone.
                switch (c % 7) {
                case 0:
                    control.aBody = CChuWriter::ButtonBody({});
                    break;
                case 1:
                    control.aBody = CChuWriter::SliderBody({});
                    break;
                // Types 2 and 3 are written with the same body but read back by different
                // functions.
                case 2:
                case 3:
                    control.aBody = CChuWriter::EditBody({});
                    break;
                case 4:
                    control.aBody = CChuWriter::TextDisplayBody({});
                    break;
                case 5:
                    control.aBody = CChuWriter::LabelBody({});
                    break;
                default:
                    control.aBody = CChuWriter::ScrollBarBody({});
                    break;
                }
                panel.aControls.push_back(control);
            }
            desc.aPanels.push_back(panel);
        }
        return Written<CChuWriter>(desc);
    }();
    return s_a;
}

// The image is built once and shared. Its texts are 400 state conditions, 600 reply conditions and
// 600 actions.
const std::vector<BYTE>& DlgBytes()
{
    static const std::vector<BYTE> s_a = [] {
        DLG_DESC desc;
        for (DWORD n = 0; n < 400; n++) {
            // Three replies for each state, starting at 3 * n, use up the 1,200 replies exactly:
            // state 399 takes 1197 to 1199. The last value is the index of the condition added on
            // the next line.
            desc.aStates.push_back({ static_cast<LONG>(n), 3 * n, 3, n });
            desc.aStateConditions.push_back("NumTimesTalkedTo(" + std::to_string(n) + ")\n");
        }
        for (DWORD n = 0; n < 1200; n++) {
            DLG_REPLY_DESC reply;
            // Every third reply has one more flag set, 0x1F in place of 0x17, so the reply rules
            // do not see the same flags each time.
            reply.nFlags = 0x17 | (n % 3 == 0 ? 0x08 : 0);
            // Two replies share each condition and each action: replies 5 and 605 both use entry
            // 5.
            reply.nConditionIndex = n % 600;
            reply.nActionIndex = n % 600;
            desc.aReplies.push_back(reply);
        }
        for (DWORD n = 0; n < 600; n++) {
            desc.aReplyConditions.push_back("Global(\"DMVAR" + std::to_string(n) + "\",\"GLOBAL\",1)\n");
            desc.aActions.push_back("SetGlobal(\"DMVAR" + std::to_string(n) + "\",\"GLOBAL\",2)\n");
        }
        return Written<CDlgWriter>(desc);
    }();
    return s_a;
}

// The destination is allocated before the loop, so only the copy is timed. DoNotOptimize and
// ClobberMemory keep the compiler from dropping a copy whose result nobody reads.
void MemcpyBytes(benchmark::State& state, const std::vector<BYTE>& aBytes)
{
    std::vector<BYTE> aCopy(aBytes.size());
    for (auto _ : state) {
        memcpy(aCopy.data(), aBytes.data(), aBytes.size());
        benchmark::DoNotOptimize(aCopy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(aBytes.size()));
}

// The record is filled once and parsed again on every pass, so a pass costs one parse and one full
// walk, without loading or allocating the image.
void BM_ParseWed(benchmark::State& state)
{
    CBenchRecord<CResWED> wed(WedBytes());
    for (auto _ : state) {
        if (!wed.ParseLoaded()) {
            state.SkipWithError("the WED did not parse");
            // SkipWithError does not leave a range-based loop by itself, so the function returns
            // here.
            return;
        }
        // The sum exists only to make each read count; it is unsigned, so wrapping round does no
        // harm.
        DWORD nSum = 0;
        for (LONG o = 0; o < static_cast<LONG>(wed.GetOverlayCount()); o++) {
            const CWedOverlay overlay = wed.GetOverlay(o);
            const CWordSpan lookup = wed.GetTileIndexLookup(o);
            // 4,800 cells for the base overlay and 16 for each small one, 4,864 lookups in a pass.
            const DWORD nCells = static_cast<DWORD>(overlay.GetWidth()) * overlay.GetHeight();
            for (DWORD i = 0; i < nCells; i++) {
                const CWedTileMapEntry entry = wed.GetTileMapEntryByIndex(overlay, i);
                // Reset for each cell, so no value carries over from the cell before.
                WORD nTile = 0;
                lookup.Get(entry.GetFirstIndex(), nTile);
                nSum += nTile + static_cast<DWORD>(GetWedCellOverlay(entry.GetOverlayBits()))
                    + WedCellShowsAlternative(entry.GetStateFlags(), entry.GetAlternativeTile());
            }
        }
        const CWordSpan cells = wed.GetDoorTileCells();
        for (LONG d = 0; d < static_cast<LONG>(wed.GetDoorCount()); d++) {
            const CWedDoor door = wed.GetDoor(d);
            for (DWORD k = 0; k < door.GetCellCount(); k++) {
                WORD nCell = 0;
                // All doors share one cell list; a door holds only its start and count, so k is
                // added to the start.
                cells.Get(door.GetFirstCell() + k, nCell);
                nSum += nCell;
            }
            for (int nSet = 0; nSet < 2; nSet++) {
                // A count of 0xFFFF is taken as no polygons and the set is skipped; a count of 1
                // gives one pass.
                for (LONG k = 0; k < door.GetPolygonCount(nSet) && door.GetPolygonCount(nSet) != 0xFFFF;
                     k++) {
                    nSum += wed.GetDoorPolygon(d, nSet, k).GetFlags();
                }
            }
        }
        // The 600 is fixed here and must follow the polygon counts in WedBytes.
        for (LONG p = 0; p < 600; p++) {
            const CWedPolygon polygon = wed.GetPolygon(p);
            for (DWORD k = 0; k < polygon.GetVertexCount(); k++) {
                // Vertices also lie in one shared list, reached by the polygon's first vertex plus
                // k; four corners each make 2,400 reads.
                nSum += wed.GetVertex(static_cast<LONG>(polygon.GetFirstVertex() + k)).GetX();
            }
        }
        benchmark::DoNotOptimize(nSum);
    }
    // The rate is based on the whole image size, as in the memcpy entry, so the two rates compare
    // directly.
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(WedBytes().size()));
}

void BM_MemcpyWedLowerBound(benchmark::State& state)
{
    MemcpyBytes(state, WedBytes());
}

// Visits 1,000 controls in a pass and reads each one into a fresh structure of its kind.
void BM_ParseChu(benchmark::State& state)
{
    CBenchRecord<CResUI> chu(ChuBytes());
    for (auto _ : state) {
        if (!chu.ParseLoaded()) {
            state.SkipWithError("the CHU did not parse");
            return;
        }
        DWORD nSum = 0;
        for (LONG p = 0; p < static_cast<LONG>(chu.GetPanelCount()); p++) {
            for (LONG c = 0; c < static_cast<LONG>(chu.GetControlCount(p)); c++) {
                const CChuControl control = chu.GetControl(p, c);
                // The cases mirror the switch in ChuBytes; type 6, the scroll bar, falls to
                // default in both.
                switch (control.GetType()) {
                case 0: {
                    CHU_BUTTON r;
                    nSum += ReadChuButton(control, r) + r.nAnchorX;
                    break;
                }
                case 1: {
                    CHU_SLIDER r;
                    nSum += ReadChuSlider(control, r) + r.nActiveArea[0];
                    break;
                }
                case 2: {
                    CHU_EDIT r;
                    nSum += ReadChuEdit(control, r) + r.nMaxLength;
                    break;
                }
                case 3: {
                    CHU_EDIT r;
                    nSum += ReadChuEditMultiLine(control, r) + r.nMaxLength;
                    break;
                }
                case 4: {
                    CHU_TEXTDISPLAY r;
                    nSum += ReadChuTextDisplay(control, r) + r.rgbText;
                    break;
                }
                case 5: {
                    CHU_LABEL r;
                    nSum += ReadChuLabel(control, r) + r.nFlags;
                    break;
                }
                default: {
                    CHU_SCROLLBAR r;
                    nSum += ReadChuScrollBar(control, r) + r.nFrameKnob;
                    break;
                }
                }
            }
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(ChuBytes().size()));
}

void BM_MemcpyChuLowerBound(benchmark::State& state)
{
    MemcpyBytes(state, ChuBytes());
}

// Each pass asks for 2,800 texts, one per state and two per reply, since replies share their 600
// conditions and 600 actions.
void BM_ParseDlg(benchmark::State& state)
{
    CBenchRecord<CResDLG> dlg(DlgBytes());
    // One string serves all the text calls, so its length is added before the next call reuses it.
    CString sText;
    for (auto _ : state) {
        if (!dlg.ParseLoaded()) {
            state.SkipWithError("the DLG did not parse");
            return;
        }
        DWORD nSum = 0;
        for (LONG n = 0; n < static_cast<LONG>(dlg.GetStateCount()); n++) {
            dlg.GetStateCondition(n, sText);
            nSum += static_cast<DWORD>(sText.GetLength());
        }
        for (LONG n = 0; n < static_cast<LONG>(dlg.GetReplyCount()); n++) {
            const CDlgReply reply = dlg.GetReply(n);
            LONG nJournal = 0;
            int nKind = 0;
            BOOL bHas = FALSE;
            // Has to come before the sum below, which uses nKind.
            GetDlgReplyJournal(reply, nJournal, nKind);
            nSum += static_cast<DWORD>(GetDlgReplyPlayerText(reply) + nKind) + DlgReplyEndsDialog(reply);
            dlg.GetReplyCondition(n, bHas, sText);
            nSum += static_cast<DWORD>(sText.GetLength());
            dlg.GetReplyAction(n, bHas, sText);
            nSum += static_cast<DWORD>(sText.GetLength());
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(DlgBytes().size()));
}

void BM_MemcpyDlgLowerBound(benchmark::State& state)
{
    MemcpyBytes(state, DlgBytes());
}

} // namespace

// Entries run in the order they are registered, so each parse is followed by its own memcpy.
BENCHMARK(BM_ParseWed);
BENCHMARK(BM_MemcpyWedLowerBound);
BENCHMARK(BM_ParseChu);
BENCHMARK(BM_MemcpyChuLowerBound);
BENCHMARK(BM_ParseDlg);
BENCHMARK(BM_MemcpyDlgLowerBound);

// The static objects have registered their pairs by the time main runs, so the list is passed on
// complete.
int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RecordBenchRatios());
}
