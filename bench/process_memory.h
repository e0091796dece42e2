// The process's resident memory as the kernel counts it, for the benchmarks' memory figures.
#pragma once

#include <fstream>
#include <string>

namespace bench {

/// Peak resident memory of the process (since it started or since reset_peak_rss()), in MiB.
inline double peak_rss_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

/// Starts the peak over from the memory resident now, so a figure covers one stretch of work.
inline void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
