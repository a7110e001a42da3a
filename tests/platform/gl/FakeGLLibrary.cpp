// A stand-in OpenGL library for the table tests: it exports the 36 functions the table binds,
// each doing nothing or answering a value a test can recognise. Built a second time with
// PL_FAKE_GL_WITHOUT_STIPPLE, which leaves glPolygonStipple out.
#include "gl/GLTypes.h"

// Defines C-linkage functions under the gl names, so that a loader can look them up by those plain
// names in the built shared library. Most bodies are empty and no state is kept, so calls may come
// in any order and need no context. Three functions answer fixed values, which lets a test prove
// that a bound pointer really leads here. Default visibility keeps the symbols exported even when
// the build hides the others.
#define PL_FAKE_GL_EXPORT extern "C" __attribute__((visibility("default")))

PL_FAKE_GL_EXPORT void glBegin(GLenum) { }
PL_FAKE_GL_EXPORT void glBindTexture(GLenum, GLuint) { }
PL_FAKE_GL_EXPORT void glBlendFunc(GLenum, GLenum) { }
PL_FAKE_GL_EXPORT void glClear(GLbitfield) { }
PL_FAKE_GL_EXPORT void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) { }
PL_FAKE_GL_EXPORT void glClearDepth(GLclampd) { }
PL_FAKE_GL_EXPORT void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) { }
PL_FAKE_GL_EXPORT void glCullFace(GLenum) { }
PL_FAKE_GL_EXPORT void glDeleteTextures(GLsizei, const GLuint*) { }
PL_FAKE_GL_EXPORT void glDisable(GLenum) { }
PL_FAKE_GL_EXPORT void glEnable(GLenum) { }
PL_FAKE_GL_EXPORT void glEnd() { }
PL_FAKE_GL_EXPORT void glFrontFace(GLenum) { }
PL_FAKE_GL_EXPORT void glGenTextures(GLsizei n, GLuint* textures)
{
    // The names count up from 100 on every call: n = 2 writes 100 and 101, and n = 0 writes
    // nothing.
    for (GLsizei i = 0; i < n; i++) {
        textures[i] = static_cast<GLuint>(100 + i);
    }
}
PL_FAKE_GL_EXPORT GLenum glGetError()
{
    // The error never clears, so a loop that reads errors until GL_NO_ERROR would not end here.
    return GL_OUT_OF_MEMORY;
}
// Leaves the output untouched, so a caller reads back whatever it put there.
PL_FAKE_GL_EXPORT void glGetIntegerv(GLenum, GLint*) { }
PL_FAKE_GL_EXPORT GLboolean glIsTexture(GLuint texture)
{
    // Only 7 counts as a texture; the names glGenTextures hands out do not.
    return texture == 7 ? GL_TRUE : GL_FALSE;
}
PL_FAKE_GL_EXPORT void glLineWidth(GLfloat) { }
PL_FAKE_GL_EXPORT void glLoadIdentity() { }
PL_FAKE_GL_EXPORT void glMatrixMode(GLenum) { }
PL_FAKE_GL_EXPORT void glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) { }
PL_FAKE_GL_EXPORT void glPixelStorei(GLenum, GLint) { }
PL_FAKE_GL_EXPORT void glPointSize(GLfloat) { }
#ifndef PL_FAKE_GL_WITHOUT_STIPPLE
PL_FAKE_GL_EXPORT void glPolygonStipple(const GLubyte*) { }
#endif
PL_FAKE_GL_EXPORT void glPushMatrix() { }
PL_FAKE_GL_EXPORT void glReadBuffer(GLenum) { }
PL_FAKE_GL_EXPORT void glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) { }
PL_FAKE_GL_EXPORT void glScissor(GLint, GLint, GLsizei, GLsizei) { }
PL_FAKE_GL_EXPORT void glShadeModel(GLenum) { }
PL_FAKE_GL_EXPORT void glTexCoord2f(GLfloat, GLfloat) { }
PL_FAKE_GL_EXPORT void glTexEnvf(GLenum, GLenum, GLfloat) { }
PL_FAKE_GL_EXPORT void glTexImage2D(
    GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*)
{
}
PL_FAKE_GL_EXPORT void glTexParameterf(GLenum, GLenum, GLfloat) { }
PL_FAKE_GL_EXPORT void glTexSubImage2D(
    GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*)
{
}
PL_FAKE_GL_EXPORT void glVertex3f(GLfloat, GLfloat, GLfloat) { }
PL_FAKE_GL_EXPORT void glViewport(GLint, GLint, GLsizei, GLsizei) { }
