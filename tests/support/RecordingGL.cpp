// The recording OpenGL table (see the header).
#include "RecordingGL.h"

#include <cstring>
#include <type_traits>

namespace {

// The table's cells are plain function pointers with no room for an object, so the handlers find
// their recorder here. It holds one recorder at a time: the constructor sets it and the destructor
// clears it.
RecordingGL* g_pCurrent = nullptr;

// Turns each argument into a double so that one vector can hold a call's whole argument list.
// 32-bit integers and enums stay exact; pointers are kept as their address, exact up to 2^53.
template <typename T>
double ArgValue(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(value));
    } else {
        return static_cast<double>(value);
    }
}

// The cells' indexes in binding order.
enum EGLIndex {
// Expands the same list as the array in ForwardCell, so an index means the same entry point in
// both. The first entry gets 0.
#define PL_GL_INDEX(ret, name, params) kIdx_##name,
    PL_GL_ENTRY_POINTS(PL_GL_INDEX)
#undef PL_GL_INDEX
};

// The forward table's cells by index.
void* ForwardCell(int nIndex)
{
    RecordingGL* pRec = g_pCurrent;
    if (pRec == nullptr) {
        return nullptr;
    }
    // The array is rebuilt from m_forward on each call, so a table set later through Forward takes
    // effect at the next GL call. A null cell means that nothing is forwarded for that entry
    // point.
    void* aCells[] = {
#define PL_GL_CELL(ret, name, params) reinterpret_cast<void*>(pRec->m_forward.name),
        PL_GL_ENTRY_POINTS(PL_GL_CELL)
#undef PL_GL_CELL
    };
    return aCells[nIndex];
}

template <typename R>
R DefaultAnswer()
{
    // The void case needs its own branch because there is no value to return; other types get
    // their zero value, such as 0 or a null pointer.
    if constexpr (std::is_void_v<R>) {
        return;
    } else {
        return R {};
    }
}

// The generic recorder of cell I.
template <int I, typename F>
struct SRecorder;

template <int I, typename R, typename... A>
struct SRecorder<I, R (*)(A...)> {
    static R Call(A... args)
    {
        RecordingGL* pRec = RecordingGL::Current();
        if (pRec != nullptr) {
            SGLCall call;
            call.sName = GetOpenGLEntryPointName(I);
            // Braces evaluate their elements from left to right, so aArgs keeps the order of the
            // parameters.
            call.aArgs = { ArgValue(args)... };
            call.thread = std::this_thread::get_id();
            pRec->Record(std::move(call));
        }
        // Casts the untyped cell back to the signature it was stored from. The call was recorded
        // before this point, so the log shows it even if the real function does not return.
        auto pForward = reinterpret_cast<R (*)(A...)>(ForwardCell(I));
        if (pForward != nullptr) {
            return pForward(args...);
        }
        return DefaultAnswer<R>();
    }
};

// Must run on the thread that made the GL call, since it stores that thread's id for tests that
// check where a call came from.
SGLCall MakeCall(const char* szName, std::vector<double> aArgs)
{
    SGLCall call;
    call.sName = szName;
    call.aArgs = std::move(aArgs);
    call.thread = std::this_thread::get_id();
    return call;
}

// Counts one byte per component, so the row sizes computed from it hold for GL_UNSIGNED_BYTE data.
int BytesPerPixel(GLenum format)
{
    switch (format) {
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    case GL_RGB:
        return 3;
    default:
        return 4;
    }
}

// Answers with a queued error if there is one, otherwise with the real one. The real glGetError is
// called in both cases so that its error flag is cleared too: with GL_INVALID_VALUE queued and
// GL_INVALID_ENUM pending in the driver, the caller gets GL_INVALID_VALUE and the driver's error
// is used up.
GLenum RecGetError()
{
    RecordingGL* pRec = RecordingGL::Current();
    GLenum nError = GL_NO_ERROR;
    if (pRec != nullptr) {
        pRec->Record(MakeCall("glGetError", {}));
        nError = pRec->NextError();
        if (pRec->m_forward.glGetError != nullptr) {
            const GLenum nReal = pRec->m_forward.glGetError();
            if (nError == GL_NO_ERROR) {
                nError = nReal;
            }
        }
    }
    return nError;
}

