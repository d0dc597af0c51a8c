// The working table: frequency points 0..10; point 0 is never used and points
// 1..N are live, where N may be fractional: every loop runs I = 1, 2, ...
// while I <= N. Values are 32-bit floats as stored.
#pragma once

#include <array>

namespace matchchart {

struct FrequencyPoint {
  float frequency = 0;  ///< MHz
  float R = 0;          ///< accepted impedance, ohms
  float X = 0;
  float Rt = 0;         ///< trial impedance, ohms
  float Xt = 0;
  float dx = 0;         ///< plot offsets, pixels
  float dy = 0;
};

using WorkingTable = std::array<FrequencyPoint, 11>;

/// The number of live points for a count N: I = 1, 2, ... while I <= N.
inline int live_points(float N) {
  int count = 0;
  while (count < 10 && static_cast<float>(count + 1) <= N) ++count;
  return count;
}

}  // namespace matchchart
