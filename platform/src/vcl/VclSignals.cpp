// Signals as close requests: the self-pipe the signal handler writes to, read in the event loop.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "vcl/Forms.h"
#include "vcl/VclSignals.h"

namespace {

int g_aSignalPipe[2] = { -1, -1 };

extern "C" void VclNoteSignal(int)
{
    // Only async-signal-safe calls here; errno is kept for the code the signal interrupted.
    const int nSaved = errno;
    const char ch = 1;
    ssize_t nWritten = write(g_aSignalPipe[1], &ch, 1);
    (void)nWritten; // a full pipe already holds a request
    errno = nSaved;
}

// Closes the main form once the event loop runs. While a tool is still being made, its events
// are processed outside the loop (a splash window painting), and the form that will close then
// may not be the main form yet: the request waits for the loop.
void CloseMainForm()
{
    if (QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, QCoreApplication::instance(), CloseMainForm);
        return;
    }
    VclGuard([] {
        if (TForm* pForm = Application->MainForm())
            pForm->Close();
        else
            Application->Terminate();
    });
}

} // namespace

void VclCloseMainFormOnSignals()
{
    if (g_aSignalPipe[0] >= 0 || QCoreApplication::instance() == nullptr)
        return;
    if (pipe2(g_aSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_aSignalPipe[0] = g_aSignalPipe[1] = -1;
        return;
    }
    auto* pNotifier
        = new QSocketNotifier(g_aSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(pNotifier, &QSocketNotifier::activated, [] {
        char buffer[64];
        while (read(g_aSignalPipe[0], buffer, sizeof buffer) > 0) { }
        CloseMainForm();
    });
    struct sigaction action = {};
    action.sa_handler = VclNoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