void RecGenTextures(GLsizei n, GLuint* pNames)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    SGLCall call = MakeCall("glGenTextures", { ArgValue(n), ArgValue(pNames) });
    if (pRec->m_forward.glGenTextures != nullptr) {
        pRec->m_forward.glGenTextures(n, pNames);
    } else {
        for (GLsizei i = 0; i < n; i++) {
            pNames[i] = pRec->NextTextureName();
        }
    }
    // The names exist only after the generation step, so the call is recorded last here, unlike in
    // most handlers. With n = 3 and a next name of 5, aNames becomes 5, 6, 7; a zero or negative n
    // gives an empty list.
    call.aNames.assign(pNames, pNames + (n > 0 ? n : 0));
    pRec->Record(std::move(call));
}

void RecDeleteTextures(GLsizei n, const GLuint* pNames)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    SGLCall call = MakeCall("glDeleteTextures", { ArgValue(n), ArgValue(pNames) });
    if (pNames != nullptr && n > 0) {
        // The names are copied because the caller's array may change after the call. Dropping them
        // from the texture set makes RecIsTexture answer 0 for them when it is not forwarded.
        call.aNames.assign(pNames, pNames + n);
        for (GLsizei i = 0; i < n; i++) {
            pRec->NoteDeleted(pNames[i]);
        }
    }
    pRec->Record(std::move(call));
    if (pRec->m_forward.glDeleteTextures != nullptr) {
        pRec->m_forward.glDeleteTextures(n, pNames);
    }
}

void RecBindTexture(GLenum target, GLuint nName)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    pRec->Record(MakeCall("glBindTexture", { ArgValue(target), ArgValue(nName) }));
    // One bound name is kept whatever the target; RecTexImage2D later uses it to know which
    // texture received an image.
    pRec->NoteBound(nName);
    if (pRec->m_forward.glBindTexture != nullptr) {
        pRec->m_forward.glBindTexture(target, nName);
    }
}

void RecPixelStorei(GLenum pname, GLint param)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    pRec->Record(MakeCall("glPixelStorei", { ArgValue(pname), ArgValue(param) }));
    // The alignment is tracked even when the call is forwarded, because CopyTexels needs it to
    // find the rows in the caller's buffer.
    pRec->NotePixelStore(pname, param);
    if (pRec->m_forward.glPixelStorei != nullptr) {
        pRec->m_forward.glPixelStorei(pname, param);
    }
}

// Copies an image into tightly packed rows, leaving out the padding that the unpack alignment
// adds. For 3 x 2 GL_RGB pixels at alignment 4, a row has 9 bytes and the stride is (9 + 3) / 4 *
// 4 = 12, so the second row is read from offset 12 and stored at offset 9, 18 bytes in all. Null
// pixels or an empty size give an empty result.
std::vector<BYTE> CopyTexels(const GLvoid* pixels, GLsizei w, GLsizei h, GLenum format, GLint nAlignment)
{
    std::vector<BYTE> aData;
    if (pixels == nullptr || w <= 0 || h <= 0) {
        return aData;
    }
    const size_t nRow = static_cast<size_t>(w) * static_cast<size_t>(BytesPerPixel(format));
    // An alignment of zero or less becomes 1, which avoids a division by zero in the rounding
    // below.
    const size_t nAlign = nAlignment > 0 ? static_cast<size_t>(nAlignment) : 1;
    const size_t nStride = (nRow + nAlign - 1) / nAlign * nAlign;
    aData.resize(nRow * static_cast<size_t>(h));
    const BYTE* pSrc = static_cast<const BYTE*>(pixels);
    for (GLsizei y = 0; y < h; y++) {
        // Reads nRow bytes and not a full stride, so the last row does not need padding behind it
        // in the source.
        memcpy(aData.data() + nRow * static_cast<size_t>(y), pSrc + nStride * static_cast<size_t>(y), nRow);
    }
    return aData;
}

void RecTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei w, GLsizei h, GLint border,
    GLenum format, GLenum type, const GLvoid* pixels)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    SGLCall call = MakeCall("glTexImage2D",
        { ArgValue(target), ArgValue(level), ArgValue(internalformat), ArgValue(w), ArgValue(h), ArgValue(border),
            ArgValue(format), ArgValue(type), ArgValue(pixels) });
    // The texels are copied during the call, since the caller may free or reuse its buffer as soon
    // as glTexImage2D returns. Null pixels, which only reserve storage in OpenGL, leave aData
    // empty.
    call.aData = CopyTexels(pixels, w, h, format, pRec->UnpackAlignment());
    pRec->Record(std::move(call));
    // From here on the bound name counts as a texture for IsTexture, whether or not pixels were
    // given.
    pRec->NoteTexImage(pRec->BoundTexture());
    if (pRec->m_forward.glTexImage2D != nullptr) {
        pRec->m_forward.glTexImage2D(target, level, internalformat, w, h, border, format, type, pixels);
    }
}

void RecTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei w, GLsizei h,
    GLenum format, GLenum type, const GLvoid* pixels)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    SGLCall call = MakeCall("glTexSubImage2D",
        { ArgValue(target), ArgValue(level), ArgValue(xoffset), ArgValue(yoffset), ArgValue(w), ArgValue(h),
            ArgValue(format), ArgValue(type), ArgValue(pixels) });
    // Holds just the updated rectangle, w x h, not the whole texture. The set of textures is left
    // alone, as an update does not create an image.
    call.aData = CopyTexels(pixels, w, h, format, pRec->UnpackAlignment());
    pRec->Record(std::move(call));
    if (pRec->m_forward.glTexSubImage2D != nullptr) {
        pRec->m_forward.glTexSubImage2D(target, level, xoffset, yoffset, w, h, format, type, pixels);
    }
}

void RecPolygonStipple(const GLubyte* mask)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    SGLCall call = MakeCall("glPolygonStipple", { ArgValue(mask) });
    if (mask != nullptr) {
        // A polygon stipple is a 32 x 32 bit pattern: 32 rows of 4 bytes, 128 bytes in all.
        call.aData.assign(mask, mask + 128);
    }
    pRec->Record(std::move(call));
    if (pRec->m_forward.glPolygonStipple != nullptr) {
        pRec->m_forward.glPolygonStipple(mask);
    }
}

void RecReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* pixels)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    pRec->Record(MakeCall("glReadPixels",
        { ArgValue(x), ArgValue(y), ArgValue(w), ArgValue(h), ArgValue(format), ArgValue(type), ArgValue(pixels) }));
    // A real function fills the buffer if one is set, otherwise the frame from SetReadFrame does.
    // The log keeps the arguments but not the pixels read.
    if (pRec->m_forward.glReadPixels != nullptr) {
        pRec->m_forward.glReadPixels(x, y, w, h, format, type, pixels);
    } else {
        pRec->ReadPixels(x, y, w, h, format, type, pixels);
    }
}

GLboolean RecIsTexture(GLuint nName)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return 0;
    }
    pRec->Record(MakeCall("glIsTexture", { ArgValue(nName) }));
    if (pRec->m_forward.glIsTexture != nullptr) {
        return pRec->m_forward.glIsTexture(nName);
    }
    // Without forwarding, a name is a texture once glTexImage2D ran while it was bound and until
    // it is deleted; generating or binding it is not enough.
    return pRec->IsTexture(nName);
}

void RecGetIntegerv(GLenum pname, GLint* params)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return;
    }
    pRec->Record(MakeCall("glGetIntegerv", { ArgValue(pname), ArgValue(params) }));
    if (pRec->m_forward.glGetIntegerv != nullptr) {
        pRec->m_forward.glGetIntegerv(pname, params);
    } else if (params != nullptr) {
        *params = pRec->Integer(pname);
    }
}

// ---- dispatch cells ----
HGLRC RecCreateContext(HDC hDC)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return nullptr;
    }
    pRec->Record(MakeCall("wglCreateContext", { ArgValue(hDC) }));
    if (pRec->m_forward.wglCreateContext != nullptr) {
        return pRec->m_forward.wglCreateContext(hDC);
    }
    // Success needs just a handle that is not null; the handlers here never dereference it. The
    // failure switch has no effect when the call is forwarded.
    return pRec->m_bFailCreateContext ? nullptr : reinterpret_cast<HGLRC>(std::uintptr_t { 0x6C0 });
}

