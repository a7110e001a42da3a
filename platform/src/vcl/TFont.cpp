// Font descriptions and their Qt fonts.
#include "VclQt.h"

TFont::TFont() = default;

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const AnsiString& sName)
{
    m_sName = sName;
    Changed();
}

void TFont::SetSize(int nPoints)
{
    m_nSize = nPoints;
    m_nHeight = 0;
    Changed();
}

void TFont::SetHeight(int nHeight)
{
    m_nHeight = nHeight;
    m_nSize = 0;
    Changed();
}

void TFont::SetStyle(TFontStyles nStyle)
{
    m_nStyle = nStyle;
    Changed();
}

void TFont::SetColor(TColor nColor)
{
    m_nColor = nColor;
    Changed();
}

void TFont::Assign(const TFont& other)
{
    m_sName = other.m_sName;
    m_nSize = other.m_nSize;
    m_nHeight = other.m_nHeight;
    m_nStyle = other.m_nStyle;
    m_nColor = other.m_nColor;
    Changed();
}

QColor VclQColor(TColor nColor)
{
    return QColor(static_cast<int>(nColor & 0xFF), static_cast<int>((nColor >> 8) & 0xFF),
        static_cast<int>((nColor >> 16) & 0xFF));
}

QFont VclQFont(const TFont& font)
{
    QString sFamily = VclToQt(font.Name());
    // The original's bitmap sans-serif face: drawn with the metric-compatible Liberation Sans.
    if (sFamily.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        sFamily = QStringLiteral("Liberation Sans");
    QFont qFont(sFamily);
    if (font.Height() < 0)
        qFont.setPixelSize(-font.Height());
    else if (font.Height() > 0)
        qFont.setPixelSize(font.Height()); // a cell height: close enough to the character height
    else if (font.Size() > 0)
        qFont.setPointSize(font.Size());
    qFont.setBold((font.Style() & fsBold) != 0);
    qFont.setItalic((font.Style() & fsItalic) != 0);
    qFont.setUnderline((font.Style() & fsUnderline) != 0);
    qFont.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    // Whole pixels on screen and on paper, so text widths do not depend on hinting choices.
    qFont.setHintingPreference(QFont::PreferFullHinting);
    qFont.setStyleStrategy(QFont::PreferAntialias);
    return qFont;
}
