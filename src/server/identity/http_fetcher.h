#pragma once
// The few HTTP calls the identity checks make (a key set, a token exchange, a player
// lookup), behind an interface so that they can be pointed anywhere in tests.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace server::identity {

struct HttpAnswer {
  bool reached = false;  // false: no answer at all (refused, timed out, TLS failed)
  int status = 0;
  std::string body;
  std::string cacheControl;  // the Cache-Control header, empty when absent
  std::string failure;       // why it was not reached, for the log
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpFetcher {
 public:
  virtual ~HttpFetcher() = default;
  // `bearerToken`, when not empty, is sent as "Authorization: Bearer ...".
  virtual HttpAnswer Get(const std::string& url, const std::string& bearerToken = {}) = 0;
  // An application/x-www-form-urlencoded POST.
  virtual HttpAnswer PostForm(const std::string& url, const FormFields& fields) = 0;
};

}  // namespace server::identity
