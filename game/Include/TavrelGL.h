// The game's table of OpenGL entry points.
//
// The game's OpenGL drawing calls the driver only through this table, so that the driver can be
// loaded by name at run time and a test can put in entries that record the calls. Each entry is
// NULL until the driver is loaded; code that draws checks TavrelGLReady first. After every call the
// drawing code runs TavrelGLCheckError, which writes any error the driver reports to the error
// log with the call's name.
//
// Threads: the table is filled before drawing starts and read only by the main (drawing) thread.
#pragma once

#include "PlTypes.h"

#include <GL/gl.h>

struct STavrelGL {
    void (*glClear)(GLbitfield nMask);
    void (*glEnable)(GLenum nCap);
    void (*glBindTexture)(GLenum nTarget, GLuint nTexture);
    void (*glTexParameterf)(GLenum nTarget, GLenum nName, GLfloat fValue);
    void (*glPixelStorei)(GLenum nName, GLint nValue);
    void (*glTexEnvf)(GLenum nTarget, GLenum nName, GLfloat fValue);
    void (*glDisable)(GLenum nCap);
    void (*glColor4f)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*glTexSubImage2D)(GLenum nTarget, GLint nLevel, GLint x, GLint y, GLsizei w, GLsizei h,
        GLenum nFormat, GLenum nType, const void* pPixels);
    void (*glTexImage2D)(GLenum nTarget, GLint nLevel, GLint nInternalFormat, GLsizei w, GLsizei h,
        GLint nBorder, GLenum nFormat, GLenum nType, const void* pPixels);
    void (*glBegin)(GLenum nMode);
    void (*glTexCoord2f)(GLfloat s, GLfloat t);
    void (*glVertex3f)(GLfloat x, GLfloat y, GLfloat z);
    void (*glEnd)();
    GLenum (*glGetError)();
};

// The application's table (all NULL until the driver's entries are loaded).
extern STavrelGL g_tavrelGL;

// TRUE when every entry of the table is set.
BOOL TavrelGLReady();
// Asks the driver for its error after a call; a non-zero error writes one line naming the call to
// the error log.
void TavrelGLCheckError(const char* szCall);
