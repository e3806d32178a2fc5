// Browser backend of the blocking web GET: a synchronous request through the
// page's XMLHttpRequest. It blocks the page until the answer arrives, so it is
// for start-up checks only. The browser decides what may be fetched (same
// origin or CORS); a refused request counts as no response. The browser
// applies its own time limit, so options.timeoutSeconds is not used here.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "platform/net/WebRequest.h"

// The page's side of these, in JavaScript: platform/web/js/.

// Sends the request, keeps the body text in the page and returns its UTF-8
// length, or -1 when no response arrived. *status gets the status code.
extern "C" int hop_web_get(const char* address, int* status);

// Copies the kept body text into out (size bytes including the final 0).
extern "C" void hop_web_take_body(char* out, int size);

namespace hop::Web {

GetResponse detail::PlatformGet(const std::string& address, const GetOptions& options) {
  GetResponse response;
  int status = 0;
  const int length = hop_web_get(address.c_str(), &status);
  if (length < 0) {
    response.error = "no response from " + address;
    return response;
  }
  std::string body(static_cast<std::size_t>(length) + 1, '\0');
  hop_web_take_body(body.data(), length + 1);
  body.resize(std::min(static_cast<std::size_t>(length), options.maxBodyBytes));
  response.received = true;
  response.status = status;
  response.body = std::move(body);
  return response;
}

}  // namespace hop::Web
#endif
