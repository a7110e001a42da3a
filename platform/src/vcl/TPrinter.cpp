// The printer: a QPainter on a QPrinter (a system printer or a PDF file), or the recording
// printer of the tests.
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <cstring>
#include <memory>

#include "VclQt.h"
#include "vcl/Printers.h"

namespace {

// The program's QPrinter, kept for the program's life so that the dialog's choices stay.
QPrinter& ThePrinter()
{
    // Created on the first call and never deleted, so references to it and targets that point at
    // it stay valid until the program ends.
    static QPrinter* s_pPrinter = new QPrinter(QPrinter::HighResolution);
    return *s_pPrinter;
}

// Where text starts for an alignment (the canvas's), given the text's width.
int TextLeft(const TCanvas* pCanvas, int x, int nWidth)
{
    // TA_CENTER includes the bit of TA_RIGHT, so the whole mask is compared, and before TA_RIGHT
    // is tested. For x = 100 and a width of 40, centred text starts at 80, right-aligned text at
    // 60 and other text at 100.
    if ((pCanvas->TextAlign() & TA_CENTER) == TA_CENTER)
        return x - nWidth / 2;
    if (pCanvas->TextAlign() & TA_RIGHT)
        return x - nWidth;
    return x;
}

// A QPainter on the QPrinter, begun by BeginDoc.
class VclQtPrinterTarget : public VclCanvasTarget {
public:
    explicit VclQtPrinterTarget(QPrinter* pPrinter)
        : m_pPrinter(pPrinter)
    {
    }
    ~VclQtPrinterTarget() override
    {
        // Closes a job that is still open when the target is destroyed.
        if (m_painter.isActive())
            m_painter.end();
    }

    bool Begin()
    {
        // Fails when Qt cannot start painting on the printer, for example because the output file
        // cannot be written. BeginDoc turns that into an exception.
        if (!m_painter.begin(m_pPrinter))
            return false;
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        return true;
    }
    void NewPage()
    {
        if (m_painter.isActive())
            m_pPrinter->newPage();
    }
    void End()
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    void Text(TCanvas* pCanvas, int x, int y, const AnsiString& sText) override
    {
        // Drawing outside a job is silently dropped, here and in the other drawing methods.
        // TextWidth, TextHeight and Caps need no active painter, so a page can be laid out before
        // BeginDoc.
        if (!m_painter.isActive())
            return;
        QFont font = VclQFont(*pCanvas->Font());
        // Measured for the printer's resolution, not the screen's, so that widths agree with the
        // page's pixels.
        QFontMetrics metrics(font, m_pPrinter);
        QString s = VclToQt(sText);
        int nWidth = metrics.horizontalAdvance(s);
        int nLeft = TextLeft(pCanvas, x, nWidth);
        // A solid brush paints a box behind the text, so this has to come before drawText. Any
        // other brush style leaves the background as it is.
        if (pCanvas->BrushStyle() == bsSolid && nWidth > 0)
            m_painter.fillRect(nLeft, y, nWidth, metrics.height(), VclQColor(pCanvas->BrushColor()));
        m_painter.setFont(font);
        m_painter.setPen(VclQColor(pCanvas->Font()->Color()));
        // The caller's y is the top of the text while Qt wants the baseline: with y = 100 and an
        // ascent of 30 the baseline is 130.
        m_painter.drawText(nLeft, y + metrics.ascent(), s);
    }
    int TextWidth(TCanvas* pCanvas, const AnsiString& sText) override
    {
        return QFontMetrics(VclQFont(*pCanvas->Font()), m_pPrinter).horizontalAdvance(VclToQt(sText));
    }
    int TextHeight(TCanvas* pCanvas, const AnsiString&) override
    {
        return QFontMetrics(VclQFont(*pCanvas->Font()), m_pPrinter).height();
    }
    void Line(TCanvas* pCanvas, int x1, int y1, int x2, int y2) override
    {
        if (!m_painter.isActive())
            return;
        m_painter.setPen(Pen(pCanvas));
        m_painter.drawLine(x1, y1, x2, y2);
    }
    void Rectangle(TCanvas* pCanvas, int x1, int y1, int x2, int y2) override
    {
        // Empty or reversed rectangles draw nothing. From x1 = 10 to x2 = 20 the width passed
        // below is 9, so the outline covers pixels 10 to 19.
        if (!m_painter.isActive() || x2 <= x1 || y2 <= y1)
            return;
        m_painter.setPen(Pen(pCanvas));
        if (pCanvas->BrushStyle() == bsSolid)
            m_painter.setBrush(VclQColor(pCanvas->BrushColor()));
        else
            m_painter.setBrush(Qt::NoBrush);
        // A one-pixel outline of a w x h rectangle covers w + 1 pixels: the right and bottom
        // edges stay outside, as on the original system.
        m_painter.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    }
    void Fill(TCanvas*, const TRect& rect, TColor nColor) override
    {
        if (m_painter.isActive())
            m_painter.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), VclQColor(nColor));
    }
    void Image(TCanvas*, const TRect& rect, const TBitmap* pBitmap) override
    {
        if (m_painter.isActive())
            m_painter.drawImage(
                QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), VclToQImage(*pBitmap));
    }
    void SetPixel(int x, int y, TColor nColor) override
    {
        if (!m_painter.isActive())
            return;
        // Width 0 is a cosmetic pen in Qt: one device pixel under any scaling.
        m_painter.setPen(QPen(VclQColor(nColor), 0));
        m_painter.drawPoint(x, y);
    }
    // A printed page cannot be read back, so the answer is white whatever was drawn.
    TColor GetPixel(int, int) override { return clWhite; }
    int Caps(int nIndex) override
    {
        // Asked of the QPrinter at each call, so a change made in the print dialog shows at once.
        // An index not listed gives 0.
        switch (nIndex) {
        case HORZSIZE:
            return m_pPrinter->widthMM();
        case VERTSIZE:
            return m_pPrinter->heightMM();
        case HORZRES:
            return m_pPrinter->width();
        case VERTRES:
            return m_pPrinter->height();
        case LOGPIXELSX:
            return m_pPrinter->logicalDpiX();
        case LOGPIXELSY:
            return m_pPrinter->logicalDpiY();
        default:
            return 0;
        }
    }

