// Small helpers shared by the scripted-object actions: the area point of a search-map cell, and
// the script built from a script resource name.
#include "AIHelpers.h"

#include "CAIScript.h"

namespace {

constexpr LONG HELPERS_CELL_WIDTH = 16;
constexpr LONG HELPERS_CELL_HEIGHT = 12;

} // namespace

CPoint* SearchCellToPoint(CPoint* pOut, LONG cellX, LONG cellY)
{
    pOut->x = cellX * HELPERS_CELL_WIDTH;
    pOut->y = cellY * HELPERS_CELL_HEIGHT;
    return pOut;
}

CAIScript::CAIScript(const CResRef& resRef, BOOL bPlayerScript)
    : CAIScript()
{
    // A missing or empty resource leaves an empty script that keeps the name.
    Read(resRef, bPlayerScript);
    m_cResRef = resRef;
}
