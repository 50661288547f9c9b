/*
 * Turns text into numbers with the C library's parsers and quotes text for messages. Each parser
 * refuses blanks through Bare, clears errno, and accepts only when the parse stopped exactly at
 * the string's end; `out` is written only on success.
 */
#include "engine/core/parse.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace bl {

namespace {
// strtod and friends skip leading spaces but stop at trailing ones: refuse both alike.
bool Bare(const std::string& text) {
  return !text.empty() && !std::isspace(static_cast<unsigned char>(text.front())) &&
         !std::isspace(static_cast<unsigned char>(text.back()));
}
}  // namespace

bool ParseNumber(const std::string& text, double& out) {
  if (!Bare(text)) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  // Overflow such as "1e999" sets errno, "12x" stops short of the end, and "inf" or "nan" parses
  // without error, so isfinite has to refuse it.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseWhole(const std::string& text, long long& out) {
  if (!Bare(text)) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

bool ParseUnsigned(const std::string& text, unsigned long long& out) {
  // strtoull takes "-1" as 2^64 - 1.
  if (!Bare(text) || text.front() == '-') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

std::string Quoted(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string("\"").append(text).append("\"");
  // With limit 80, a two-byte character at bytes 79 and 80 is dropped whole: the cut moves back to
  // 79.
  size_t cut = limit;
  // Back off continuation bytes so a UTF-8 character is not split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string("\"")
      .append(text.substr(0, cut))
      .append("...\" (")
      .append(std::to_string(text.size()))
      .append(" bytes)");
}

}  // namespace bl
