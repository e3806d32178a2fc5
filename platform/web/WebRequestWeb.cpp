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

namespace hop::Web {
namespace {

// The JavaScript bodies below are not C++: keep the formatter out of them.
// clang-format off

// Sends the request, keeps the body text in the page and returns its UTF-8
// length, or -1 when no response arrived. *status gets the status code.
EM_JS(int, hop_web_get, (const char* address, int* status), {
  Module.hopWebBody = "";
  try {
    var request = new XMLHttpRequest();
    request.open("GET", UTF8ToString(address), false);
    request.send();
    setValue(status, request.status, "i32");
    if (request.status == 0) return -1;
    Module.hopWebBody = request.responseText || "";
    return lengthBytesUTF8(Module.hopWebBody);
  } catch (e) {
    return -1;
  }
});

// Copies the kept body text into out (size bytes including the final 0).
EM_JS(void, hop_web_take_body, (char* out, int size), {
  stringToUTF8(Module.hopWebBody, out, size);
  Module.hopWebBody = "";
});
// clang-format on

}  // namespace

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
