// CVidFont: TEMPORARY stand-in of the font (see the header); the 2D-video issue replaces it.
#include "CVidFont.h"

#include "CStandInLog.h"

CVidFont::CVidFont()
    : m_nByteWidth(10)
    , m_bFailDemand(FALSE)
    , m_nDemands(0)
{
}

CVidFont::~CVidFont() { }

int CVidFont::GetStringLength(const CString& sText, BOOL /*bDemanded*/)
{
    return sText.GetLength() * m_nByteWidth;
}

BOOL CVidFont::DemandResCell()
{
    if (m_bFailDemand) {
        return FALSE;
    }
    m_nDemands++;
    return TRUE;
}

void CVidFont::ReleaseResCell()
{
    if (m_nDemands > 0) {
        m_nDemands--;
    }
}

void CVidFont::ReleaseAllFontTextures()
{
    CStandInLog::Add("CVidFont::ReleaseAllFontTextures");
}
