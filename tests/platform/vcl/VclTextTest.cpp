// Text at the border to Qt: the platform's code page to Unicode and back, paths as bytes.
#include <gtest/gtest.h>

#include "vcl/VclQt.h"
#include "win32/TestHooks.h"

namespace {

TEST(VclTextTest, CodePageTextIsConvertedBothWays)
{
    struct Case {
        UINT nCodePage;
        const char* pszBytes;
        const char* pszUtf8;
    };
    const Case cases[] = {
        { 1252, "Caf\xe9 \x80 5", "Caf\xc3\xa9 \xe2\x82\xac 5" },
        { 1252, "plain", "plain" },
        { 932, "\x93\xfa\x96\x7b", "\xe6\x97\xa5\xe6\x9c\xac" },
        { 949, "\xc7\xd1", "\xed\x95\x9c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszBytes);
        PlHookCodePage(c.nCodePage);
        QString s = VclToQt(c.pszBytes);
        EXPECT_EQ(s, QString::fromUtf8(c.pszUtf8));
        EXPECT_EQ(VclFromQt(s), c.pszBytes);
    }
    PlHookCodePage(1252);
    // A character the code page lacks comes back as '?'.
    EXPECT_EQ(VclFromQt(QString::fromUtf8("\xe6\x97\xa5")), "?");
    EXPECT_EQ(VclToQt(""), QString());
}

TEST(VclTextTest, PathsStayBytesAndAccelsAreStripped)
{
    AnsiString sPath("/g/Caf\xc3\xa9/A.CHR");
    EXPECT_EQ(VclPathFromQt(VclPathToQt(sPath)), sPath);
    EXPECT_EQ(VclStripAccel(QStringLiteral("Save &As && more")), QStringLiteral("Save As & more"));
}

} // namespace
