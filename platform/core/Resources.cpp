/*
 * Finds content files by name, reads them whole under a size limit and turns their JSON into
 * checked values. A name becomes a path in PathOf, ReadWhole fetches the bytes, and text then
 * passes a UTF-8 step, a nesting count and the parser. JsonFields walks the parsed object and
 * lengthens its place text at each step down, so a failure deep inside still names its file and
 * field. Paths depend on one shared folder string, so the folder has to be set before the first
 * load.
 */
#include "platform/core/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/text/Unicode.h"

namespace hop {
namespace {
// Read anew for each path, so a change affects later loads only; a data asset already cached stays
// as it was.
std::string gContentDir =
#ifdef __EMSCRIPTEN__
    "/content";
#else
    HOP_CONTENT_DIR;
#endif
}  // namespace

void Resources::SetContentDir(std::string dir) { gContentDir = std::move(dir); }

// Only works out the folder and leaves gContentDir alone; the caller passes the result to
// SetContentDir. For /opt/g/bin/game it tries /opt/g/bin/content, then
// /opt/g/share/hoprace/content.
std::string Resources::InstalledContentDir(const std::string& argv0) {
#ifdef __EMSCRIPTEN__
  (void)argv0;
  return gContentDir;
#else
  namespace fs = std::filesystem;
  std::error_code error;
  // On Linux this link leads to the running executable, even when argv0 is a bare name found
  // through PATH.
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // A successful call clears the error, so the test below judges whichever call ran last.
  if (error) executable = fs::absolute(argv0, error);
  if (!error && !executable.empty()) {
    const fs::path folder = executable.parent_path();
    // A folder counts only if it holds Levels.json, so an unrelated "content" folder is passed
    // over. Normalising removes the ".." from the second candidate.
    for (const fs::path& candidate : {folder / "content", folder / ".." / "share" / "hoprace" / "content"})
      if (fs::is_regular_file(candidate / "Levels.json", error)) return candidate.lexically_normal().string();
  }
  return HOP_CONTENT_DIR;
#endif
}
const std::string& Resources::ContentDir() { return gContentDir; }
std::string Resources::PathOf(const std::string& name) { return PathOf(name, "json"); }

// The parts are joined as they stand: the extension comes without its dot, and a name like "a/b"
// reaches into a subfolder.
std::string Resources::PathOf(const std::string& name, const std::string& extension) {
  return gContentDir + "/" + name + "." + extension;
}

std::string Resources::LoadText(const std::string& name) { return LoadTextFile(name, "json"); }

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// A file's whole content as `Bytes` (a std::string or a byte vector): only a
// regular file of at most `limit` bytes is read. It is opened without
// blocking, so a FIFO in its place is refused rather than waited on, and read
// in blocks up to the limit, so a file that grows while read cannot exhaust
// memory either.
template <class Bytes>
Bytes ReadWhole(const std::string& path, std::size_t limit) {
  // O_CLOEXEC keeps the descriptor out of programs started meanwhile; O_NOCTTY keeps a terminal at
  // this path from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved first, because building the message may itself change errno.
    const int e = errno;
    throw ContentError(path + (e == ENOENT ? ": the file is missing" : ": the file cannot be opened (") +
                       (e == ENOENT ? "" : std::string(std::strerror(e)) + ")"));
  }
  // Closes the descriptor on every way out, the throws included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  // Asks the open descriptor, not the path, so the file examined is the one read even if the path
  // is replaced meanwhile.
  if (::fstat(fd, &st) != 0) throw ContentError(path + ": the file cannot be examined");
  if (!S_ISREG(st.st_mode)) throw ContentError(path + ": is " + KindOf(st.st_mode) + ", not a content file");
  const auto tooLarge = [&] {
    return ContentError(path + ": larger than " + std::to_string(limit) + " bytes, more than content takes");
  };
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limit) throw tooLarge();
  try {
    // One spare byte lets an unchanged file reach its end without growing the buffer: 100 bytes
    // get a buffer of 101, the first full read gives 100 and the next gives 0.
    Bytes bytes;
    // The size known up front is read in one go: through small blocks, a font
    // or a level takes tens of milliseconds in the browser.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    while (true) {
      // A full buffer means the file outgrew its reported size. The buffer may reach limit + 1
      // bytes, and filling that last byte proves the file too large.
      if (done == bytes.size()) {
        if (bytes.size() > limit) throw tooLarge();
        bytes.resize(std::min(limit + 1, bytes.size() + 64 * 1024));
      }
      const ssize_t n = ::read(fd, reinterpret_cast<char*>(bytes.data()) + done, bytes.size() - done);
      // A signal arrived before any byte was read; nothing is lost by trying again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw ContentError(path + ": the file cannot be read (" + std::strerror(errno) + ")");
      // Zero means end of file only because the growth step above leaves room, so the read never
      // asks for zero bytes.
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done > limit) throw tooLarge();
    // Drops the unused tail, which is longer than the spare byte if the file shrank after it was
    // examined.
    bytes.resize(done);
    return bytes;
  } catch (const std::bad_alloc&) {
    throw ContentError(path + ": not enough memory to read the file");
  }
}

}  // namespace

std::vector<std::uint8_t> Resources::ReadFileBytes(const std::string& path, std::size_t limit) {
  return ReadWhole<std::vector<std::uint8_t>>(path, limit);
}

