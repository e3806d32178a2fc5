/*
 * Checks an address's scheme before handing it to the platform backend; a refused one comes back
 * as a response with `received` still false and the reason in `error`.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace hop::Web {

bool IsWebAddress(const std::string& address) {
  auto startsWith = [&](std::string_view prefix) {
    // Strictly longer, so a bare scheme with nothing after it is refused.
    return address.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), address.begin(),
                      [](char p, char a) { return p == std::tolower(static_cast<unsigned char>(a)); });
  };
  return startsWith("http://") || startsWith("https://");
}

GetResponse BlockingGet(const std::string& address, const GetOptions& options) {
  if (!IsWebAddress(address)) {
    GetResponse refused;
    refused.error = "not an http or https address: " + address;
    return refused;
  }
  return detail::PlatformGet(address, options);
}

}  // namespace hop::Web
