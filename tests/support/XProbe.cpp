// xprobe: finds a top-level window of the X display by its title and works it as a player would,
// for the end-to-end runs under xvfb-run. Commands run in order; each prints one line.
//
//   xprobe {--title TITLE | --class NAME} [--topmost 1] [--wait SECONDS] COMMAND...
//
// --class finds the window by the name or class of its WM_CLASS instead of its title; with
// --topmost 1 the topmost of the windows found is taken (a box above its owner of the same title).
//   geometry             "window X Y W H": the client area's place on the screen and its size
//   screen               "screen W H": the size of the default screen
//   move X Y             moves the pointer to (X, Y) of the window's client area (XTest)
//   button N down|up     presses or releases mouse button N (XTest)
//   key COMBO            presses and releases a key with modifiers, e.g. "Alt+Return", "Escape"
//   keydown COMBO        presses the keys and leaves them down, e.g. "Shift" held while other
//                        keys are sent
//   keyup COMBO          releases them, the last one first
//   grab FILE            XSync, then the client area (as far as it lies on the screen) read with
//                        XGetImage, written as a binary PPM (P6, 8 bits per channel)
//   sync                 XSync
//   frame                "frame L R T B": the frame the window manager drew round the window
//                        (_NET_FRAME_EXTENTS; "frame none" when it set none), then
//                        "decorations on|off" as the window's own Motif hints ask
//   focus                gives the window the keyboard (XSetInputFocus)
//   close                asks the window to close as a window manager's close button does
//                        (WM_DELETE_WINDOW)
//   type TEXT            types TEXT (letters, digits, space and = + ; : ( ) " , . - _ as a US
//                        keyboard makes them, with Shift where it needs it) as a burst of key
//                        events, 4 ms apart (a doubled letter's two strokes too)
//   typeheld MS TEXT     types TEXT as "type" does, but holds each key down for MS milliseconds
//                        (a fast typist: the game reads the key held, and the next stroke, even
//                        of the same key, follows 4 ms after the release)
//
// The looks below read the pixels of a box X0 Y0 X1 Y1 of the client area (right and bottom
// exclusive, cut to the window and the screen) as "grab" reads them, in this process: a script
// that waits for the window to change asks once instead of starting a probe ten times a second.
//   hash X0 Y0 X1 Y1     "hash HEX": a checksum of the box's pixels
//   changed HEX SECONDS X0 Y0 X1 Y1
//                        looks at the box every 50 ms until its checksum is not HEX ("-": the
//                        last one this process printed), then "changed HEX" with the new one;
//                        fails after SECONDS
//   settle SECONDS X0 Y0 X1 Y1
//                        looks every 100 ms until two looks in a row agree: "settled HEX"
//   rest SECONDS X0 Y0 X1 Y1
//                        as settle, but at most SECONDS and never a failure: "rested HEX" once
//                        two looks agree, "moving" when the time ran out first
//   count X0 Y0 X1 Y1 COND
//                        "count N": the box's pixels meeting COND, terms joined by commas that
//                        compare a channel (r, g, b) with a number or another channel plus or
//                        minus a number: "r<16,g>=240,b<16", "r>g+24"
//   until-count SECONDS OP N X0 Y0 X1 Y1 COND
//                        counts every 50 ms until the count is at least N (OP ge) or below N
//                        (OP lt), then "count N"; fails after SECONDS
//
// --wait (default 10) is how long the window may take to appear; the window is found again before
// each command (a switch to full screen may make a new one). Exit code 0 when every command ran,
// 1 with a line on standard error otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string WindowTitle(Display* pDisplay, Window w)
{
    Atom aNetName = XInternAtom(pDisplay, "_NET_WM_NAME", False);
    Atom aUtf8 = XInternAtom(pDisplay, "UTF8_STRING", False);
    Atom aType = None;
    int nFormat = 0;
    unsigned long nItems = 0, nAfter = 0;
    unsigned char* pData = nullptr;
    std::string sTitle;
    if (XGetWindowProperty(pDisplay, w, aNetName, 0, 1024, False, aUtf8, &aType, &nFormat, &nItems, &nAfter, &pData)
            == Success
        && pData != nullptr) {
        sTitle.assign(reinterpret_cast<char*>(pData), nItems);
        XFree(pData);
        return sTitle;
    }
    char* pszName = nullptr;
    if (XFetchName(pDisplay, w, &pszName) && pszName != nullptr) {
        sTitle = pszName;
        XFree(pszName);
    }
    return sTitle;
}

