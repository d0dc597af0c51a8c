// A matching network as the dialogue builds it: sections listed from the
// load toward the source, each of one of the thirteen kinds with its values.
// The impedance after each section comes from the program's own section
// arithmetic, so a network typed into the dialogue shows the same numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/matchchart/load_point.hpp"
#include "programs/matchchart/sections.hpp"

namespace matchchart {

struct NetworkSection {
  SectionKind kind = SectionKind::SeriesC;
  SectionValues values;
};
using Network = std::vector<NetworkSection>;

/// Which value of a section, under the name the dialogue asks for it by.
enum class SectionParameter { C, L, Zl, v, len, n, R };

/// "series-L", "shunt-tank", ... as the section menu names the kinds.
const char* section_name(SectionKind kind);
std::optional<SectionKind> section_kind(std::string_view name);
/// Every name, in menu order, for messages: "series-C, series-L, ...".
std::string section_names();

/// "C", "L", "Zl", "v", "len", "n", "R".
const char* parameter_name(SectionParameter parameter);
/// The dialogue's unit: "pF", "uH", "ohms", "", "in", "", "ohms".
const char* parameter_unit(SectionParameter parameter);
/// Where a section keeps a parameter.
float& parameter_value(SectionValues& values, SectionParameter parameter);
float parameter_value(const SectionValues& values, SectionParameter parameter);

/// The values a fit chooses for a kind (lines keep Zl and v as given and fit
/// their length).
std::vector<SectionParameter> free_parameters(SectionKind kind);
/// Every value the kind asks for, in the dialogue's order.
std::vector<SectionParameter> section_parameters(SectionKind kind);

/// A line's length is kept as the dialogue takes it, its wavelength worked
/// from c = 3e8 m/s; the fit prints and reads the length that has the same
/// electrical length with the exact c = 299 792 458 m/s, 0.069 % shorter.
inline constexpr double kExactOverDialogueLength = 299.792458 / 300;
inline double exact_length(double dialogue_length) { return dialogue_length * kExactOverDialogueLength; }
inline double dialogue_length(double exact) { return exact / kExactOverDialogueLength; }

/// impedances[k][i]: point i after the first k sections (k = 0 is the load).
/// Raises the arithmetic faults of the sections (display::Fault).
std::vector<std::vector<Impedance>> network_trace(const Network& network,
                                                  const std::vector<LoadPoint>& points);

/// |(Z - Z0)/(Z + Z0)|, in double precision; infinity when Z = -Z0.
double reflection_magnitude(double R, double X, double Z0);
/// (1 + |G|)/(1 - |G|); infinity for |G| >= 1 (no power reaches the load).
double vswr_of(double R, double X, double Z0);

}  // namespace matchchart
