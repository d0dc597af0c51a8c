// What a stopped run says: how far it came, and never "after 100 %" for a
// stop that came when the work was done but not yet written.
#include "cli/stop_request.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace cli {
namespace {

TEST(StopReport, SaysHowFarTheWorkCame) {
  const Stopped ctrl_c{StopReason::Signal, SIGINT};
  struct ReportCase {
    double share;
    const char* text;
  };
  const ReportCase kCases[] = {
      {0.0, "interrupted by Ctrl-C after 0 % of the search; nothing written"},
      {0.42, "interrupted by Ctrl-C after 42 % of the search; nothing written"},
      {0.994, "interrupted by Ctrl-C after 99 % of the search; nothing written"},
      {0.995, "interrupted by Ctrl-C, at the end of the search; nothing written"},
      {1.0, "interrupted by Ctrl-C, at the end of the search; nothing written"},
      {1.5, "interrupted by Ctrl-C, at the end of the search; nothing written"},
  };
  for (const ReportCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stop_report(ctrl_c, c.share, "search"), c.text);
  }
  EXPECT_EQ(stop_report(Stopped{StopReason::Signal, SIGTERM}, 0.5, "count"),
            "stopped by SIGTERM after 50 % of the count; nothing written");
}

}  // namespace
}  // namespace cli
