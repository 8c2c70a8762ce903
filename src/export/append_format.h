// printf-style formatting appended to a string, sized to fit: the listing and export
// templates are printf formats and must come out byte for byte.
#pragma once

#include <cstdio>
#include <string>

namespace zelt {

template <typename... Args>
void AppendFormat(std::string& out, const char* format, Args... args) {
  char buffer[256];
  int n = std::snprintf(buffer, sizeof buffer, format, args...);
  if (n < 0) return;
  if (size_t(n) < sizeof buffer) {
    out.append(buffer, size_t(n));
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, args...);
  out.append(big.data(), size_t(n));
}

}  // namespace zelt
