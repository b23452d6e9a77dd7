#pragma once
// What the kernel says of this process's memory, for the programs that measure a peak: the peak
// is set back just before the work, then read just after it.
#include <cstdint>
#include <fstream>
#include <string>

// A "Name:  1234 kB" field of /proc/self/status, in bytes; -1 when it is missing.
inline int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
  }
  return -1;
}

// Sets the peak resident size back to the current one, so the peak read later belongs to the
// work measured alone and not to what ran before it.
inline bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}
