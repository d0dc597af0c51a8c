// Counting a site's products through a histogram of channels: when every
// transmitter sits on one raster (whole steps of a common millihertz step
// from the lowest) and all have the same bandwidth, a product's band
// depends only on the sum of its raster indices, so the hits of a type are
// sums over a convolution of the channel histogram, with the tuples that
// repeat a transmitter taken off exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "programs/carmix/site_files.hpp"

namespace carmix {

/// The transmitters' common raster: frequency = base + step * index.
struct ChannelRaster {
  std::int64_t base = 0;
  std::int64_t step = 1;
  std::int64_t channels = 1;         ///< indices 0 .. channels - 1
  std::int64_t bandwidth = 0;        ///< every transmitter's
  std::vector<std::int64_t> index;   ///< per transmitter
  std::vector<std::int64_t> count;   ///< transmitters per channel
  std::vector<std::int64_t> occupied;  ///< the channels with a transmitter, ascending
};

/// The raster, when the transmitters share one bandwidth, lie within
/// `largest_channels` steps and the sums stay well inside 64 bits; none otherwise.
std::optional<ChannelRaster> channel_raster(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                                            std::int64_t largest_channels = 1 << 18);

/// About how many elementary steps a type with these coefficients takes.
double raster_type_steps(const ChannelRaster& raster, const std::vector<int>& coefficients);

/// The integers a type's counts are summed in: 64 bits where every sum of
/// the inclusion and exclusion stays inside them, 128 where not, none where
/// even those could overflow.
enum class RasterArithmetic { narrow, wide, none };
RasterArithmetic raster_arithmetic(double transmitters, double receivers, std::size_t positions);

/// Counts every ordering of the type's distinct transmitters (equal
/// coefficients too): hits per receiver and, per transmitter, the hits it
/// takes part in. `step(n)` is told of the work as it goes (and may throw).
void raster_count_type(const ChannelRaster& raster, const std::vector<Receiver>& rx, const std::vector<int>& coefficients,
                       int order, std::vector<std::int64_t>& per_receiver, std::vector<std::int64_t>& per_transmitter,
                       const std::function<void(std::uint64_t)>& step);

}  // namespace carmix
