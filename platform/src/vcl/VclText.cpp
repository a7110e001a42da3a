// Text at the border between the form library and Qt: the platform's code page to Unicode and
// back, through iconv (glibc knows every code page the platform reports).
#include <QFile>
#include <QHash>

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "VclQt.h"
#include "win32/Nls.h"

namespace {

// iconv's name of the platform's code page.
const char* CodePageName(UINT nCodePage)
{
    switch (nCodePage) {
    case 932:
        return "CP932";
    case 936:
        return "GBK";
    case 949:
        return "CP949";
    case 950:
        return "BIG5";
    default:
        return "CP1252";
    }
}

// Converts n bytes with the converter; an unconvertible byte becomes '?' (to UTF-8) and an
// unconvertible character '?' (from UTF-8).
std::string Convert(const char* pszTo, const char* pszFrom, const char* p, size_t n)
{
    iconv_t cd = iconv_open(pszTo, pszFrom);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(p, n);
    std::string sOut;
    std::vector<char> lBuffer(n * 4 + 16);
    char* pIn = const_cast<char*>(p);
    size_t nIn = n;
    while (nIn > 0) {
        char* pOut = lBuffer.data();
        size_t nOut = lBuffer.size();
        size_t nResult = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        sOut.append(lBuffer.data(), static_cast<size_t>(pOut - lBuffer.data()));
        if (nResult == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // An invalid or incomplete sequence: one byte (or one UTF-8 character) becomes '?'.
            sOut += '?';
            size_t nSkip = 1;
            if (std::string(pszFrom) == "UTF-8") {
                unsigned char ch = static_cast<unsigned char>(*pIn);
                nSkip = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC0 ? 2 : 1;
                if (nSkip > nIn)
                    nSkip = nIn;
            }
            pIn += nSkip;
            nIn -= nSkip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return sOut;
}

} // namespace

QString VclToQt(const AnsiString& s)
{
    if (s.IsEmpty())
        return QString();
    std::string sUtf8 = Convert("UTF-8", CodePageName(GetACP()), s, static_cast<size_t>(s.GetLength()));
    return QString::fromUtf8(sUtf8.data(), static_cast<qsizetype>(sUtf8.size()));
}

AnsiString VclFromQt(const QString& s)
{
    if (s.isEmpty())
        return AnsiString();
    QByteArray utf8 = s.toUtf8();
    std::string sOut
        = Convert(CodePageName(GetACP()), "UTF-8", utf8.constData(), static_cast<size_t>(utf8.size()));
    return AnsiString(sOut.data(), static_cast<int>(sOut.size()));
}

QString VclPathToQt(const AnsiString& s)
{
    return QFile::decodeName(QByteArray(s, s.GetLength()));
}

AnsiString VclPathFromQt(const QString& s)
{
    QByteArray bytes = QFile::encodeName(s);
    return AnsiString(bytes.constData(), static_cast<int>(bytes.size()));
}

QString VclStripAccel(const QString& s)
{
    QString sOut;
    sOut.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                sOut += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        sOut += s[i];
    }
    return sOut;
}
