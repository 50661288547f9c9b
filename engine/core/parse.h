// Strict parsing of numbers from outside text (options, settings): the whole
// string must be the number, with no spaces around it, and it must be finite.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bl {

bool ParseNumber(const std::string& text, double& out);
bool ParseWhole(const std::string& text, long long& out);
// 0 to 2^64 - 1; a minus sign is refused.
bool ParseUnsigned(const std::string& text, unsigned long long& out);

// Outside text echoed in a message, in double quotes and cut to `limit`
// bytes (at a character boundary, "..." marks the cut), so a huge name does
// not flood the log.
std::string Quoted(std::string_view text, size_t limit = 80);

}  // namespace bl