bool HasClass(Display* pDisplay, Window w, const std::string& sClass)
{
    XClassHint hint = {};
    if (!XGetClassHint(pDisplay, w, &hint)) {
        return false;
    }
    const bool bMatch = (hint.res_name != nullptr && sClass == hint.res_name)
        || (hint.res_class != nullptr && sClass == hint.res_class);
    if (hint.res_name != nullptr) {
        XFree(hint.res_name);
    }
    if (hint.res_class != nullptr) {
        XFree(hint.res_class);
    }
    return bMatch;
}

// What the window is found by: its title, or (bClass) its WM_CLASS.
bool g_bByClass = false;

// Whether the last of the windows wanted (the topmost: a box above its owner with the same
// title) is taken instead of the first.
bool g_bTopmost = false;

// The first mapped window below w (w included) that is the one wanted (with g_bTopmost, the
// last one: windows are walked bottom to top).
Window FindWindow(Display* pDisplay, Window w, const std::string& sTitle)
{
    XWindowAttributes attributes;
    const bool bMatch = g_bByClass ? HasClass(pDisplay, w, sTitle) : WindowTitle(pDisplay, w) == sTitle;
    if (bMatch && XGetWindowAttributes(pDisplay, w, &attributes) && attributes.map_state == IsViewable) {
        return w;
    }
    Window root = 0, parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (!XQueryTree(pDisplay, w, &root, &parent, &pChildren, &nChildren)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < nChildren && (found == 0 || g_bTopmost); i++) {
        if (Window inner = FindWindow(pDisplay, pChildren[i], sTitle)) {
            found = inner;
        }
    }
    if (pChildren != nullptr) {
        XFree(pChildren);
    }
    return found;
}

Window WaitForWindow(Display* pDisplay, const std::string& sTitle, int nSeconds)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    for (;;) {
        XSync(pDisplay, False);
        Window w = FindWindow(pDisplay, DefaultRootWindow(pDisplay), sTitle);
        if (w != 0 || std::chrono::steady_clock::now() >= tEnd) {
            return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The window's client area on the screen: its origin in root coordinates and its size.
bool Geometry(Display* pDisplay, Window w, int& x, int& y, int& nWidth, int& nHeight)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, w, &attributes)) {
        return false;
    }
    Window child = 0;
    if (!XTranslateCoordinates(pDisplay, w, DefaultRootWindow(pDisplay), 0, 0, &x, &y, &child)) {
        return false;
    }
    nWidth = attributes.width;
    nHeight = attributes.height;
    return true;
}

// A picture of the client area read back from the server: 8-bit red, green and blue per pixel.
struct Picture {
    int m_nX0 = 0;
    int m_nY0 = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<unsigned char> m_aRgb;
};

// Where a channel sits in a pixel value and how it is widened to 8 bits.
struct ChannelMask {
    unsigned long m_nMask = 0;
    int m_nShift = 0;
};

ChannelMask MaskOf(unsigned long nMask)
{
    ChannelMask channel;
    while (nMask != 0 && (nMask & 1) == 0) {
        nMask >>= 1;
        channel.m_nShift++;
    }
    channel.m_nMask = nMask;
    return channel;
}

unsigned char Widen(unsigned long v, const ChannelMask& channel)
{
    if (channel.m_nMask == 0) {
        return 0;
    }
    return static_cast<unsigned char>(((v >> channel.m_nShift) & channel.m_nMask) * 255 / channel.m_nMask);
}

