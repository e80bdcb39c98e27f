// Opening a web page in the user's browser.
#pragma once

// Opens an http or https address with the desktop's opener ("xdg-open", found on PATH and started
// directly, never through a shell, with the address as its single argument). The opener's path
// is looked up on the first call and kept once found; while none is found each call looks again.
// False, with a console error, when there is no opener or the address is refused: anything but
// http:// or https:// (any letter case), control characters, or too long. True once started;
// whether the browser then shows the page is not reported.
bool OpenWebPage(const char* address);

// Forgets the opener found earlier, so the next call looks it up again.
void ForgetWebBrowser();
