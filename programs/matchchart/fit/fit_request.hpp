// What "matchchart fit" is asked to do, read from its options: the network's
// sections, the bounds of their values, the standard series and the parts'
// quality when asked, Z0, the chart's file and the load's points. Every
// option is checked here, so that computing starts only on a sound request.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "programs/matchchart/fit/fit.hpp"
#include "programs/matchchart/fit/lossy_network.hpp"
#include "programs/matchchart/fit/report_chart.hpp"
#include "programs/matchchart/fit/standard_values.hpp"
#include "programs/matchchart/fit/tolerance.hpp"
#include "programs/matchchart/fit/topology_choice.hpp"
#include "programs/matchchart/fit/touchstone.hpp"
#include "programs/matchchart/fit/touchstone_writer.hpp"

namespace matchchart {

struct FitRequest {
  Network network;  ///< the sections with their fixed values (a line's Zl, v, stub)
  /// --network auto: every ladder to fit and rank (network is the first).
  std::vector<Network> ladders;
  FitOptions fit;
  std::optional<ESeries> series;       ///< --series: also the standard values
  std::optional<PartQuality> quality;  ///< --q-l or --q-c: also the losses
  std::optional<PartTolerance> tolerance;  ///< --tolerance: corners and draws of the network to build
  float Z0 = 50;
  std::string plot;  ///< the chart's file; "" for none
  ChartGrid grid = ChartGrid::Impedance;  ///< --grid
  std::vector<LoadPoint> points;
  std::string load_name;  ///< the Touchstone file, or "" for --point loads
  std::optional<TouchstoneData> load_file;  ///< the whole file, for Touchstone out
  std::string write_s2p;  ///< --write-s2p FILE, or ""
  std::string write_s1p;  ///< --write-s1p FILE, or ""
  TouchstoneNumbers touchstone_numbers = TouchstoneNumbers::RI;
};

/// Reads and checks a fit's options. Throws cli::UsageError for a command
/// line that cannot be run or a load that no passive network matches
/// (a frequency not above 0, a resistance not above 0), TouchstoneError for
/// a load file that cannot be read or holds no such points.
FitRequest read_fit_request(const cli::Case& c);

/// The points --load FILE gives with --at, --points or neither (every
/// frequency of a small file). Throws cli::UsageError, TouchstoneError.
std::vector<LoadPoint> load_file_points(const cli::Case& c);
/// The same, keeping the file's data in `data`.
std::vector<LoadPoint> load_file_points(const cli::Case& c, TouchstoneData& data);
/// The fit's points: as many as the file holds (at least ten) by --at or
/// --points, every point with --all, those inside --band F1:F2.
std::vector<LoadPoint> fit_file_points(const cli::Case& c, TouchstoneData& data);

}  // namespace matchchart
