// The program's main flow: start-up (title, hardware menu), then runs of
// load entry and the section menu until the user stops, and the outcome of
// the whole program start: normal end, an error report, the end of scripted
// input or a signal.
#pragma once

#include <string>

#include "programs/matchchart/program.hpp"

namespace matchchart {

/// Start-up and runs until "GOOD-BY". Raises display::Fault,
/// display::EndOfInput, display::Interrupted and display::OutputFailed.
void run_program(Program& program);

/// A section menu answer already within 1..15, rounded to the nearest whole
/// number with halves to the even neighbour (10.5 -> 10, 11.5 -> 12).
int round_choice(float answer);

struct Outcome {
  int exit_status = 0;
  std::string error_report;  ///< the report line when a fault ended the program
  int signal = 0;            ///< the signal that ended it, if any
  int output_error = 0;      ///< the errno when standard output could not be written
};

/// run_program with its ends turned into an outcome: a fault is written on a
/// new screen line as its report (exit status 1) and its detail, if any, is
/// told to the user; the end of the input is a normal end; output that
/// cannot be written ends the program with exit status 1. The front end
/// shows the final screen before this returns.
Outcome run_to_end(Program& program);

}  // namespace matchchart
