// What Windows itself says of the windows on its desktop, for the tests that play the installed
// game under Wine: plain Win32, nothing of Qt.
//   winprobe windows     one line a shown top-level window:
//                        hwnd<TAB>title<TAB>class<TAB>x,y,w,h of the frame<TAB>x,y,w,h of the
//                        client area<TAB>flags (maximized, enabled, foreground)<TAB>owner hwnd
//   winprobe file PATH   what Windows reads in a program's resources: "version<TAB>1.0.0.0",
//                        "product<TAB>..." (its ProductVersion), "icons<TAB>N", then the first
//                        icon at 32 x 32 as Explorer draws it, a line a row of AARRGGBB words
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Converts UTF-16 text to UTF-8. With the default length of -1 the input is read up to its
// terminating zero, and the size Windows returns counts that zero. A null pointer or a failed
// conversion gives an empty string.
std::string utf8(const wchar_t *text, int length = -1)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    // Only a length of -1 puts the zero into the count. With an explicit length nothing is
    // dropped.
    if (length < 0 && !out.empty())
        out.pop_back(); // the terminating zero
    return out;
}

// Tabs and line breaks become spaces, so a title or class name cannot split the tab-separated
// fields or the lines that the reader splits on.
std::string oneLine(std::string text)
{
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// EnumWindows visits top-level windows only. The vector reaches the capture-less callback through
// the LPARAM, and returning TRUE keeps the enumeration going past hidden windows.
std::vector<HWND> shownWindows()
{
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            if (IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string titleOf(HWND window)
{
    // Zero-filled, so a window with no title or a failed read gives an empty string. Titles longer
    // than 511 characters are cut.
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    return utf8(title);
}

int listWindows()
{
    const HWND foreground = GetForegroundWindow();
    for (HWND window : shownWindows()) {
        wchar_t className[256] = {};
        GetClassNameW(window, className, 256);
        RECT frame{}, client{};
        GetWindowRect(window, &frame);
        GetClientRect(window, &client);
        // GetClientRect always starts at 0,0, so the client area's screen position comes from
        // mapping its origin. Its width and height are then client.right and client.bottom.
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // Each flag ends with a space, and the reader only tests whether a word is contained.
        std::string flags;
        if (IsZoomed(window))
            flags += "maximized ";
        if (IsWindowEnabled(window))
            flags += "enabled ";
        if (window == foreground)
            flags += "foreground ";
        // Seven tab-separated fields: handle, title, class, frame, client, flags and owner. The
        // owner prints 0 for a window that has none.
        std::printf("%llu\t%s\t%s\t%ld,%ld,%ld,%ld\t%ld,%ld,%ld,%ld\t%s\t%llu\n",
                    static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                    oneLine(titleOf(window)).c_str(), oneLine(utf8(className)).c_str(), frame.left,
                    frame.top, frame.right - frame.left, frame.bottom - frame.top, origin.x,
                    origin.y, client.right, client.bottom, flags.c_str(),
                    static_cast<unsigned long long>(
                        reinterpret_cast<UINT_PTR>(GetWindow(window, GW_OWNER))));
    }
    return 0;
}

int describeFile(const char *path)
{
    // With -1 the count includes the terminator. Should it fail, the one-character string makes
    // the version lookup below fail too.
    const int size = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring file(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, file.data(), size);
    DWORD ignored = 0;
    const DWORD infoSize = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    // No version resource means exit code 1, which the caller reads as a failed run.
    if (infoSize == 0) {
        std::fprintf(stderr, "winprobe: no version in %s\n", path);
        return 1;
    }
    std::vector<char> info(infoSize);
    GetFileVersionInfoW(file.c_str(), 0, infoSize, info.data());
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // The root block holds the fixed version. Each DWORD packs two 16-bit parts, so 0x00010000
    // reads as "1.0".
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed)
        std::printf("version\t%d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS),
                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                    LOWORD(fixed->dwFileVersionLS));
    wchar_t *product = nullptr;
    // ProductVersion is looked up only in this one string block. If it is absent, no product line
    // is printed.
    if (VerQueryValueW(info.data(), L"\\StringFileInfo\\040C04B0\\ProductVersion",
                       reinterpret_cast<void **>(&product), &length) &&
        product)
        std::printf("product\t%s\n", utf8(product).c_str());
    // An index of -1 with no arrays asks only for the number of icons in the file.
    std::printf("icons\t%u\n", ExtractIconExW(file.c_str(), -1, nullptr, nullptr, 0));
    HICON icon = nullptr;
    // Without a 32 x 32 image of the first icon, only the three header lines are printed.
    if (PrivateExtractIconsW(file.c_str(), 0, 32, 32, &icon, nullptr, 1, 0) != 1 || !icon)
        return 0;
    // The icon drawn on a 32-bit bitmap, as the shell draws it.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 32;
    format.bmiHeader.biHeight = -32; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The DIB section gives direct access to the pixels: each is one 32-bit word, printed below as
    // AARRGGBB.
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    DrawIconEx(memory, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    // Drawing must be finished before the bits are read.
    GdiFlush();
    const auto *pixels = static_cast<const unsigned int *>(bits);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            std::printf("%s%08x", x ? " " : "", pixels[y * 32 + x]);
        std::printf("\n");
    }
    // The bitmap is taken out of the DC before it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DestroyIcon(icon);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Exit codes: 0 on success, 1 when a file has no version, 2 for any other command line.
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0)
        return listWindows();
    if (argc == 3 && std::strcmp(argv[1], "file") == 0)
        return describeFile(argv[2]);
    std::fprintf(stderr, "usage: winprobe windows | winprobe file PATH\n");
    return 2;
}
