// The product search in its plainest form: seven full loops, the order of
// every combination computed and tested, and an exchange sort. It is the
// yardstick for find_products, which must give exactly the same table and
// the same progress records, only faster.
#pragma once

#include <cstdint>
#include <vector>

#include "programs/carmix/search.hpp"

namespace carmix {

void find_products_reference(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                             std::int32_t upper_order, std::vector<Product>& table, ProgressSink& progress,
                             int taking_part = kCarrierCount);

/// The exchange sort that ends find_products_reference: passes over the
/// whole table until none swaps two neighbours, a neighbour moved only when
/// it is strictly smaller.
void sort_by_frequency_reference(std::vector<Product>& table);

}  // namespace carmix
