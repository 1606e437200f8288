/*
 * Sorts frame times into histogram bins and reads the median, p99 and maximum back from the
 * counts. Add must run for each frame before Stats, which walks the bins in rising order and
 * changes nothing.
 */
#include "app/frame_time_stats.h"

#include <algorithm>
#include <cmath>

namespace app {

int FrameTimeStats::BinOf(double ms) {
  if (!(ms >= kFirstEdgeMs)) return 0;  // NaN included
  const double bin = 1.0 + std::floor(std::log(ms / kFirstEdgeMs) / std::log(kGrowth));
  // 16.7 ms gives floor(1949.49) + 1 = bin 1950. The limit is checked while still a double, so the
  // cast to int stays in range.
  return bin >= kBins - 1 ? kBins - 1 : static_cast<int>(bin);
}

void FrameTimeStats::Add(double ms) {
  if (!std::isfinite(ms) || ms < 0.0) ms = 0.0;
  minMs_ = count_ == 0 ? ms : std::min(minMs_, ms);
  maxMs_ = count_ == 0 ? ms : std::max(maxMs_, ms);
  ++bins_[BinOf(ms)];
  ++count_;
}

double FrameTimeStats::ValueOfBin(int bin) const {
  if (bin == kBins - 1) return maxMs_;
  const double middle =
      bin == 0 ? kFirstEdgeMs / 2.0 : kFirstEdgeMs * std::pow(kGrowth, static_cast<double>(bin) - 0.5);
  // Without the clamp, a lone 16.7 ms frame would report its bin's middle instead of 16.7.
  return std::clamp(middle, minMs_, maxMs_);
}

double FrameTimeStats::ValueAtRank(std::uint64_t rank) const {
  std::uint64_t seen = 0;
  for (int bin = 0; bin < kBins; ++bin) {
    seen += bins_[bin];
    if (seen > rank) return ValueOfBin(bin);
  }
  return maxMs_;
}

FrameStats FrameTimeStats::Stats() const {
  FrameStats s;
  if (count_ == 0) return s;
  const std::uint64_t n = count_;
  s.medianMs = n % 2 ? ValueAtRank(n / 2) : (ValueAtRank(n / 2 - 1) + ValueAtRank(n / 2)) / 2.0;
  // Nearest rank: the smallest value that at least 99% of the frames do not exceed.
  const auto rank = static_cast<std::uint64_t>(std::ceil(0.99 * static_cast<double>(n)));
  // Ranks are 0-based: 150 frames give ceil(148.5) = 149, so rank 148.
  s.p99Ms = ValueAtRank(std::max<std::uint64_t>(rank, 1) - 1);
  s.maxMs = maxMs_;
  return s;
}

}  // namespace app
