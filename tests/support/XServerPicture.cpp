/*
 * Finds windows by title and copies their pixels through Xlib, and encodes such copies as PNG with
 * zlib alone. XSettleWindow ties the reading together: it runs the caller's events, asks the
 * caller for a window and compares successive XGrabWindow results. Nothing is kept between calls,
 * and memory that Xlib hands out is freed in the function that received it.
 */
#include "XServerPicture.h"

#include <zlib.h>

#include <fstream>

#define Screen XlibScreen
#include <X11/Xutil.h>
#undef Screen

std::string XWindowTitle(Display* pDisplay, Window window)
{
    for (const char* pszAtom : { "_NET_WM_NAME", "WM_NAME" }) {
        Atom type = 0;
        int nFormat = 0;
        unsigned long nItems = 0;
        unsigned long nAfter = 0;
        unsigned char* pData = nullptr;
        // The length 1024 counts 32-bit units, so at most 4096 bytes of a title are read. A
        // missing property also answers Success, but with no data, hence the null check.
        if (XGetWindowProperty(pDisplay, window, XInternAtom(pDisplay, pszAtom, False), 0, 1024, False,
                AnyPropertyType, &type, &nFormat, &nItems, &nAfter, &pData)
                == Success
            && pData != nullptr) {
            std::string sName;
            // In format 8 an item is one byte, so nItems is the length; other formats leave sName
            // empty and the next property is tried.
            if (nFormat == 8)
                sName.assign(reinterpret_cast<const char*>(pData), nItems);
            XFree(pData);
            if (!sName.empty())
                return sName;
        }
    }
    return std::string();
}

bool XWindowViewable(Display* pDisplay, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(pDisplay, window, &attributes) && attributes.map_state == IsViewable;
}

Window XFindWindowBelow(Display* pDisplay, Window window, const std::string& sName)
{
    // The starting window is tested too. An empty sName matches the first window without a
    // readable title.
    if (XWindowTitle(pDisplay, window) == sName)
        return window;
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned nChildren = 0;
    Window found = 0;
    if (XQueryTree(pDisplay, window, &root, &parent, &pChildren, &nChildren)) {
        for (unsigned i = 0; i < nChildren && found == 0; ++i)
            found = XFindWindowBelow(pDisplay, pChildren[i], sName);
        if (pChildren != nullptr)
            XFree(pChildren);
    }
    return found;
}

std::vector<Window> XFindTopWindows(Display* pDisplay, const std::string& sName)
{
    std::vector<Window> aFound;
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned nChildren = 0;
    if (XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &nChildren)) {
        for (unsigned i = 0; i < nChildren; ++i)
            if (XWindowViewable(pDisplay, pChildren[i]) && XWindowTitle(pDisplay, pChildren[i]) == sName)
                aFound.push_back(pChildren[i]);
        if (pChildren != nullptr)
            XFree(pChildren);
    }
    return aFound;
}

SXPicture XGrabWindow(Display* pDisplay, Window window)
{
    SXPicture pic;
    XWindowAttributes attributes;
    // XGetImage on an unviewable window raises an X protocol error, which by default ends the
    // program, so the state is checked first.
    if (!XGetWindowAttributes(pDisplay, window, &attributes) || attributes.map_state != IsViewable)
        return pic;
    XImage* pImage = XGetImage(pDisplay, window, 0, 0, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return pic;
    pic.nWidth = attributes.width;
    pic.nHeight = attributes.height;
    pic.aPixels.resize(static_cast<size_t>(pic.nWidth) * pic.nHeight);
    for (int y = 0; y < pic.nHeight; ++y)
        for (int x = 0; x < pic.nWidth; ++x)
            pic.aPixels[static_cast<size_t>(y) * pic.nWidth + x]
                = static_cast<uint32_t>(XGetPixel(pImage, x, y)) & 0xFFFFFF;
    XDestroyImage(pImage);
    return pic;
}

SXPicture XSettleWindow(
    Display* pDisplay, const std::function<void()>& fnRunEvents, const std::function<Window()>& fnFind)
{
    SXPicture last;
    for (int nRound = 0; nRound < 100; ++nRound) {
        // The first sync delivers the requests made so far and brings in events they cause; the
        // second run handles those, and the last sync has the drawing done before the grab.
        fnRunEvents();
        XSync(pDisplay, False);
        fnRunEvents();
        XSync(pDisplay, False);
        const Window window = fnFind();
        if (window == 0)
            continue;
        SXPicture pic = XGrabWindow(pDisplay, window);
        // Two failed grabs are equal too, so the width check keeps them from passing as settled.
        if (pic.nWidth > 0 && pic.nWidth == last.nWidth && pic.nHeight == last.nHeight
            && pic.aPixels == last.aPixels)
            return pic;
        last = std::move(pic);
    }
    return last;
}

bool WritePicturePng(const SXPicture& pic, const std::string& sPath)
{
    std::string sRaw;
    for (int y = 0; y < pic.nHeight; ++y) {
        // A PNG row starts with its filter type, 0 for none, so a row of 2 pixels takes 1 + 2 * 3
        // = 7 bytes.
        sRaw += '\0';
        for (int x = 0; x < pic.nWidth; ++x) {
            const uint32_t c = pic.At(x, y);
            sRaw += static_cast<char>(c >> 16 & 0xFF);
            sRaw += static_cast<char>(c >> 8 & 0xFF);
            sRaw += static_cast<char>(c & 0xFF);
        }
    }
    // nSize goes in as the buffer's capacity and comes back as the compressed length.
    uLongf nSize = compressBound(static_cast<uLong>(sRaw.size()));
    std::string sZ(nSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(&sZ[0]), &nSize, reinterpret_cast<const Bytef*>(sRaw.data()),
            static_cast<uLong>(sRaw.size()))
        != Z_OK)
        return false;
    sZ.resize(nSize);
    // PNG numbers are big-endian: 258 becomes 00 00 01 02.
    auto be32 = [](uint32_t n) {
        return std::string { static_cast<char>(n >> 24), static_cast<char>(n >> 16 & 0xFF),
            static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n & 0xFF) };
    };
    auto chunk = [&](const std::string& sType, const std::string& sData) {
        const std::string sBody = sType + sData;
        // The checksum covers type and data, while the length counts the data alone.
        const uint32_t nCrc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(sBody.data()), static_cast<uInt>(sBody.size())));
        return be32(static_cast<uint32_t>(sData.size())) + sBody + be32(nCrc);
    };
    // The explicit length 5 keeps the zero bytes, at which a plain literal would end; 8 is the bit
    // depth and 2 the RGB colour type.
    const std::string sHeader = be32(static_cast<uint32_t>(pic.nWidth))
        + be32(static_cast<uint32_t>(pic.nHeight)) + std::string("\x08\x02\x00\x00\x00", 5);
    std::ofstream out(sPath, std::ios::binary);
    out << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", sHeader) << chunk("IDAT", sZ)
        << chunk("IEND", "");
    return static_cast<bool>(out);
}
