// TEMPORARY (issue 26): the display mode's OpenGL texture deletion queue and GenTexture, minimal
// bodies for the font textures until the display mode's own land; this file then goes.
#include <cstdint>

#include "CVidMode.h"
#include "Video3d.h"
#include "gl/GLTable.h"

namespace {

void* AsEntry(DWORD nName)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(nName));
}

} // namespace

void CVidMode::QueueTextureDeletion(DWORD nName)
{
    m_csTextures.Lock();
    if (m_lTextures.Find(AsEntry(nName)) == nullptr) {
        m_lTextures.AddTail(AsEntry(nName));
    }
    m_csTextures.Unlock();
}

void CVidMode::DeleteQueuedTextures()
{
    m_csTextures.Lock();
    while (!m_lTextures.IsEmpty()) {
        const GLuint nName = static_cast<GLuint>(reinterpret_cast<uintptr_t>(m_lTextures.RemoveHead()));
        g_glTable.glDeleteTextures(1, &nName);
        CheckGLError(FALSE);
    }
    m_csTextures.Unlock();
}

DWORD CVidMode::GenTexture()
{
    DeleteQueuedTextures();
    GLuint nName = 0;
    g_glTable.glGenTextures(1, &nName);
    CheckGLError(FALSE);
    return nName;
}
