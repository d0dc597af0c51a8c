// Every combination is visited; nothing is skipped before the order test but
// a coefficient on a carrier that takes no part, and the frequency is summed
// term by term in carrier order.
#include "programs/carmix/reference_search.hpp"

#include <cstdlib>
#include <utility>

namespace carmix {

// Clears the table, tells `progress` of each product as it is found, and sorts only at the end, so
// the progress records come in loop order, not by frequency.
void find_products_reference(const Carriers& carriers, float FL, float FU, std::int32_t lower_order,
                             std::int32_t upper_order, std::vector<Product>& table, ProgressSink& progress,
                             int taking_part) {
  table.clear();
  // For an upper order of 7, M is 3 and each length 7: coefficients run from 3 down to -3, giving
  // 7^7 = 823543 combinations. A negative M makes the lengths negative, and no loop runs.
  const std::int32_t M = coefficient_limit(upper_order);
  const std::int32_t length = 2 * M + 1;
  Coefficients n{};
  for (std::int32_t ia = 1; ia <= length; ++ia) {
    n[0] = (M + 1) - ia;
    for (std::int32_t ib = 1; ib <= length; ++ib) {
      n[1] = (M + 1) - ib;
      for (std::int32_t ic = 1; ic <= length; ++ic) {
        n[2] = (M + 1) - ic;
        for (std::int32_t id = 1; id <= length; ++id) {
          n[3] = (M + 1) - id;
          for (std::int32_t ie = 1; ie <= length; ++ie) {
            n[4] = (M + 1) - ie;
            for (std::int32_t io1 = 1; io1 <= length; ++io1) {
              n[5] = (M + 1) - io1;
              for (std::int32_t io2 = 1; io2 <= length; ++io2) {
                n[6] = (M + 1) - io2;
                bool absent_carrier_used = false;
                for (int k = taking_part; k < kCarrierCount; ++k) absent_carrier_used |= n[k] != 0;
                if (absent_carrier_used) continue;
                const std::int64_t order = product_order(n);
                if (order < lower_order || order > upper_order) continue;
                // Each step rounds to 32 bits, so another order of terms could change the last bit
                // and move a product across a window edge.
                float F = static_cast<float>(n[0]) * carriers.FA;
                F = F + static_cast<float>(n[1]) * carriers.FB;
                F = F + static_cast<float>(n[2]) * carriers.FC;
                F = F + static_cast<float>(n[3]) * carriers.FD;
                F = F + static_cast<float>(n[4]) * carriers.FE;
                F = F + static_cast<float>(n[5]) * carriers.FO1;
                F = F + static_cast<float>(n[6]) * carriers.FO2;
                // Written as negated tests so that a NaN fails too. The all-zero combination,
                // which a lower order of 0 lets through, stops here with F = 0.
                if (!(F > 0) || !(FL <= F && F <= FU)) continue;
                table.push_back(Product{F, n});
                progress.product_found(static_cast<std::int32_t>(order), table.back());
              }
            }
          }
        }
      }
    }
  }

  sort_by_frequency_reference(table);
}

void sort_by_frequency_reference(std::vector<Product>& table) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    // `k + 1 < size` rather than `k < size - 1`, which would wrap around on an empty table.
    for (std::size_t k = 0; k + 1 < table.size(); ++k) {
      // Being strict, the test leaves equal frequencies in discovery order and lets the passes
      // end. 3, 1, 2 becomes 1, 2, 3 in one pass; a second finds nothing to swap.
      if (table[k + 1].frequency < table[k].frequency) {
        std::swap(table[k], table[k + 1]);
        exchanged = true;
      }
    }
  }
}

}  // namespace carmix
