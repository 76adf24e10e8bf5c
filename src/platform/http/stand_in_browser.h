#pragma once
// What headless runs have instead of the system browser for a sign-in: it loads the
// authorisation URL and follows its redirects as a browser whose user approves at once,
// but only to http://127.0.0.1 (the fake providers of tests and the game's own loopback
// listener); it never leaves the machine. Runs on a thread of its own and reports nothing:
// the sign-in's listener hears the outcome, or times out.
#include <string>

namespace platform::http {

// Whether the stand-in would load `url` (plain HTTP to 127.0.0.1).
bool StandInBrowserMayLoad(const std::string& url);
// Starts loading `url` in the background; a URL it may not load is only logged.
void OpenInStandInBrowser(const std::string& url);

}  // namespace platform::http
