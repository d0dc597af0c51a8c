// A Touchstone network file read whole: version 1 (.s2p) or version 2
// ([Version] 2.0 or 2.1 with [Number of Ports]), its network data as
// written (S, Y, Z, H or G in RI, MA or DB against per-port references) and
// its noise parameters. A file is read whole or refused whole: every broken
// rule is a FileFault naming the file, the line and what is wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_fault.hpp"
#include "programs/matchchart/touchstone/two_port_matrix.hpp"

namespace matchchart::touchstone {

/// "amp.s2p:14: frequency 433.0 MHz not above the previous 435.0 MHz"
class FileFault : public cli::FileFault {
 public:
  using cli::FileFault::FileFault;
};

enum class Parameter { S, Y, Z, H, G };
enum class NumberFormat { MA, DB, RI };

/// One frequency of the network data, its matrix as the file means it:
/// MA and DB turned into complex values, version 1's normalised Y, Z, H and
/// G scaled back to ohms and siemens; element (i, j) is N_ij.
struct NetworkSample {
  double F = 0;  ///< MHz
  TwoPortMatrix N;
  int line = 0;  ///< where the sample begins
};

/// One frequency of the noise data: the least noise figure, the source
/// reflection that gives it (against the reference of port 1) and the
/// equivalent noise resistance in ohms.
struct NoiseSample {
  double F = 0;  ///< MHz
  double NFmin_dB = 0;
  Complex Gamma_opt;
  double Rn = 0;  ///< ohms
  int line = 0;
};

struct NetworkFile {
  std::string name;  ///< as given, for messages
  int version = 1;
  Parameter parameter = Parameter::S;
  NumberFormat format = NumberFormat::MA;
  /// Per port, ohms; version 1 has one for both.
  double reference[2] = {50, 50};
  std::vector<NetworkSample> samples;  ///< frequencies strictly increasing
  std::vector<NoiseSample> noise;      ///< frequencies strictly increasing; may be empty
};

/// "S", "Y", "Z", "H", "G" and "MA", "DB", "RI" as the option line has them.
const char* parameter_name(Parameter parameter);
const char* format_name(NumberFormat format);

/// Reads the text of a two-port file named `name`. Throws FileFault.
NetworkFile parse_two_port(std::string_view text, const std::string& name);
/// Reads the two-port file at `path`. Throws FileFault (also when it cannot be read).
NetworkFile read_two_port(const std::string& path);

/// The sample's S-parameters against its own references.
TwoPortMatrix scattering_of(const NetworkFile& file, const NetworkSample& sample);

/// A number as a reader expects it in a message: shortest round trip, with
/// ".0" when it would otherwise read as a whole number ("433.0", "1e+30").
std::string message_number(double value);

}  // namespace matchchart::touchstone
