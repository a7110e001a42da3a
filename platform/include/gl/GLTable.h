// The OpenGL entry-point table: every OpenGL call of the program goes through one cell of
// g_glTable (g_glTable.glBegin(GL_QUADS) ...), and nothing links the OpenGL library. The table
// is one object, so that no global symbol of ours carries a GL function's name and stands in for
// the library's own.
//
// It holds two kinds of cells:
// - the 36 OpenGL 1.1 functions the renderer calls, bound by name from the loaded OpenGL
//   library (LoadOpenGLEntryPoints), in the order PL_GL_ENTRY_POINTS lists them;
// - six dispatch cells for the context, pixel-format and buffer-swap functions
//   (wglCreateContext, wglDeleteContext, wglMakeCurrent, ChoosePixelFormat, SetPixelFormat,
//   SwapBuffers), which the window layer fills with its own functions (win32/Wgl.h) once the
//   driver is loaded.
// Every cell is null until it is filled; ClearOpenGLEntryPoints empties them all again. Tests
// fill cells with recorders of their own.
//
// Threads: the table is filled during start-up before anything draws, and then read by the main
// (drawing) thread only.
#pragma once

#include "PlTypes.h"
#include "gl/GLTypes.h"
#include "win32/Wgl.h"

// X(return type, name, parameter list) for each bound OpenGL function, in binding order.
#define PL_GL_ENTRY_POINTS(X)                                                                                \
    X(void, glBegin, (GLenum mode))                                                                          \
    X(void, glBindTexture, (GLenum target, GLuint texture))                                                  \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor))                                                   \
    X(void, glClear, (GLbitfield mask))                                                                      \
    X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha))                     \
    X(void, glClearDepth, (GLclampd depth))                                                                  \
    X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                            \
    X(void, glCullFace, (GLenum mode))                                                                       \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures))                                           \
    X(void, glDisable, (GLenum cap))                                                                         \
    X(void, glEnable, (GLenum cap))                                                                          \
    X(void, glEnd, ())                                                                                       \
    X(void, glFrontFace, (GLenum mode))                                                                      \
    X(void, glGenTextures, (GLsizei n, GLuint * textures))                                                   \
    X(GLenum, glGetError, ())                                                                                \
    X(void, glGetIntegerv, (GLenum pname, GLint * params))                                                   \
    X(GLboolean, glIsTexture, (GLuint texture))                                                              \
    X(void, glLineWidth, (GLfloat width))                                                                    \
    X(void, glLoadIdentity, ())                                                                              \
    X(void, glMatrixMode, (GLenum mode))                                                                     \
    X(void, glOrtho,                                                                                         \
        (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar))       \
    X(void, glPixelStorei, (GLenum pname, GLint param))                                                      \
    X(void, glPointSize, (GLfloat size))                                                                     \
    X(void, glPolygonStipple, (const GLubyte* mask))                                                         \
    X(void, glPushMatrix, ())                                                                                \
    X(void, glReadBuffer, (GLenum mode))                                                                     \
    X(void, glReadPixels,                                                                                    \
        (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid * pixels))      \
    X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height))                                    \
    X(void, glShadeModel, (GLenum mode))                                                                     \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t))                                                            \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param))                                         \
    X(void, glTexImage2D,                                                                                    \
        (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,      \
            GLenum format, GLenum type, const GLvoid* pixels))                                               \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param))                                   \
    X(void, glTexSubImage2D,                                                                                 \
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,            \
            GLenum format, GLenum type, const GLvoid* pixels))                                               \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z))                                                   \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))

// The number of OpenGL functions bound by name.
#define PL_GL_ENTRY_POINT_COUNT 36

// The function type of each cell: PFN_glBegin and so on.
#define PL_GL_DECLARE_TYPE(ret, name, params) typedef ret(*PFN_##name) params;
PL_GL_ENTRY_POINTS(PL_GL_DECLARE_TYPE)
#undef PL_GL_DECLARE_TYPE

// The dispatch cells' function types.
typedef HGLRC (*PFN_wglCreateContext)(HDC hDC);
typedef BOOL (*PFN_wglDeleteContext)(HGLRC hRC);
typedef BOOL (*PFN_wglMakeCurrent)(HDC hDC, HGLRC hRC);
typedef int (*PFN_ChoosePixelFormat)(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd);
typedef BOOL (*PFN_SetPixelFormat)(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
typedef BOOL (*PFN_SwapBuffers)(HDC hDC);

struct SGLTable {
#define PL_GL_DECLARE_CELL(ret, name, params) PFN_##name name = nullptr;
    PL_GL_ENTRY_POINTS(PL_GL_DECLARE_CELL)
#undef PL_GL_DECLARE_CELL

    PFN_wglCreateContext wglCreateContext = nullptr;
    PFN_wglDeleteContext wglDeleteContext = nullptr;
    PFN_wglMakeCurrent wglMakeCurrent = nullptr;
    PFN_ChoosePixelFormat ChoosePixelFormat = nullptr;
    PFN_SetPixelFormat SetPixelFormat = nullptr;
    PFN_SwapBuffers SwapBuffers = nullptr;
};

// The process's table (every cell null at start).
extern SGLTable g_glTable;

// Binds the 36 OpenGL cells from a loaded library by name (GetProcAddress), in
// PL_GL_ENTRY_POINTS order, and checks every one. TRUE when all were found. When one is
// missing (or hLibrary is null), all 36 cells are null afterwards, the last error is
// ERROR_PROC_NOT_FOUND (ERROR_INVALID_HANDLE for a null library) and *ppszMissing (when given)
// points to the first missing name; it is set to null on success. The dispatch cells are left
// alone.
BOOL LoadOpenGLEntryPoints(HMODULE hLibrary, const char** ppszMissing = nullptr);
// Sets every cell of the table, the dispatch cells included, to null.
void ClearOpenGLEntryPoints();
// TRUE when all 36 OpenGL cells are set.
BOOL AreOpenGLEntryPointsLoaded();
// The name of OpenGL cell nIndex (0 .. PL_GL_ENTRY_POINT_COUNT - 1) in binding order; null
// outside that range.
const char* GetOpenGLEntryPointName(int nIndex);