// Reads the box (nX0, nY0)-(nX1, nY1) of the window's client area, cut to the window and to the
// screen (XGetImage reads only what lies on the screen).
bool ReadPicture(Display* pDisplay, Window w, int nX0, int nY0, int nX1, int nY1, Picture& picture)
{
    int x, y, nWidth, nHeight;
    if (!Geometry(pDisplay, w, x, y, nWidth, nHeight)) {
        return false;
    }
    const int nScreenWidth = DisplayWidth(pDisplay, DefaultScreen(pDisplay));
    const int nScreenHeight = DisplayHeight(pDisplay, DefaultScreen(pDisplay));
    nWidth = std::min(nWidth, nScreenWidth - std::max(x, 0));
    nHeight = std::min(nHeight, nScreenHeight - std::max(y, 0));
    if (x < 0 || y < 0 || nWidth <= 0 || nHeight <= 0) {
        return false;
    }
    nX0 = std::max(nX0, 0);
    nY0 = std::max(nY0, 0);
    nX1 = std::min(nX1, nWidth);
    nY1 = std::min(nY1, nHeight);
    if (nX1 <= nX0 || nY1 <= nY0) {
        return false;
    }
    XSync(pDisplay, False);
    XImage* pImage = XGetImage(pDisplay, w, nX0, nY0, static_cast<unsigned>(nX1 - nX0),
        static_cast<unsigned>(nY1 - nY0), AllPlanes, ZPixmap);
    if (pImage == nullptr) {
        return false;
    }
    picture.m_nX0 = nX0;
    picture.m_nY0 = nY0;
    picture.m_nWidth = nX1 - nX0;
    picture.m_nHeight = nY1 - nY0;
    picture.m_aRgb.resize(static_cast<size_t>(picture.m_nWidth) * picture.m_nHeight * 3);
    // The masks of a TrueColor visual: red, green and blue widened to 8 bits.
    const ChannelMask aChannels[3] = { MaskOf(pImage->red_mask), MaskOf(pImage->green_mask),
        MaskOf(pImage->blue_mask) };
    const uint32_t nOne = 1;
    const bool bHostLsb = *reinterpret_cast<const unsigned char*>(&nOne) == 1;
    // 32-bit pixels in the host's byte order are read straight from the rows; any other layout
    // through XGetPixel.
    const bool bDirect = pImage->bits_per_pixel == 32 && (pImage->byte_order == LSBFirst) == bHostLsb;
    unsigned char* pOut = picture.m_aRgb.data();
    // The usual 24-bit visual (8 bits a channel in 32-bit pixels) takes the channels' bytes by
    // their shifts alone: a look of a whole window stays a small part of a frame's work.
    const bool bBytes = bDirect && aChannels[0].m_nMask == 0xFF && aChannels[1].m_nMask == 0xFF
        && aChannels[2].m_nMask == 0xFF;
    if (bBytes) {
        const int nRed = aChannels[0].m_nShift;
        const int nGreen = aChannels[1].m_nShift;
        const int nBlue = aChannels[2].m_nShift;
        for (int row = 0; row < picture.m_nHeight; row++) {
            const char* pRow = pImage->data + static_cast<size_t>(row) * pImage->bytes_per_line;
            for (int col = 0; col < picture.m_nWidth; col++) {
                uint32_t n;
                memcpy(&n, pRow + static_cast<size_t>(col) * 4, 4);
                *pOut++ = static_cast<unsigned char>(n >> nRed);
                *pOut++ = static_cast<unsigned char>(n >> nGreen);
                *pOut++ = static_cast<unsigned char>(n >> nBlue);
            }
        }
        XDestroyImage(pImage);
        return true;
    }
    for (int row = 0; row < picture.m_nHeight; row++) {
        const char* pRow = pImage->data + static_cast<size_t>(row) * pImage->bytes_per_line;
        for (int col = 0; col < picture.m_nWidth; col++) {
            unsigned long v;
            if (bDirect) {
                uint32_t n;
                memcpy(&n, pRow + static_cast<size_t>(col) * 4, 4);
                v = n;
            } else {
                v = XGetPixel(pImage, col, row);
            }
            *pOut++ = Widen(v, aChannels[0]);
            *pOut++ = Widen(v, aChannels[1]);
            *pOut++ = Widen(v, aChannels[2]);
        }
    }
    XDestroyImage(pImage);
    return true;
}

bool Grab(Display* pDisplay, Window w, const char* pszFile)
{
    Picture picture;
    if (!ReadPicture(pDisplay, w, 0, 0, INT32_MAX, INT32_MAX, picture)) {
        return false;
    }
    FILE* pFile = fopen(pszFile, "wb");
    if (pFile == nullptr) {
        return false;
    }
    fprintf(pFile, "P6\n%d %d\n255\n", picture.m_nWidth, picture.m_nHeight);
    const bool bOk = fwrite(picture.m_aRgb.data(), 1, picture.m_aRgb.size(), pFile) == picture.m_aRgb.size();
    return fclose(pFile) == 0 && bOk;
}

