// The web fetch and the connectivity check against a local Python web server
// on the loopback address (never the internet).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "game/common/BrivantUtils.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

using U = BrivantUtils;

// Port 0 makes the system pick a free port, so parallel runs do not collide; the script then
// prints its process id and that port, flushed because a piped stdout is buffered. The long page's
// opening tags take 81 characters and 40 x's follow, so LATE-MARKER starts at index 121, beyond
// the 80 characters the tests expect back. /s298 and /s299 send the same page on either side of
// the status limit.
constexpr const char* kServer = R"PY(
import http.server, os, sys
LONG = '<!doctype html><html itemscope="" itemtype="http://schema.org/WebPage" lang="en">' + 'x' * 40 + 'LATE-MARKER' + 'y' * 500
BODIES = {'/ok': (200, LONG), '/s298': (298, LONG), '/s299': (299, LONG), '/missing': (404, LONG),
          '/short': (200, 'short body'), '/accents': (200, '\u00e9' * 100), '/empty': (200, '')}
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == '/moved':
            self.send_response(302); self.send_header('Location', '/ok'); self.end_headers(); return
        status, body = BODIES.get(self.path, (404, ''))
        data = body.encode('utf-8')
        self.send_response(status)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
print(os.getpid(), server.server_address[1], flush=True)
server.serve_forever()
)PY";

// One server process serves the whole suite; its pipe, process id and port are static because the
// suite hooks run without a test object.
class LocalWebServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string script = testing::TempDir() + "hop_web_server.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python opens it.
    std::ofstream(script) << kServer;
    pipe_ = popen(("python3 " + script).c_str(), "r");
    ASSERT_NE(pipe_, nullptr);
    // Blocks until the script prints its line. The socket is already listening by then, so the
    // first request needs no wait or retry.
    ASSERT_EQ(std::fscanf(pipe_, "%d %d", &pid_, &port_), 2);
  }
  static void TearDownTestSuite() {
    // The signal must come before pclose, which waits for a child that otherwise serves forever.
    // The guard matters because kill with 0 would signal the test's own process group.
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (pipe_) pclose(pipe_);
  }
  static std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  static inline FILE* pipe_ = nullptr;
  static inline int pid_ = 0;
  static inline int port_ = 0;
};

const std::string kLong =
    std::string(R"(<!doctype html><html itemscope="" itemtype="http://schema.org/WebPage" lang="en">)") +
    std::string(40, 'x');

TEST_F(LocalWebServer, GetHtmlFromUriAnswersEightyCharactersForSuccess) {
  const std::string first80 = kLong.substr(0, 80);
  // Ten characters of body plus 70 NULs: a short page is filled up to 80.
  const std::string padded = "short body" + std::string(70, '\0');
  const std::pair<const char*, std::string> cases[] = {
      {"/ok", first80},
      {"/s298", first80},
      {"/moved", first80},
      {"/short", padded},
      {"/empty", std::string(80, '\0')},
      {"/s299", ""},
      {"/missing", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(U::GetHtmlFromUri(Url(path)), expected) << path;
}

// Each accent is two bytes in UTF-8, so of the 200 bytes sent the expected text holds 160, which
// is 80 characters.
TEST_F(LocalWebServer, GetHtmlFromUriCountsCharactersNotBytes) {
  std::string accents;
  for (int i = 0; i < 80; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(U::GetHtmlFromUri(Url("/accents")), accents);
}

TEST_F(LocalWebServer, GetHtmlFromUriFailuresGiveEmptyText) {
  // A port nobody listens on: the server's own port + 1 is very likely closed,
  // port 1 on the loopback certainly is for an unprivileged service.
  for (const std::string& address : {std::string("http://127.0.0.1:1/"), std::string("file:///etc/hostname"),
                                     std::string("not an address"), std::string("")})
    EXPECT_EQ(U::GetHtmlFromUri(address), "") << address;
}

TEST_F(LocalWebServer, CheckInternetLooksForTheMarkerInTheFirst80Characters) {
  EXPECT_TRUE(U::CheckInternet(Url("/ok"), "schema.org/WebPage"));
  EXPECT_FALSE(U::CheckInternet(Url("/ok"), "LATE-MARKER"));
  EXPECT_FALSE(U::CheckInternet(Url("/short"), "schema.org/WebPage"));
  // This page contains the marker too, so the false answer comes from the 404 status.
  EXPECT_FALSE(U::CheckInternet(Url("/missing"), "schema.org/WebPage"));
  EXPECT_FALSE(U::CheckInternet("http://127.0.0.1:1/", "schema.org/WebPage"));
}

TEST_F(LocalWebServer, CheckInternetReadsAddressAndMarkerFromSettings) {
  // A fresh in-memory store keeps saved settings out of the test, so the first check runs with the
  // marker key unset.
  Settings::Use(std::make_unique<MemorySettings>());
  const std::string addressKey(U::kCheckInternetAddressKey), markerKey(U::kCheckInternetMarkerKey);
  Settings::SetString(addressKey, Url("/ok"));
  EXPECT_TRUE(U::CheckInternet());  // default marker
  Settings::SetString(markerKey, "LATE-MARKER");
  EXPECT_FALSE(U::CheckInternet());
  Settings::SetString(markerKey, "<!doctype html>");
  EXPECT_TRUE(U::CheckInternet());
  Settings::DeleteKey(addressKey);
  Settings::DeleteKey(markerKey);
}

}  // namespace
}  // namespace hop