private:
    static QPen Pen(TCanvas* pCanvas)
    {
        // Outlines take only their colour from the canvas and are one device pixel wide.
        QPen pen(VclQColor(pCanvas->PenColor()));
        pen.setWidth(1);
        pen.setCosmetic(true);
        return pen;
    }

    QPrinter* m_pPrinter;
    QPainter m_painter;
};

// The tests' printer: fixed capabilities, a fixed width per byte of text, everything recorded.
class VclRecordingTarget : public VclCanvasTarget {
public:
    explicit VclRecordingTarget(const VclRecordingCaps& caps)
        : m_caps(caps)
    {
    }

    // The list belongs to the shared hook state, so the records outlive this target and run on
    // across jobs.
    void Record(VclPrintRecord record) { VclHooks().lPrintRecords.push_back(std::move(record)); }

    void Text(TCanvas* pCanvas, int x, int y, const AnsiString& sText) override
    {
        VclPrintRecord record;
        record.nKind = VclPrintRecord::Text;
        record.x1 = x;
        record.y1 = y;
        // For text x2 is the left edge after alignment, not the right one. Five bytes at 10 pixels
        // each, centred on x = 100, are 50 wide and give 75.
        record.x2 = TextLeft(pCanvas, x, TextWidth(pCanvas, sText));
        record.y2 = y + m_caps.nTextHeight;
        // The length is passed explicitly, so a zero byte inside the text does not cut it short.
        record.sText.assign(static_cast<const char*>(sText), static_cast<size_t>(sText.GetLength()));
        record.nAlign = pCanvas->TextAlign();
        record.nFontSize = pCanvas->Font()->Size();
        Record(std::move(record));
    }
    int TextWidth(TCanvas*, const AnsiString& sText) override
    {
        return sText.GetLength() * m_caps.nPixelsPerByte;
    }
    int TextHeight(TCanvas*, const AnsiString&) override { return m_caps.nTextHeight; }
    void Line(TCanvas*, int x1, int y1, int x2, int y2) override
    {
        VclPrintRecord record;
        record.nKind = VclPrintRecord::Line;
        record.x1 = x1;
        record.y1 = y1;
        record.x2 = x2;
        record.y2 = y2;
        Record(std::move(record));
    }
    void Rectangle(TCanvas*, int x1, int y1, int x2, int y2) override
    {
        VclPrintRecord record;
        record.nKind = VclPrintRecord::Rectangle;
        record.x1 = x1;
        record.y1 = y1;
        record.x2 = x2;
        record.y2 = y2;
        Record(std::move(record));
    }
    // Leaves no record, and neither does SetPixel: a test cannot see these calls in the list.
    void Fill(TCanvas*, const TRect&, TColor) override { }
    void Image(TCanvas*, const TRect& rect, const TBitmap* pBitmap) override
    {
        VclPrintRecord record;
        record.nKind = VclPrintRecord::Image;
        record.x1 = rect.Left;
        record.y1 = rect.Top;
        record.x2 = rect.Right;
        record.y2 = rect.Bottom;
        // The bitmap's own size is kept beside the target rectangle, so that scaling can be
        // checked. pBitmap must not be null.
        record.nImageWidth = pBitmap->Width();
        record.nImageHeight = pBitmap->Height();
        Record(std::move(record));
    }
    void SetPixel(int, int, TColor) override { }
    TColor GetPixel(int, int) override { return clWhite; }
    int Caps(int nIndex) override
    {
        switch (nIndex) {
        case HORZSIZE:
            return m_caps.nWidthMM;
        case VERTSIZE:
            return m_caps.nHeightMM;
        case HORZRES:
            return m_caps.nWidthPx;
        case VERTRES:
            return m_caps.nHeightPx;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return m_caps.nLogPixels;
        default:
            return 0;
        }
    }

    const VclRecordingCaps& CapsOf() const { return m_caps; }

private:
    // A copy taken at construction. TPrinter::Canvas compares it with the hooks' current values to
    // notice a change.
    VclRecordingCaps m_caps;
};

