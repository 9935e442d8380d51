// A file opened with the desktop's opener (xdg-open), as the shell's "open" verb opens it. The opener
// runs in a session of its own with standard input, output and error on /dev/null, so nothing it
// starts can take the program's terminal or write into its output, and $BROWSER offers it no
// text-mode browser, which would find no terminal. Whether the file was shown is known only when
// the opener ends: one that fails does so at once, while one that started a browser in the
// foreground may wait until the user closes it.
#pragma once

#include <functional>
#include <string>

#include "platform/WinTypes.h"

// FALSE when there is no opener to run. Otherwise TRUE, and notShown runs on the window's thread
// when the opener ends with a failure soon enough to be the page's (a browser ended long after it
// showed the page says nothing about that).
BOOL AfxOpenWithDesktop(const std::string& path, std::function<void()> notShown);

// $BROWSER as the opener gets it: the user's entries but the text-mode browsers, then the graphical
// browsers xdg-open would try on its own.
std::string DesktopOpenerBrowsers(const char* userBrowsers);
