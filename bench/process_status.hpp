#pragma once
// What the kernel says of this process's memory, for the benchmarks' counters.

#include <fstream>
#include <string>

namespace bench_support {

// Kibibytes of a line of /proc/self/status ("VmRSS:   123456 kB"); 0 without one.
inline double StatusKib(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
  return 0;
}

}  // namespace bench_support
