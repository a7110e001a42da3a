// The game's use of the OpenGL entry-point table.
//
// The game's OpenGL drawing calls the driver only through this table, so that the driver can be
// loaded by name at run time and a test can put in entries that record the calls. Each entry is
// NULL until the driver is loaded; code that draws checks TavrelGLReady first. After every call
// the drawing code runs TavrelGLCheckError, which writes any error the driver reports to the
// error log with the call's name.
//
// Threads: the table is filled before drawing starts and read only by the main (drawing) thread.
#pragma once

#include "PlTypes.h"
#include "gl/GLTable.h"

// The table is the platform's g_glTable (gl/GLTable.h): there is no second one. The movie
// screen calls these of its cells: glClear, glEnable, glBindTexture, glTexParameterf,
// glPixelStorei, glTexEnvf, glDisable, glColor4f, glTexSubImage2D, glTexImage2D, glBegin,
// glTexCoord2f, glVertex3f, glEnd and glGetError.

// TRUE when every cell the movie screen calls is set.
BOOL TavrelGLReady();
// Asks the driver for its error after a call; a non-zero error writes one line naming the call to
// the error log.
void TavrelGLCheckError(const char* szCall);
