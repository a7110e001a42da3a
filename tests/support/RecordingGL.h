// The recording OpenGL table: while a RecordingGL exists, every cell of g_glTable (the 36 OpenGL
// functions and the six dispatch cells) records its call, with its arguments and the calling
// thread, and answers from the test's script:
// - glGetError from a queue of codes (GL_NO_ERROR once it is empty);
// - glGenTextures from a counter (SetNextTextureName);
// - glReadPixels from a frame the test gives (SetReadFrame), rows counted from the bottom as
//   OpenGL counts them, honouring GL_PACK_ALIGNMENT as the code set it;
// - glIsTexture TRUE for names that were given texels by glTexImage2D and not deleted since;
// - glGetIntegerv from values the test sets (0 otherwise);
// - the context calls succeed, ChoosePixelFormat answers 1 and SetPixelFormat TRUE, unless the
//   test makes one fail.
// With Forward(table) each call is also passed on to that table (the real entry points, under a
// real context), whose answers are then returned instead of the script's.
//
// Arguments are kept in order as doubles: integers and enums as they are, floats exactly, and
// pointers as their address. The texels of glTexImage2D and glTexSubImage2D (width x height
// pixels of the format), the 128 bytes of glPolygonStipple and the names of glDeleteTextures and
// glGenTextures are copied into aData / aNames.
//
// One RecordingGL at a time; the destructor puts the table back as it found it.
//
// Threads: calls may come from any thread; the record is guarded by a mutex.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gl/GLTable.h"

struct SGLCall {
    std::string sName;
    std::vector<double> aArgs;
    std::vector<BYTE> aData; // texels or stipple bytes, when the call passes them
    std::vector<GLuint> aNames; // texture names deleted or generated
    std::thread::id thread;
};

class RecordingGL {
public:
    RecordingGL();
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    // The calls recorded so far (a copy), and the same with the list emptied.
    std::vector<SGLCall> Calls() const;
    std::vector<SGLCall> TakeCalls();
    void Clear();
    // The names of the recorded calls, in order.
    std::vector<std::string> Names() const;
    // The recorded calls of one name.
    std::vector<SGLCall> CallsOf(const std::string& sName) const;
    // How many calls of one name were recorded.
    size_t Count(const std::string& sName) const;

    // ---- the script ----
    void QueueErrors(const std::vector<GLenum>& aErrors);
    void SetNextTextureName(GLuint nName);
    // nWidth x nHeight RGBA pixels, row 0 the bottom row.
    void SetReadFrame(int nWidth, int nHeight, const std::vector<BYTE>& aRgba);
    void SetInteger(GLenum pname, GLint nValue);
    void FailCreateContext(bool bFail);
    void FailMakeCurrent(bool bFail);
    void FailChoosePixelFormat(bool bFail);
    void FailSetPixelFormat(bool bFail);

    // Passes every call on to the cells of table too (null cells are skipped); its answers win.
    void Forward(const SGLTable& table);
    // The table found when this recorder was made.
    const SGLTable& Saved() const { return m_saved; }

    // The live recorder, for the recording cells (null when none exists).
    static RecordingGL* Current();

    // ---- used by the recording cells ----
    void Record(SGLCall&& call);
    GLenum NextError();
    GLuint NextTextureName();
    void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* pixels);
    void NoteTexImage(GLuint nName);
    void NoteDeleted(GLuint nName);
    GLboolean IsTexture(GLuint nName) const;
    GLint Integer(GLenum pname) const;
    void NotePixelStore(GLenum pname, GLint param);
    GLint UnpackAlignment() const;
    GLuint BoundTexture() const;
    void NoteBound(GLuint nName);
    bool m_bFailCreateContext = false;
    bool m_bFailMakeCurrent = false;
    bool m_bFailChoosePixelFormat = false;
    bool m_bFailSetPixelFormat = false;
    SGLTable m_forward;

private:
    SGLTable m_saved;
    mutable std::mutex m_mutex;
    std::vector<SGLCall> m_aCalls;
    std::deque<GLenum> m_aErrors;
    GLuint m_nNextName = 1;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    std::vector<BYTE> m_aFrame;
    std::map<GLenum, GLint> m_integers;
    std::set<GLuint> m_textures;
    GLint m_nPackAlignment = 4;
    GLint m_nUnpackAlignment = 4;
    GLuint m_nBound = 0;
};
