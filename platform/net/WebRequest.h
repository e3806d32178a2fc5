// A plain web GET request for tools and start-up checks. It BLOCKS the calling
// thread until the response arrives or the request fails, so it must never be
// called from the frame loop. Only http and https addresses are requested,
// also across redirects; anything else fails without a request.
//
// Backends: libcurl in native builds (WebRequestNative.cpp), a synchronous
// browser request in the browser build (platform/web/WebRequestWeb.cpp).
#pragma once
#include <cstddef>
#include <string>

namespace hop::Web {

struct GetResponse {
  // False when no response arrived (no network, refused, timed out, bad address).
  bool received = false;
  int status = 0;
  // At most the requested number of leading bytes of the body.
  std::string body;
  // What went wrong when nothing was received.
  std::string error;
};

struct GetOptions {
  std::size_t maxBodyBytes = 64 * 1024;
  // Whole-request limit (native builds; a browser applies its own).
  long timeoutSeconds = 30;
};

GetResponse BlockingGet(const std::string& address, const GetOptions& options = {});

// True for addresses starting with "http://" or "https://" (any letter case).
bool IsWebAddress(const std::string& address);

namespace detail {
// The target's request, given an address that IsWebAddress accepts.
GetResponse PlatformGet(const std::string& address, const GetOptions& options);
}  // namespace detail

}  // namespace hop::Web
