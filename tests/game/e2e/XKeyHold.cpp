// xkeyhold: holds a key of the X display down for a while, as a player keeps a key pressed, for
// the end-to-end runs under xvfb-run. The key goes to the window that has the keyboard (put the
// pointer into the game's window first).
//
//   xkeyhold KEYSYM MILLISECONDS
//
// Presses KEYSYM (an X key name, e.g. "Right", "Up") through XTest, keeps it down for the given
// time and releases it. Exit code 0 when both were sent, 1 otherwise, 2 for unusable arguments.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3 || atoi(argv[2]) < 0) {
        fprintf(stderr, "usage: xkeyhold KEYSYM MILLISECONDS\n");
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        fprintf(stderr, "xkeyhold: cannot open the display\n");
        return 1;
    }
    int nEvent, nError, nMajor, nMinor;
    const KeySym sym = XStringToKeysym(argv[1]);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(pDisplay, sym);
    if (!XTestQueryExtension(pDisplay, &nEvent, &nError, &nMajor, &nMinor) || code == 0) {
        fprintf(stderr, "xkeyhold: no XTest extension or no key \"%s\"\n", argv[1]);
        XCloseDisplay(pDisplay);
        return 1;
    }
    XTestFakeKeyEvent(pDisplay, code, True, CurrentTime);
    XSync(pDisplay, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(atoi(argv[2])));
    XTestFakeKeyEvent(pDisplay, code, False, CurrentTime);
    XSync(pDisplay, False);
    printf("held %s %d ms\n", argv[1], atoi(argv[2]));
    XCloseDisplay(pDisplay);
    return 0;
}