BOOL RecDeleteContext(HGLRC hRC)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return FALSE;
    }
    pRec->Record(MakeCall("wglDeleteContext", { ArgValue(hRC) }));
    if (pRec->m_forward.wglDeleteContext != nullptr) {
        return pRec->m_forward.wglDeleteContext(hRC);
    }
    return TRUE;
}

BOOL RecMakeCurrent(HDC hDC, HGLRC hRC)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return FALSE;
    }
    pRec->Record(MakeCall("wglMakeCurrent", { ArgValue(hDC), ArgValue(hRC) }));
    if (pRec->m_forward.wglMakeCurrent != nullptr) {
        return pRec->m_forward.wglMakeCurrent(hDC, hRC);
    }
    // The condition groups as (fail && hRC != nullptr). Releasing the context with a null hRC
    // therefore still succeeds while failure is switched on, so shutdown code can run after a
    // simulated error.
    return pRec->m_bFailMakeCurrent && hRC != nullptr ? FALSE : TRUE;
}

int RecChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return 0;
    }
    SGLCall call = MakeCall("ChoosePixelFormat", { ArgValue(hDC) });
    // The descriptor's fields are recorded by value instead of its address, so tests can check
    // what was asked for. The entry has six arguments with a descriptor and one without.
    if (ppfd != nullptr) {
        call.aArgs.insert(call.aArgs.end(),
            { ArgValue(ppfd->nSize), ArgValue(ppfd->nVersion), ArgValue(ppfd->dwFlags), ArgValue(ppfd->iPixelType),
                ArgValue(ppfd->cColorBits) });
    }
    pRec->Record(std::move(call));
    if (pRec->m_forward.ChoosePixelFormat != nullptr) {
        return pRec->m_forward.ChoosePixelFormat(hDC, ppfd);
    }
    // 0 is ChoosePixelFormat's failure value, and formats count from 1.
    return pRec->m_bFailChoosePixelFormat ? 0 : 1;
}

BOOL RecSetPixelFormat(HDC hDC, int iFormat, const PIXELFORMATDESCRIPTOR* ppfd)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return FALSE;
    }
    pRec->Record(MakeCall("SetPixelFormat", { ArgValue(hDC), ArgValue(iFormat), ArgValue(ppfd) }));
    if (pRec->m_forward.SetPixelFormat != nullptr) {
        return pRec->m_forward.SetPixelFormat(hDC, iFormat, ppfd);
    }
    return pRec->m_bFailSetPixelFormat ? FALSE : TRUE;
}

BOOL RecSwapBuffers(HDC hDC)
{
    RecordingGL* pRec = RecordingGL::Current();
    if (pRec == nullptr) {
        return FALSE;
    }
    pRec->Record(MakeCall("SwapBuffers", { ArgValue(hDC) }));
    if (pRec->m_forward.SwapBuffers != nullptr) {
        return pRec->m_forward.SwapBuffers(hDC);
    }
    return TRUE;
}

} // namespace

// Saves the current table and puts the recorder in its place. The saved table is what the
// destructor puts back; calls are passed on only to what Forward was given.
RecordingGL::RecordingGL()
    : m_saved(g_glTable)
{
    g_pCurrent = this;
// Every cell first gets the generic recorder, then the assignments below replace those that need
// state or data copies. The order matters: run last, this expansion would overwrite the special
// handlers. A new entry point in the list is recorded without further work here.
#define PL_GL_INSTALL(ret, name, params) g_glTable.name = &SRecorder<kIdx_##name, PFN_##name>::Call;
    PL_GL_ENTRY_POINTS(PL_GL_INSTALL)
#undef PL_GL_INSTALL
    g_glTable.glGetError = &RecGetError;
    g_glTable.glGenTextures = &RecGenTextures;
    g_glTable.glDeleteTextures = &RecDeleteTextures;
    g_glTable.glBindTexture = &RecBindTexture;
    g_glTable.glPixelStorei = &RecPixelStorei;
    g_glTable.glTexImage2D = &RecTexImage2D;
    g_glTable.glTexSubImage2D = &RecTexSubImage2D;
    g_glTable.glPolygonStipple = &RecPolygonStipple;
    g_glTable.glReadPixels = &RecReadPixels;
    g_glTable.glIsTexture = &RecIsTexture;
    g_glTable.glGetIntegerv = &RecGetIntegerv;
    g_glTable.wglCreateContext = &RecCreateContext;
    g_glTable.wglDeleteContext = &RecDeleteContext;
    g_glTable.wglMakeCurrent = &RecMakeCurrent;
    g_glTable.ChoosePixelFormat = &RecChoosePixelFormat;
    g_glTable.SetPixelFormat = &RecSetPixelFormat;
    g_glTable.SwapBuffers = &RecSwapBuffers;
}

