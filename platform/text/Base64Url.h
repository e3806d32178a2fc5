// Base64 with the URL-safe alphabet (RFC 4648 §5: '-' and '_' for '+' and
// '/') and no padding, so the text goes into a link's fragment as it is.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hop::Base64Url {

std::string Encode(std::string_view bytes);
// The bytes, or nothing when `text` holds a character outside the alphabet
// (padding included) or a length no encoding has (one past a multiple of 4).
std::optional<std::string> Decode(std::string_view text);

}  // namespace hop::Base64Url
