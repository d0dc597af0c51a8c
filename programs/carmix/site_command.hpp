// `carmix site`: a whole site's transmitters and receivers from two CSV
// files; receivers ranked by the products that land in their band, by
// order and type, the culprit transmitters ranked by the hits they take
// part in, and the products on the receivers asked for, as a table, CSV or
// JSON.
#pragma once

namespace carmix {

/// argv[0] is "site"; returns the exit status.
int run_site_command(int argc, char** argv);

}  // namespace carmix