RecordingGL::~RecordingGL()
{
    // The table is restored before the pointer is cleared, so new GL calls go to the earlier
    // functions and not to handlers that find no recorder.
    g_glTable = m_saved;
    g_pCurrent = nullptr;
}

RecordingGL* RecordingGL::Current()
{
    return g_pCurrent;
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<SGLCall> RecordingGL::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_aCalls;
}

// The swap takes and empties the log in one locked step. Calls followed by Clear would lose
// whatever another thread recorded in between.
std::vector<SGLCall> RecordingGL::TakeCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SGLCall> aCalls;
    aCalls.swap(m_aCalls);
    return aCalls;
}

void RecordingGL::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aCalls.clear();
}

std::vector<std::string> RecordingGL::Names() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> aNames;
    for (const SGLCall& call : m_aCalls) {
        aNames.push_back(call.sName);
    }
    return aNames;
}

std::vector<SGLCall> RecordingGL::CallsOf(const std::string& sName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SGLCall> aCalls;
    for (const SGLCall& call : m_aCalls) {
        if (call.sName == sName) {
            aCalls.push_back(call);
        }
    }
    return aCalls;
}

size_t RecordingGL::Count(const std::string& sName) const
{
    // Takes no lock itself because CallsOf does; std::mutex is not recursive, so locking here as
    // well would deadlock.
    return CallsOf(sName).size();
}

// Appends to what is still waiting. Each glGetError uses up one entry from the front, so a queued
// GL_NO_ERROR can let one check pass before a later one fails.
void RecordingGL::QueueErrors(const std::vector<GLenum>& aErrors)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aErrors.insert(m_aErrors.end(), aErrors.begin(), aErrors.end());
}

// Matters only for names made here by NextTextureName; a forwarded glGenTextures chooses its own.
void RecordingGL::SetNextTextureName(GLuint nName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nNextName = nName;
}

// aRgba must hold nWidth * nHeight * 4 bytes, since ReadPixels relies on the given size. Its first
// row is the one read back at y = 0, the bottom row in OpenGL's coordinates.
void RecordingGL::SetReadFrame(int nWidth, int nHeight, const std::vector<BYTE>& aRgba)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nFrameWidth = nWidth;
    m_nFrameHeight = nHeight;
    m_aFrame = aRgba;
}

// Sets the answer of glGetIntegerv for one pname while that call is not forwarded. A pname that
// was never set reads as 0.
void RecordingGL::SetInteger(GLenum pname, GLint nValue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_integers[pname] = nValue;
}

void RecordingGL::FailCreateContext(bool bFail)
{
    m_bFailCreateContext = bFail;
}

void RecordingGL::FailMakeCurrent(bool bFail)
{
    m_bFailMakeCurrent = bFail;
}

void RecordingGL::FailChoosePixelFormat(bool bFail)
{
    m_bFailChoosePixelFormat = bFail;
}

void RecordingGL::FailSetPixelFormat(bool bFail)
{
    m_bFailSetPixelFormat = bFail;
}

// Works cell by cell: null cells keep the simulated behaviour, so a table may forward just some
// calls. Do not pass g_glTable while the recorder is installed: its cells are the handlers
// themselves, which would then call each other without end. Use a table taken before the recorder
// was made.
void RecordingGL::Forward(const SGLTable& table)
{
    m_forward = table;
}

