// PathSearchMaps: search maps for the path-search tests, benchmark and fuzz target, filled in memory
// (no search image, no area): one terrain code per cell, at 4 bits, no dynamic marks.
//
//     CSearchBitmap map;
//     MakeSearchMap(map, {
//         "1111111111",
//         "1111011111" });      // one hex digit a cell, top row first
//     SnapshotFor(map, table, snapshot);   // before CPathSearch::FindPath or GetSnapshotCost
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"
#include "afx/CPoint.h"

class CSearchBitmap;

// Replaces the map by one of nWidth x nHeight cells of terrain code nCode.
void MakeSearchMap(CSearchBitmap& map, LONG nWidth, LONG nHeight, BYTE nCode);
// Replaces the map by the rows (all of one length; one hex digit a cell).
void MakeSearchMap(CSearchBitmap& map, const std::vector<std::string>& aRows);
// Sets the terrain code of a cell (inside the map) or of a rectangle of cells (inclusive corners).
void SetSearchCell(CSearchBitmap& map, LONG x, LONG y, BYTE nCode);
void SetSearchRect(CSearchBitmap& map, LONG x0, LONG y0, LONG x1, LONG y1, BYTE nCode);
// The default walking table with code 2 costing 10 (the path tests' table).
std::vector<BYTE> PathTestTable();
// Takes the snapshot of the map for a search with that table (EA 128: no fog rule, size 0).
void SnapshotFor(CSearchBitmap& map, const BYTE* pTable, BYTE* pSnapshot, BYTE nEA = 128, BYTE nSize = 0);
// A walk of grid indices as cells, and as text "(x,y) (x,y) ...".
std::vector<CPoint> WalkCells(const LONG* pPath, LONG nPath);
std::string WalkText(const LONG* pPath, LONG nPath);
std::string CellsText(const std::vector<CPoint>& aCells);
