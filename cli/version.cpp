// The one version string of the project, set in the top CMakeLists.txt.
#include "cli/command.hpp"

#ifndef RFKIT_VERSION
#error "RFKIT_VERSION comes from the project's version in CMake"
#endif

namespace cli {

std::string_view project_version() { return RFKIT_VERSION; }

}  // namespace cli