void RecordingGL::Record(SGLCall&& call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The lock makes the log's order the order in which threads reached this point.
    m_aCalls.push_back(std::move(call));
}

GLenum RecordingGL::NextError()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_aErrors.empty()) {
        return GL_NO_ERROR;
    }
    const GLenum nError = m_aErrors.front();
    // Removing the entry makes each queued error show up once; when the queue is empty, NextError
    // reports GL_NO_ERROR.
    m_aErrors.pop_front();
    return nError;
}

GLuint RecordingGL::NextTextureName()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nNextName++;
}

// Imitates glReadPixels on the frame from SetReadFrame. With a frame 2 pixels wide, x = 1, w = 2,
// GL_RGB and pack alignment 4, a row has 6 bytes and the stride is 8; column 0 gets frame pixel 1,
// and column 1 lies outside and becomes zeros.
void RecordingGL::ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* pixels)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With a type other than GL_UNSIGNED_BYTE the caller's buffer is left as it was.
    if (pixels == nullptr || w <= 0 || h <= 0 || type != GL_UNSIGNED_BYTE) {
        return;
    }
    const int nBytes = BytesPerPixel(format);
    const size_t nRow = static_cast<size_t>(w) * static_cast<size_t>(nBytes);
    const size_t nAlign = m_nPackAlignment > 0 ? static_cast<size_t>(m_nPackAlignment) : 1;
    const size_t nStride = (nRow + nAlign - 1) / nAlign * nAlign;
    BYTE* pOut = static_cast<BYTE*>(pixels);
    for (GLsizei row = 0; row < h; row++) {
        for (GLsizei col = 0; col < w; col++) {
            const int fx = x + col;
            const int fy = y + row;
            BYTE rgba[4] = { 0, 0, 0, 0 };
            if (fx >= 0 && fy >= 0 && fx < m_nFrameWidth && fy < m_nFrameHeight) {
                // The frame has 4 bytes per pixel and no row padding: in a frame 4 wide, pixel (1,
                // 2) starts at (2 * 4 + 1) * 4 = 36.
                memcpy(rgba, m_aFrame.data() + (static_cast<size_t>(fy) * static_cast<size_t>(m_nFrameWidth) + fx) * 4, 4);
            }
            BYTE* p = pOut + nStride * static_cast<size_t>(row) + static_cast<size_t>(col) * static_cast<size_t>(nBytes);
            // The frame is stored as RGBA, so GL_BGRA swaps red and blue. In the other branch
            // GL_RGB copies the first 3 bytes and so drops alpha.
            if (format == GL_BGRA) {
                p[0] = rgba[2];
                p[1] = rgba[1];
                p[2] = rgba[0];
                p[3] = rgba[3];
            } else {
                memcpy(p, rgba, static_cast<size_t>(nBytes));
            }
        }
    }
}

void RecordingGL::NoteTexImage(GLuint nName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Uploading to the same name again changes nothing, as the names are kept in a set.
    m_textures.insert(nName);
}

void RecordingGL::NoteDeleted(GLuint nName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Erasing a name that never received an image does nothing, so RecDeleteTextures need not
    // check first.
    m_textures.erase(nName);
}

GLboolean RecordingGL::IsTexture(GLuint nName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_textures.count(nName) != 0 ? 1 : 0;
}

GLint RecordingGL::Integer(GLenum pname) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_integers.find(pname);
    return it != m_integers.end() ? it->second : 0;
}

// Keeps the two alignments, used for reading back (pack) and uploading (unpack). Other parameters
// appear in the log but do not change how pixels are copied.
void RecordingGL::NotePixelStore(GLenum pname, GLint param)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (pname == GL_PACK_ALIGNMENT) {
        m_nPackAlignment = param;
    } else if (pname == GL_UNPACK_ALIGNMENT) {
        m_nUnpackAlignment = param;
    }
}

GLint RecordingGL::UnpackAlignment() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nUnpackAlignment;
}

GLuint RecordingGL::BoundTexture() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nBound;
}

void RecordingGL::NoteBound(GLuint nName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nBound = nName;
}