std::string Resources::LoadTextFile(const std::string& name, const std::string& extension) {
  const std::string path = PathOf(name, extension);
  return Unicode::FromOutside(ReadWhole<std::string>(path, kMaxContentBytes), path);
}

// Leaves out the UTF-8 step of LoadTextFile, which would alter binary data.
std::vector<std::uint8_t> Resources::LoadBytes(const std::string& name, const std::string& extension) {
  return ReadWhole<std::vector<std::uint8_t>>(PathOf(name, extension), kMaxContentBytes);
}

Json Resources::LoadJson(const std::string& name) { return ParseJson(LoadText(name), PathOf(name)); }

// One pass without recursion, so deep text costs no stack here. With maxDepth 1, the text [{ gives
// offset 1. Brackets need not match: a stray closer takes the depth below zero, and the parser
// rejects such text later.
std::optional<std::size_t> Resources::NestedTooDeep(std::string_view text, int maxDepth) {
  // Depth of [ and { outside strings.
  int depth = 0;
  // escaped marks the character right after a backslash, so \" does not end the string and a
  // bracket behind it stays uncounted.
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// Exactly 64 levels pass; the bracket that opens the 65th is reported by its offset.
Json Resources::ParseJson(const std::string& text, const std::string& where) {
  // Counted before the parser sees the text.
  if (const auto at = NestedTooDeep(text, kMaxJsonDepth))
    throw ContentError(where + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " +
                       std::to_string(*at) + ")");
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    throw ContentError(where + ": not valid JSON (" + e.what() + ")");
  } catch (const std::bad_alloc&) {
    throw ContentError(where + ": not enough memory to read the file");
  }
}

// The message starts mid-sentence because JsonFields::Convert puts the file and field in front of
// it.
float ReadFloat(const Json& value) {
  if (!value.is_number()) throw ContentError("must be a number");
  // Read as a double so the range is tested before narrowing: 1e39 is finite here but beyond a
  // float.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
    throw ContentError("must be a finite number a float holds (not " + value.dump() + ")");
  return static_cast<float>(number);
}

JsonFields::JsonFields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
  // Uses where_, since the parameter has been moved from by now.
  if (!object_.is_object()) throw ContentError(where_ + ": expected a JSON object");
}

// The result refers into the same JSON tree, so the outermost value must outlive it too. From
// "a.json", the field "player" gives the place "a.json: player".
JsonFields JsonFields::Object(const char* field) const {
  if (!Has(field)) throw ContentError(where_ + ": field '" + field + "' is missing");
  const Json& value = object_.at(field);
  if (!value.is_object()) throw ContentError(where_ + ": field '" + field + "' must be an object");
  return JsonFields(value, where_ + ": " + field);
}

// An empty list gives 0, while a missing field or a null throws. Callers can loop up to the result
// knowing it is at most kMaxListEntries.
std::size_t JsonFields::Count(const char* field) const {
  if (!Has(field)) throw ContentError(where_ + ": field '" + field + "' is missing");
  const Json& value = object_.at(field);
  if (!value.is_array()) throw ContentError(where_ + ": field '" + field + "' must be a list");
  if (value.size() > kMaxListEntries)
    throw ContentError(where_ + ": field '" + field + "' has " + std::to_string(value.size()) +
                       " entries, at most " + std::to_string(kMaxListEntries) + " are read");
  return value.size();
}

JsonFields JsonFields::Element(const char* field, std::size_t index) const {
  // Count also refuses a missing field or a non-list, so the lookups below cannot fail once the
  // index is checked.
  const std::size_t count = Count(field);
  if (index >= count)
    throw ContentError(where_ + ": field '" + field + "' has no entry " + std::to_string(index));
  const Json& value = object_.at(field).at(index);
  const std::string where = where_ + ": " + field + "[" + std::to_string(index) + "]";
  if (!value.is_object()) throw ContentError(where + " must be an object");
  return JsonFields(value, where);
}

Vector3 ReadVector3(const Json& v) {
  // The size is tested before the entries, as indexing a constant list past its end is undefined.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw ContentError("expected [x, y, z]");
  return {ReadFloat(v[0]), ReadFloat(v[1]), ReadFloat(v[2])};
}

Color ReadColor(const Json& v) {
  if (v.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    const std::string s = v.get<std::string>();
    // The length comes first, so an empty text never reaches s[0].
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      throw ContentError("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Each digit is checked because std::stoi would take "+1" or stop quietly after the 1 in "1g".
    // The cast is needed as isxdigit is undefined for negative values.
    for (std::size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i])))
        throw ContentError("expected \"#RRGGBB\" or \"#RRGGBBAA\" (hexadecimal digits)");
    // Turns two digits into a channel: "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0,
    // with alpha 1.
    auto byte = [&](std::size_t at) {
      return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    throw ContentError("expected [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1, so a list of three gives an opaque colour.
  Color color{0, 0, 0, 1};
  float* channels[] = {&color.r, &color.g, &color.b, &color.a};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) throw ContentError("colour components must be numbers");
    const double c = v[i].get<double>();
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(c >= 0 && c <= 1)) throw ContentError("colour components must be from 0 to 1");
    *channels[i] = static_cast<float>(c);
  }
  return color;
}

}  // namespace hop
