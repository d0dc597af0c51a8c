// `carmix site --plot`: the site's band as a picture. Each receiver's
// passband is a shaded span; each product that lands on a receiver is a
// stem at its frequency, as tall as the products there and coloured by its
// order; the transmitters stand as stems of their own.
#pragma once

#include <vector>

#include "cli/svg_plot.hpp"
#include "programs/carmix/site_analysis.hpp"

namespace carmix {

/// The figure of a site for the orders asked for; `checkpoint` as in
/// list_receiver (the share of the receivers listed).
cli::PlotFigure site_figure(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                            const std::vector<int>& orders, int max_transmitters, const SiteCheckpoint& checkpoint);

}  // namespace carmix