// Only Recording selects the recording target. With any other value, including this initial one,
// the canvas works on the QPrinter.
VclPrintAnswer g_chosen = VclPrintAnswer::Cancel; // what the last accepted dialog chose

void RecordEvent(VclPrintRecord::Kind nKind)
{
    VclPrintRecord record;
    record.nKind = nKind;
    VclHooks().lPrintRecords.push_back(record);
}

} // namespace

void VclPrinterChosen(VclPrintAnswer answer)
{
    // Must be set before Canvas() is called below, because Canvas() compares its target with this
    // value.
    g_chosen = answer;
    QPrinter& printer = ThePrinter();
    if (answer == VclPrintAnswer::Recording) {
        Printer()->Canvas();
        return;
    }
    if (answer == VclPrintAnswer::Pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(VclHooks().sPdfPath.c_str()));
    }
    Printer()->Canvas(); // the canvas follows the choice at once
}

QPrinter* VclQtPrinter()
{
    return &ThePrinter();
}

// Makes a new target at each call, of the kind that g_chosen asks for at that moment.
VclCanvasTarget* VclMakePrinterTarget()
{
    if (g_chosen == VclPrintAnswer::Recording)
        return new VclRecordingTarget(VclHooks().recordingCaps);
    return new VclQtPrinterTarget(&ThePrinter());
}

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() = default;

TCanvas* TPrinter::Canvas()
{
    if (!m_pCanvas) {
        m_pCanvas = std::make_unique<TCanvas>(VclMakePrinterTarget());
        m_pCanvas->Font()->SetName("Arial");
        m_pCanvas->Font()->SetSize(12);
        m_pCanvas->Font()->SetColor(clBlack);
    } else if (!m_bPrinting) {
        // A new choice of printer since the last job: draw there.
        bool bRecording = dynamic_cast<VclRecordingTarget*>(m_pCanvas->Target()) != nullptr;
        // Going from Pdf to ShowDialog or back needs no new target, as both draw on the same
        // QPrinter.
        if (bRecording != (g_chosen == VclPrintAnswer::Recording))
            m_pCanvas->SetTarget(VclMakePrinterTarget());
        else if (bRecording
            && std::memcmp(&static_cast<VclRecordingTarget*>(m_pCanvas->Target())->CapsOf(),
                   &VclHooks().recordingCaps, sizeof(VclRecordingCaps))
                != 0)
            m_pCanvas->SetTarget(VclMakePrinterTarget()); // the test changed the capabilities
    }
    return m_pCanvas.get();
}

void TPrinter::BeginDoc()
{
    if (m_bPrinting)
        return;
    // Fetched while m_bPrinting is still false, which is the last chance for the target to follow
    // a new choice. Brush, pen and alignment are then reset for each job, but the font stays as
    // the caller left it.
    TCanvas* pCanvas = Canvas();
    pCanvas->SetBrushColor(clWhite);
    pCanvas->SetBrushStyle(bsSolid);
    pCanvas->SetPenColor(clBlack);
    pCanvas->SetTextAlign(TA_LEFT | TA_TOP);
    if (auto* pQt = dynamic_cast<VclQtPrinterTarget*>(pCanvas->Target())) {
        // Set before Begin(), because the job takes its name when painting starts.
        ThePrinter().setDocName(VclToQt(Title));
        if (!pQt->Begin())
            throw EFCreateError(Format("Cannot start printing on \"%s\"",
                VclFromQt(ThePrinter().outputFileName().isEmpty() ? ThePrinter().printerName()
                                                                  : ThePrinter().outputFileName())));
    } else {
        RecordEvent(VclPrintRecord::BeginDoc);
    }
    // Set only once the job has started. After a failed Begin() the printer stays idle, so NewPage
    // and EndDoc do nothing and BeginDoc can be tried again.
    m_bPrinting = true;
}

void TPrinter::NewPage()
{
    if (!m_bPrinting)
        return;
    if (auto* pQt = dynamic_cast<VclQtPrinterTarget*>(Canvas()->Target()))
        pQt->NewPage();
    else
        RecordEvent(VclPrintRecord::NewPage);
}

void TPrinter::EndDoc()
{
    if (!m_bPrinting)
        return;
    if (auto* pQt = dynamic_cast<VclQtPrinterTarget*>(Canvas()->Target()))
        pQt->End();
    else
        RecordEvent(VclPrintRecord::EndDoc);
    // Cleared last: with the flag already false, Canvas() above could switch to a new target, and
    // the running job would not be the one ended.
    m_bPrinting = false;
}

int TPrinter::PageWidth()
{
    // Works without a job too, and then answers for the printer chosen last. During a job it
    // answers for the target in use.
    return Canvas()->DeviceCaps(HORZRES);
}

int TPrinter::PageHeight()
{
    return Canvas()->DeviceCaps(VERTRES);
}

TPrinter* Printer()
{
    // One shared instance, created on first use and never deleted, so its canvas keeps its font
    // from one job to the next.
    static TPrinter* s_pPrinter = new TPrinter;
    return s_pPrinter;
}