// A checksum of a picture's size and pixels (64-bit FNV-1a), as 16 hex digits.
std::string Checksum(const Picture& picture)
{
    uint64_t nHash = 14695981039346656037ull;
    auto add = [&nHash](unsigned char c) {
        nHash ^= c;
        nHash *= 1099511628211ull;
    };
    for (int n : { picture.m_nWidth, picture.m_nHeight }) {
        for (int i = 0; i < 4; i++) {
            add(static_cast<unsigned char>(n >> (i * 8)));
        }
    }
    for (unsigned char c : picture.m_aRgb) {
        add(c);
    }
    char szHex[17];
    snprintf(szHex, sizeof(szHex), "%016llx", static_cast<unsigned long long>(nHash));
    return szHex;
}

// One term of a pixel condition: channel OP (number | channel +- number).
struct PixelTerm {
    int m_nChannel = 0;
    std::string m_sOp;
    int m_nOtherChannel = -1; // -1: compared with the number alone
    int m_nNumber = 0;
};

int ChannelIndex(char c)
{
    return c == 'r' ? 0 : (c == 'g' ? 1 : (c == 'b' ? 2 : -1));
}

bool ParseCondition(const std::string& sCondition, std::vector<PixelTerm>& aTerms)
{
    size_t nStart = 0;
    while (nStart <= sCondition.size()) {
        const size_t nComma = sCondition.find(',', nStart);
        const std::string sTerm
            = sCondition.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
        PixelTerm term;
        if (sTerm.size() < 3 || (term.m_nChannel = ChannelIndex(sTerm[0])) < 0) {
            return false;
        }
        size_t nPos = 1;
        while (nPos < sTerm.size() && strchr("<>=", sTerm[nPos]) != nullptr) {
            term.m_sOp += sTerm[nPos++];
        }
        if (term.m_sOp != "<" && term.m_sOp != "<=" && term.m_sOp != ">" && term.m_sOp != ">="
            && term.m_sOp != "=") {
            return false;
        }
        std::string sRest = sTerm.substr(nPos);
        if (!sRest.empty() && ChannelIndex(sRest[0]) >= 0) {
            term.m_nOtherChannel = ChannelIndex(sRest[0]);
            sRest = sRest.substr(1);
            if (sRest.empty()) {
                sRest = "0";
            }
        }
        char* pszEnd = nullptr;
        term.m_nNumber = static_cast<int>(strtol(sRest.c_str(), &pszEnd, 10));
        if (sRest.empty() || *pszEnd != '\0') {
            return false;
        }
        aTerms.push_back(term);
        if (nComma == std::string::npos) {
            break;
        }
        nStart = nComma + 1;
    }
    return !aTerms.empty();
}

bool Meets(const unsigned char* pRgb, const std::vector<PixelTerm>& aTerms)
{
    for (const PixelTerm& term : aTerms) {
        const int nLeft = pRgb[term.m_nChannel];
        const int nRight = (term.m_nOtherChannel >= 0 ? pRgb[term.m_nOtherChannel] : 0) + term.m_nNumber;
        const bool bMet = term.m_sOp == "<" ? nLeft < nRight
            : term.m_sOp == "<=" ? nLeft <= nRight
            : term.m_sOp == ">" ? nLeft > nRight
            : term.m_sOp == ">=" ? nLeft >= nRight
                                 : nLeft == nRight;
        if (!bMet) {
            return false;
        }
    }
    return true;
}

long CountPixels(const Picture& picture, const std::vector<PixelTerm>& aTerms)
{
    long nCount = 0;
    for (size_t i = 0; i + 2 < picture.m_aRgb.size(); i += 3) {
        nCount += Meets(&picture.m_aRgb[i], aTerms) ? 1 : 0;
    }
    return nCount;
}

// Presses (bDown) or releases the keys of "Mod+Mod+Key".
// What Key sends: a press and a release of each key, or only the presses, or only the releases.
enum EKeyAction { KEY_PRESS_RELEASE, KEY_DOWN, KEY_UP };

