#pragma once
// Frame-time statistics of a run of any length in fixed memory: every frame lands in a bin of a
// logarithmic histogram, so the median and p99 are within half a bin (0.25%) of the exact ones and
// the maximum is exact.

#include <array>
#include <cstdint>

namespace app {

struct FrameStats {
  double medianMs = 0.0;
  double p99Ms = 0.0;
  double maxMs = 0.0;
};

class FrameTimeStats {
 public:
  void Add(double ms);
  FrameStats Stats() const;
  std::uint64_t count() const { return count_; }

 private:
  // Bin 0 holds everything under a microsecond (the report's resolution); each further bin is
  // 0.5% wider than the one before, up to about a thousand seconds, the last bin taking the rest.
  static constexpr double kFirstEdgeMs = 0.001;
  static constexpr double kGrowth = 1.005;
  static constexpr int kBins = 4200;

  static int BinOf(double ms);
  // The value a frame in bin `bin` is reported as: the bin's middle, kept within the extremes seen.
  double ValueOfBin(int bin) const;
  // The value of the frame at 0-based `rank` in sorted order.
  double ValueAtRank(std::uint64_t rank) const;

  std::array<std::uint64_t, kBins> bins_{};
  std::uint64_t count_ = 0;
  double minMs_ = 0.0;
  double maxMs_ = 0.0;
};

}  // namespace app
