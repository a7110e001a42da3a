// The canvas: the drawing operations, passed to the target that it draws on.
#include "VclQt.h"
#include "vcl/Printers.h"

VclCanvasTarget::~VclCanvasTarget() = default;

TCanvas::TCanvas(VclCanvasTarget* pTarget)
    : m_pTarget(pTarget)
{
}

TCanvas::~TCanvas() = default;

void TCanvas::SetTarget(VclCanvasTarget* pTarget)
{
    m_pTarget.reset(pTarget);
}

void TCanvas::TextOut(int x, int y, const AnsiString& sText)
{
    if (m_pTarget)
        m_pTarget->Text(this, x, y, sText);
    m_nPenX = x; // the original moves the pen only with TA_UPDATECP; x stays where it is given
    m_nPenY = y;
}

int TCanvas::TextWidth(const AnsiString& sText)
{
    return m_pTarget ? m_pTarget->TextWidth(this, sText) : 0;
}

int TCanvas::TextHeight(const AnsiString& sText)
{
    return m_pTarget ? m_pTarget->TextHeight(this, sText) : 0;
}

void TCanvas::MoveTo(int x, int y)
{
    m_nPenX = x;
    m_nPenY = y;
}

void TCanvas::LineTo(int x, int y)
{
    if (m_pTarget)
        m_pTarget->Line(this, m_nPenX, m_nPenY, x, y);
    m_nPenX = x;
    m_nPenY = y;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_pTarget)
        m_pTarget->Rectangle(this, x1, y1, x2, y2);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (m_pTarget)
        m_pTarget->Fill(this, rect, m_nBrushColor);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* pGraphic)
{
    if (m_pTarget && pGraphic != nullptr && !pGraphic->Empty())
        m_pTarget->Image(this, rect, pGraphic);
}

void TCanvas::Draw(int x, int y, const TGraphic* pGraphic)
{
    if (pGraphic != nullptr)
        StretchDraw(Rect(x, y, x + pGraphic->Width(), y + pGraphic->Height()), pGraphic);
}

void TCanvas::SetPixel(int x, int y, TColor nColor)
{
    if (m_pTarget)
        m_pTarget->SetPixel(x, y, nColor);
}

TColor TCanvas::GetPixel(int x, int y)
{
    return m_pTarget ? m_pTarget->GetPixel(x, y) : clBlack;
}

unsigned TCanvas::SetTextAlign(unsigned nAlign)
{
    unsigned nPrevious = m_nTextAlign;
    m_nTextAlign = nAlign & (TA_CENTER | TA_RIGHT);
    return nPrevious;
}

int TCanvas::DeviceCaps(int nIndex)
{
    return m_pTarget ? m_pTarget->Caps(nIndex) : 0;
}

int GetDeviceCaps(TCanvas* hDC, int nIndex)
{
    return hDC ? hDC->DeviceCaps(nIndex) : 0;
}

unsigned SetTextAlign(TCanvas* hDC, unsigned nAlign)
{
    return hDC ? hDC->SetTextAlign(nAlign) : 0;
}
