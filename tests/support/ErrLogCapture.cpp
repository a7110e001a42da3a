// ErrLogCapture: the error log of one test (see the header).
#include "ErrLogCapture.h"

#include "TsLog.h"

ErrLogCapture::ErrLogCapture()
    : m_nMark(0)
{
    // Logging must be on before the files are opened, and it goes off only after they are closed.
    g_bLoggingOn = 1;
    LogOpenFiles((m_dir / "log.txt").c_str(), (m_dir / "err.txt").c_str());
    // Whatever is in err.txt by now lies before the mark and is left out of NewText.
    m_nMark = m_dir.ReadFile("err.txt").size();
}

ErrLogCapture::~ErrLogCapture()
{
    LogClose();
    g_bLoggingOn = 0;
}

std::string ErrLogCapture::NewText() const
{
    LogFlush(&g_errFile);
    const std::string sText = m_dir.ReadFile("err.txt");
    return sText.size() > m_nMark ? sText.substr(m_nMark) : std::string();
}

int ErrLogCapture::NewLines() const
{
    int nLines = 0;
    for (char ch : NewText()) {
        // Adds 1 for a newline; a last line without one is not counted.
        nLines += ch == '\n';
    }
    return nLines;
}

void ErrLogCapture::Mark()
{
    LogFlush(&g_errFile);
    m_nMark = m_dir.ReadFile("err.txt").size();
}

std::string ErrLogCapture::LogText() const
{
    LogFlush(&g_logFile);
    return m_dir.ReadFile("log.txt");
}
