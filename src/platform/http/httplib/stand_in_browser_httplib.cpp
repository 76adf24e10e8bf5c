#include <httplib.h>

#include <thread>

#include "engine/log.h"
#include "platform/http/stand_in_browser.h"

namespace platform::http {
namespace {

constexpr int kMaxRedirects = 5;
constexpr const char* kLoopbackOrigin = "http://127.0.0.1:";

struct Target {
  std::string origin;  // "http://127.0.0.1:port"
  std::string path;    // "/auth?..."
};

std::optional<Target> Split(const std::string& url) {
  if (!StandInBrowserMayLoad(url)) return std::nullopt;
  const std::size_t hostEnd = std::string(kLoopbackOrigin).size();
  const std::size_t slash = url.find('/', hostEnd);
  return Target{url.substr(0, slash), slash == std::string::npos ? "/" : url.substr(slash)};
}

// A URL as the log may show it: without its query, which may carry a code.
std::string Loggable(const std::string& url) {
  return engine::log::Printable(url.substr(0, url.find_first_of("?#")));
}

void Browse(std::string url) {
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    const auto target = Split(url);
    if (!target) {
      engine::log::Warning("the stand-in browser does not leave this machine: {} not loaded",
                           Loggable(url));
      return;
    }
    httplib::Client client(target->origin);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    const auto response = client.Get(target->path);
    if (!response) {
      engine::log::Warning("the stand-in browser could not load {}", Loggable(url));
      return;
    }
    if (response->status < 300 || response->status >= 400) return;  // a page: the end
    url = response->get_header_value("Location");
  }
  engine::log::Warning("the stand-in browser gave up after {} redirects", kMaxRedirects);
}

}  // namespace

bool StandInBrowserMayLoad(const std::string& url) {
  const std::string origin = kLoopbackOrigin;
  if (url.compare(0, origin.size(), origin) != 0) return false;
  // The port: digits up to the path (or the end), nothing that could name another host.
  std::size_t i = origin.size(), digits = 0;
  for (; i < url.size() && url[i] != '/'; ++i, ++digits)
    if (url[i] < '0' || url[i] > '9') return false;
  return digits > 0 && digits <= 5;
}

void OpenInStandInBrowser(const std::string& url) { std::thread(Browse, url).detach(); }

}  // namespace platform::http
