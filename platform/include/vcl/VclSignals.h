// Interrupt and termination signals as a close request of the application's main window.
//
// A tool that is asked to stop (SIGINT from a terminal, SIGTERM from the system or a script)
// ends as if its window's close button had been pressed: the form's OnClose runs (a tool saves
// what it keeps on closing there), the event loop ends and the program returns normally.
#pragma once

// Installs handlers for SIGINT and SIGTERM. The handler itself only notes the signal (it writes
// a byte to a pipe); the event loop, once it runs, closes the application's main form, or ends
// the loop when there is none. A signal that arrives before the loop runs waits for it. Call once
// after Application->Initialize.
void VclCloseMainFormOnSignals();
