// Strict parsing of numbers from outside text (options, settings): the whole
// string must be the number, and it must be finite.
#pragma once

#include <string>

namespace bl {

bool ParseNumber(const std::string& text, double& out);
bool ParseWhole(const std::string& text, long long& out);

}  // namespace bl
