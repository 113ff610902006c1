// What Windows itself says of the windows on its desktop, for the tests that play the installed
// game under Wine: plain Win32, nothing of Qt.
//   winprobe windows     one line a shown top-level window:
//                        hwnd<TAB>title<TAB>class<TAB>x,y,w,h of the frame<TAB>x,y,w,h of the
//                        client area<TAB>flags (maximized, enabled, foreground)<TAB>owner hwnd
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::string utf8(const wchar_t *text, int length = -1)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back(); // the terminating zero
    return out;
}

std::string oneLine(std::string text)
{
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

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
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        std::string flags;
        if (IsZoomed(window))
            flags += "maximized ";
        if (IsWindowEnabled(window))
            flags += "enabled ";
        if (window == foreground)
            flags += "foreground ";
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

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0)
        return listWindows();
    std::fprintf(stderr, "usage: winprobe windows\n");
    return 2;
}
