#pragma once
// What bench_latency and the host it drives (latency_host) agree on: the price context of the
// host's parameters file, and the size of the plain counterpart's dialog, the search's own.

namespace latency {

inline constexpr const char* kBranch = "0001";
inline constexpr const char* kStore = "01";
inline constexpr int kSearchWidth = 790;
inline constexpr int kSearchHeight = 570;
inline constexpr int kRowHeight = 40;

}  // namespace latency
