// A window cut into stretches that each hold a bounded number of products,
// in ascending order, so that a complete listing can search, sort and write
// one stretch at a time: a search that only counts the products of equal
// slices of the window, the slices gathered into stretches, and a slice
// that alone holds too many counted again in slices of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "programs/carmix/exact_search.hpp"

namespace carmix {

/// A stretch of the window, both edges included, and its products.
struct Stretch {
  std::int64_t FL;
  std::int64_t FU;
  std::uint64_t products;
};

/// Thrown when more than `most` products share one frequency: no cut of
/// the window holds them apart.
struct CrowdedFrequency {};

/// Stretches covering every product within FL .. FU (FL above 0), each of
/// at most `most` products but where one frequency holds more; `counted`
/// is told the products counted now and then, and may throw to stop.
std::vector<Stretch> cut_into_stretches(ExactSearcher& searcher, std::int64_t FL, std::int64_t FU, std::uint64_t most,
                                        const std::function<void(std::uint64_t)>& counted,
                                        std::size_t slices = std::size_t{1} << 16);

}  // namespace carmix