bool Key(Display* pDisplay, const std::string& sCombo, EKeyAction eAction = KEY_PRESS_RELEASE)
{
    std::vector<KeyCode> aCodes;
    size_t nStart = 0;
    for (;;) {
        const size_t nPlus = sCombo.find('+', nStart);
        std::string sName
            = sCombo.substr(nStart, nPlus == std::string::npos ? std::string::npos : nPlus - nStart);
        if (sName == "Alt") {
            sName = "Alt_L";
        } else if (sName == "Ctrl") {
            sName = "Control_L";
        } else if (sName == "Shift") {
            sName = "Shift_L";
        }
        const KeySym sym = XStringToKeysym(sName.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(pDisplay, sym);
        if (code == 0) {
            fprintf(stderr, "xprobe: no key \"%s\"\n", sName.c_str());
            return false;
        }
        aCodes.push_back(code);
        if (nPlus == std::string::npos) {
            break;
        }
        nStart = nPlus + 1;
    }
    if (eAction != KEY_UP) {
        for (KeyCode code : aCodes) {
            XTestFakeKeyEvent(pDisplay, code, True, CurrentTime);
        }
    }
    if (eAction != KEY_DOWN) {
        for (size_t i = aCodes.size(); i-- > 0;) {
            XTestFakeKeyEvent(pDisplay, aCodes[i], False, CurrentTime);
        }
    }
    XSync(pDisplay, False);
    return true;
}

// The frame the window manager put round the top-level window that holds w: _NET_FRAME_EXTENTS
// on w or on the ancestor the manager reparented it into. FALSE when there is none.
bool FrameExtents(Display* pDisplay, Window w, long aExtents[4])
{
    const Atom aFrame = XInternAtom(pDisplay, "_NET_FRAME_EXTENTS", False);
    for (Window cur = w; cur != 0;) {
        Atom aType = None;
        int nFormat = 0;
        unsigned long nItems = 0, nAfter = 0;
        unsigned char* pData = nullptr;
        if (XGetWindowProperty(
                pDisplay, cur, aFrame, 0, 4, False, XA_CARDINAL, &aType, &nFormat, &nItems, &nAfter, &pData)
                == Success
            && pData != nullptr) {
            const bool bFound = nItems == 4 && nFormat == 32;
            if (bFound) {
                const long* pValues = reinterpret_cast<const long*>(pData);
                std::copy(pValues, pValues + 4, aExtents);
            }
            XFree(pData);
            if (bFound) {
                return true;
            }
        }
        Window root = 0, parent = 0;
        Window* pChildren = nullptr;
        unsigned int nChildren = 0;
        if (!XQueryTree(pDisplay, cur, &root, &parent, &pChildren, &nChildren)) {
            return false;
        }
        if (pChildren != nullptr) {
            XFree(pChildren);
        }
        cur = parent == root ? 0 : parent;
    }
    return false;
}

// What the window's Motif hints ask of the window manager: TRUE unless they ask for no
// decorations (flag 2 set, decorations word 0).
bool WantsDecorations(Display* pDisplay, Window w)
{
    const Atom aHints = XInternAtom(pDisplay, "_MOTIF_WM_HINTS", False);
    Atom aType = None;
    int nFormat = 0;
    unsigned long nItems = 0, nAfter = 0;
    unsigned char* pData = nullptr;
    bool bWants = true;
    if (XGetWindowProperty(
            pDisplay, w, aHints, 0, 5, False, AnyPropertyType, &aType, &nFormat, &nItems, &nAfter, &pData)
            == Success
        && pData != nullptr) {
        const long* pValues = reinterpret_cast<const long*>(pData);
        if (nFormat == 32 && nItems >= 3 && (pValues[0] & 2) != 0 && pValues[2] == 0) {
            bWants = false;
        }
        XFree(pData);
    }
    return bWants;
}

// Types a text as a burst: each character's key (with Shift where it needs it) pressed and
// released, one key event every 4 ms, far faster than a person types. (Events with no time
// between them are not typing: the system takes a key let go and pressed again at the same
// moment for the key's own auto-repeat.) The game reads its keys once per update; a key struck
// twice between two updates (a doubled letter) must still read as two strokes, so the second
// stroke follows the first as fast as any other key.
bool TypeBurst(Display* pDisplay, const std::string& sText, int nHoldMs = 0)
{
    const KeyCode shift = XKeysymToKeycode(pDisplay, XStringToKeysym("Shift_L"));
    auto Send = [&](KeyCode code, Bool bDown) {
        XTestFakeKeyEvent(pDisplay, code, bDown, CurrentTime);
        XSync(pDisplay, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    };
    for (char c : sText) {
        std::string sName;
        bool bShift = false;
        if (c >= 'A' && c <= 'Z') {
            sName.assign(1, static_cast<char>(c - 'A' + 'a'));
            bShift = true;
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            sName.assign(1, c);
        } else if (c == ' ') {
            sName = "space";
        } else {
            // The punctuation of a US keyboard: the key and whether Shift makes the character.
            static const struct {
                char c;
                const char* pszKey;
                bool bShift;
            } PUNCTUATION[] = { { '=', "equal", false }, { '+', "equal", true }, { ';', "semicolon", false },
                { ':', "semicolon", true }, { '(', "9", true }, { ')', "0", true },
                { '"', "apostrophe", true }, { ',', "comma", false }, { '.', "period", false },
                { '-', "minus", false }, { '_', "minus", true } };
            for (const auto& p : PUNCTUATION) {
                if (p.c == c) {
                    sName = p.pszKey;
                    bShift = p.bShift;
                }
            }
        }
        if (sName.empty()) {
            fprintf(stderr, "xprobe: cannot type \"%c\"\n", c);
            return false;
        }
        const KeyCode code = XKeysymToKeycode(pDisplay, XStringToKeysym(sName.c_str()));
        if (code == 0 || (bShift && shift == 0)) {
            fprintf(stderr, "xprobe: no key for \"%c\"\n", c);
            return false;
        }
        if (bShift) {
            Send(shift, True);
        }
        Send(code, True);
        if (nHoldMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(nHoldMs));
        }
        Send(code, False);
        if (bShift) {
            Send(shift, False);
        }
    }
    return true;
}

int Usage()
{
    fprintf(stderr,
        "usage: xprobe {--title TITLE | --class NAME} [--wait SECONDS] {geometry | screen | move X Y | "
        "button N down|up | "
        "key COMBO | keydown COMBO | keyup COMBO | grab FILE | sync | frame | focus | close | type TEXT | "
        "typeheld MS TEXT | "
        "hash BOX | changed HEX SECONDS BOX | settle SECONDS BOX | rest SECONDS BOX | count BOX COND | "
        "until-count SECONDS ge|lt N BOX COND}... (BOX: X0 Y0 X1 Y1)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string sTitle;
    int nWait = 10;
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--title") == 0 || strcmp(argv[i], "--class") == 0) {
            sTitle = argv[i + 1];
            g_bByClass = strcmp(argv[i], "--class") == 0;
        } else if (strcmp(argv[i], "--topmost") == 0) {
            g_bTopmost = strcmp(argv[i + 1], "1") == 0;
        } else if (strcmp(argv[i], "--wait") == 0) {
            nWait = atoi(argv[i + 1]);
        } else {
            break;
        }
    }
    if (sTitle.empty() || i >= argc) {
        return Usage();
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    // Windows come and go while the tree is walked (a window being mapped, the previous run's
    // window going away): a request about a window that no longer exists fails and answers
    // nothing, instead of ending the probe through the default handler.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (pDisplay == nullptr) {
        fprintf(stderr, "xprobe: cannot open the display\n");
        return 1;
    }
    int nEvent, nError, nMajor, nMinor;
    if (!XTestQueryExtension(pDisplay, &nEvent, &nError, &nMajor, &nMinor)) {
        fprintf(stderr, "xprobe: the display has no XTest extension\n");
        XCloseDisplay(pDisplay);
        return 1;
    }
    int nResult = 0;
    // The last checksum this process printed ("-" in changed).
    std::string sLastHash;
    // Reads the box given by the four arguments at i (advanced past them).
    auto readBox = [&](Window w, Picture& picture) {
        const int nX0 = atoi(argv[i]), nY0 = atoi(argv[i + 1]), nX1 = atoi(argv[i + 2]), nY1 = atoi(argv[i + 3]);
        return ReadPicture(pDisplay, w, nX0, nY0, nX1, nY1, picture);
    };
    auto pause = [](int nMilliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds)); };
    while (i < argc && nResult == 0) {
        const std::string sCommand = argv[i++];
        auto need = [&](int n) {
            if (i + n > argc) {
                nResult = Usage();
                return false;
            }
            return true;
        };
        if (sCommand == "screen") {
            printf("screen %d %d\n", DisplayWidth(pDisplay, DefaultScreen(pDisplay)),
                DisplayHeight(pDisplay, DefaultScreen(pDisplay)));
            continue;
        }
        if (sCommand == "sync") {
            XSync(pDisplay, False);
            printf("sync\n");
            continue;
        }
        const Window w = WaitForWindow(pDisplay, sTitle, nWait);
        if (w == 0) {
            fprintf(stderr, "xprobe: no window titled \"%s\"\n", sTitle.c_str());
            nResult = 1;
            break;
        }
        int x, y, nWidth, nHeight;
        if (!Geometry(pDisplay, w, x, y, nWidth, nHeight)) {
            fprintf(stderr, "xprobe: the window's geometry cannot be read\n");
            nResult = 1;
            break;
        }
        if (sCommand == "geometry") {
            printf("window %d %d %d %d\n", x, y, nWidth, nHeight);
        } else if (sCommand == "move") {
            if (!need(2)) {
                break;
            }
            const int nX = atoi(argv[i]);
            const int nY = atoi(argv[i + 1]);
            i += 2;
            XTestFakeMotionEvent(pDisplay, DefaultScreen(pDisplay), x + nX, y + nY, CurrentTime);
            XSync(pDisplay, False);
            printf("moved %d %d\n", nX, nY);
        } else if (sCommand == "button") {
            if (!need(2)) {
                break;
            }
            const unsigned nButton = static_cast<unsigned>(atoi(argv[i]));
            const bool bDown = strcmp(argv[i + 1], "down") == 0;
            i += 2;
            XTestFakeButtonEvent(pDisplay, nButton, bDown ? True : False, CurrentTime);
            XSync(pDisplay, False);
            printf("button %u %s\n", nButton, bDown ? "down" : "up");
        } else if (sCommand == "key" || sCommand == "keydown" || sCommand == "keyup") {
            if (!need(1)) {
                break;
            }
            const EKeyAction eAction
                = sCommand == "keydown" ? KEY_DOWN : (sCommand == "keyup" ? KEY_UP : KEY_PRESS_RELEASE);
            if (!Key(pDisplay, argv[i], eAction)) {
                nResult = 1;
                break;
            }
            printf("%s %s\n", sCommand.c_str(), argv[i]);
            i++;
        } else if (sCommand == "frame") {
            long aExtents[4] = { 0, 0, 0, 0 };
            if (FrameExtents(pDisplay, w, aExtents)) {
                printf("frame %ld %ld %ld %ld\n", aExtents[0], aExtents[1], aExtents[2], aExtents[3]);
            } else {
                printf("frame none\n");
            }
            printf("decorations %s\n", WantsDecorations(pDisplay, w) ? "on" : "off");
        } else if (sCommand == "focus") {
            XRaiseWindow(pDisplay, w);
            XSetInputFocus(pDisplay, w, RevertToParent, CurrentTime);
            XSync(pDisplay, False);
            printf("focus\n");
        } else if (sCommand == "close") {
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(pDisplay, w, False, NoEventMask, &event);
            XSync(pDisplay, False);
            printf("close\n");
        } else if (sCommand == "type") {
            if (!need(1)) {
                break;
            }
            if (!TypeBurst(pDisplay, argv[i])) {
                nResult = 1;
                break;
            }
            printf("typed %s\n", argv[i]);
            i++;
        } else if (sCommand == "typeheld") {
            if (!need(2)) {
                break;
            }
            if (!TypeBurst(pDisplay, argv[i + 1], atoi(argv[i]))) {
                nResult = 1;
                break;
            }
            printf("typed %s\n", argv[i + 1]);
            i += 2;
        } else if (sCommand == "hash") {
            if (!need(4)) {
                break;
            }
            Picture picture;
            if (!readBox(w, picture)) {
                fprintf(stderr, "xprobe: cannot read the window\n");
                nResult = 1;
                break;
            }
            i += 4;
            sLastHash = Checksum(picture);
            printf("hash %s\n", sLastHash.c_str());
        } else if (sCommand == "changed") {
            if (!need(6)) {
                break;
            }
            const std::string sFrom = strcmp(argv[i], "-") == 0 ? sLastHash : argv[i];
            const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(
                                  static_cast<long>(atof(argv[i + 1]) * 1000));
            i += 2;
            bool bChanged = false;
            for (;;) {
                Picture picture;
                const std::string sNow = readBox(w, picture) ? Checksum(picture) : std::string();
                if (!sNow.empty() && sNow != sFrom) {
                    sLastHash = sNow;
                    bChanged = true;
                    break;
                }
                if (std::chrono::steady_clock::now() >= tEnd) {
                    break;
                }
                pause(50);
            }
            i += 4;
            if (!bChanged) {
                fprintf(stderr, "xprobe: the picture did not change\n");
                nResult = 1;
                break;
            }
            printf("changed %s\n", sLastHash.c_str());
        } else if (sCommand == "settle" || sCommand == "rest") {
            const bool bRest = sCommand == "rest";
            if (!need(5)) {
                break;
            }
            const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(
                                  static_cast<long>(atof(argv[i]) * 1000));
            i++;
            std::string sBefore;
            bool bSettled = false;
            for (;;) {
                Picture picture;
                const std::string sNow = readBox(w, picture) ? Checksum(picture) : std::string();
                if (!sNow.empty() && sNow == sBefore) {
                    sLastHash = sNow;
                    bSettled = true;
                    break;
                }
                sBefore = sNow;
                if (std::chrono::steady_clock::now() >= tEnd) {
                    break;
                }
                pause(100);
            }
            i += 4;
            if (bRest) {
                printf(bSettled ? "rested %s\n" : "moving\n", sLastHash.c_str());
            } else if (!bSettled) {
                fprintf(stderr, "xprobe: the picture did not settle\n");
                nResult = 1;
                break;
            }
            if (!bRest) {
                printf("settled %s\n", sLastHash.c_str());
            }
        } else if (sCommand == "count" || sCommand == "until-count") {
            const bool bUntil = sCommand == "until-count";
            if (!need(bUntil ? 8 : 5)) {
                break;
            }
            double dSeconds = 0;
            bool bAtLeast = true;
            long nWanted = 0;
            if (bUntil) {
                dSeconds = atof(argv[i]);
                if (strcmp(argv[i + 1], "ge") != 0 && strcmp(argv[i + 1], "lt") != 0) {
                    nResult = Usage();
                    break;
                }
                bAtLeast = strcmp(argv[i + 1], "ge") == 0;
                nWanted = atol(argv[i + 2]);
                i += 3;
            }
            std::vector<PixelTerm> aTerms;
            if (!ParseCondition(argv[i + 4], aTerms)) {
                fprintf(stderr, "xprobe: no pixel condition \"%s\"\n", argv[i + 4]);
                nResult = 1;
                break;
            }
            const auto tEnd
                = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(dSeconds * 1000));
            long nCount = -1;
            bool bMet = false;
            for (;;) {
                Picture picture;
                if (!readBox(w, picture)) {
                    break;
                }
                nCount = CountPixels(picture, aTerms);
                bMet = !bUntil || (bAtLeast ? nCount >= nWanted : nCount < nWanted);
                if (bMet || std::chrono::steady_clock::now() >= tEnd) {
                    break;
                }
                pause(50);
            }
            i += 5;
            if (nCount < 0) {
                fprintf(stderr, "xprobe: cannot read the window\n");
                nResult = 1;
                break;
            }
            printf("count %ld\n", nCount);
            if (!bMet) {
                nResult = 1;
                break;
            }
        } else if (sCommand == "grab") {
            if (!need(1)) {
                break;
            }
            if (!Grab(pDisplay, w, argv[i])) {
                fprintf(stderr, "xprobe: cannot read the window into %s\n", argv[i]);
                nResult = 1;
                break;
            }
            printf("grabbed %d %d\n", nWidth, nHeight);
            i++;
        } else {
            nResult = Usage();
        }
        fflush(stdout);
    }
    XCloseDisplay(pDisplay);
    return nResult;
}
