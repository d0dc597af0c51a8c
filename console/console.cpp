// The operations programs call: each finds the running session, does its
// one statement, and turns an input fault into the failure of its unit.
// A statement given `recovery` returns an input or output failure as its
// status; arithmetic failures are never caught here.
#include "console/console.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "console/formatted_input.hpp"
#include "console/free_input.hpp"
#include "console/session.hpp"
#include "console/output_plan.hpp"
#include "console/template_cache.hpp"

namespace console {

namespace {

using detail::Session;

/// Runs one statement; its input or output failure becomes the status.
template <typename Statement>
Status with_recovery(Statement statement) {
  try {
    statement();
  } catch (const FailureError& error) {
    if (!error.failure().is_io) throw;
    return error.failure().status;
  }
  return 0;
}

[[noreturn]] void raise_input_fault(const InputFault& fault, const Channel& channel) {
  raise(io_failure(fault.kind, fault.code, channel.name()));
}

/// The compiled template of `format`; a broken one is a failure that keeps
/// the parser's reason for whoever debugs the template.
const CompiledTemplate& template_for(std::string_view format, const Channel& channel) {
  const CompiledTemplate& compiled = compiled_template(format);
  if (!compiled.parsed.ok()) {
    Failure failure = io_failure(IoKind::DataFormat, error_code::kBrokenTemplate, channel.name());
    failure.detail = compiled.parsed.error;
    raise(std::move(failure));
  }
  return compiled;
}

/// Hands each record of an output statement to its channel.
class ChannelSink final : public RecordSink {
 public:
  ChannelSink(Session& session, Channel& channel) : session_(session), channel_(channel) {}
  void record(std::string_view record) override { session_.write_record(channel_, record); }

 private:
  Session& session_;
  Channel& channel_;
};

}  // namespace

void open_unit(int unit, std::string_view name, OpenMode mode) { Session::current().open(unit, name, mode); }

Status open_unit_on_descriptor(int unit, std::string_view name, int fd, Recovery) {
  return with_recovery([&] { Session::current().open_descriptor(unit, name, fd); });
}

Status open_unit(int unit, std::string_view name, OpenMode mode, Recovery) {
  return with_recovery([&] { open_unit(unit, name, mode); });
}

void close_unit(int unit) { Session::current().close(unit); }

void flush_unit(int unit) { Session::current().flush(unit); }

void write_formatted(int unit, std::string_view format, std::initializer_list<OutputItem> items) {
  Session& session = Session::current();
  Channel& channel = session.connected(unit);
  const CompiledTemplate& compiled = template_for(format, channel);
  ChannelSink sink(session, channel);
  switch (compiled.plan->run(std::span<const OutputItem>(items.begin(), items.size()), session.record_buffer(), sink)) {
    case OutputPlan::Outcome::Written:
      return;
    case OutputPlan::Outcome::Mismatch:
      raise(io_failure(IoKind::DataFormat, error_code::kDescriptorMismatch, channel.name()));
    case OutputPlan::Outcome::Endless: {
      Failure failure = io_failure(IoKind::DataFormat, error_code::kBrokenTemplate, channel.name());
      failure.detail = "items remain but no data descriptor follows the point where the template repeats";
      raise(std::move(failure));
    }
  }
}

void read_free(int unit, std::initializer_list<InputItem> items) {
  Session& session = Session::current();
  Channel& channel = session.connected(unit);
  LineSource& lines = session.begin_input(channel);
  if (auto fault = read_free_values(lines, std::span<const InputItem>(items.begin(), items.size())))
    raise_input_fault(*fault, channel);
}

Status read_free(int unit, std::initializer_list<InputItem> items, Recovery) {
  return with_recovery([&] { read_free(unit, items); });
}

void read_formatted(int unit, std::string_view format, std::initializer_list<CharItem> items) {
  Session& session = Session::current();
  Channel& channel = session.connected(unit);
  const Template& t = template_for(format, channel).parsed.value;
  LineSource& lines = session.begin_input(channel);
  if (auto fault = read_formatted_values(lines, t, std::span<const CharItem>(items.begin(), items.size())))
    raise_input_fault(*fault, channel);
}

Status read_formatted(int unit, std::string_view format, std::initializer_list<CharItem> items, Recovery) {
  return with_recovery([&] { read_formatted(unit, format, items); });
}

void stop_run() {
  (void)Session::current();
  throw detail::StopRequest{};
}

namespace {

/// The name the program was started by, for messages on standard error.
const char* program_name() {
  const char* name = program_invocation_short_name;
  return name != nullptr && *name != '\0' ? name : "program";
}

/// One line on standard error: the console output could not be written.
void tell_output_lost(int error) {
  std::fprintf(stderr, "%s: cannot write the output: %s\n", program_name(),
               error != 0 ? std::strerror(error) : "the output stream failed");
}

}  // namespace

int run_program(const std::function<void()>& dialogue, std::istream& in, std::ostream& out) {
  Session session(in, out);
  try {
    bool failure_reported = false;
    try {
      dialogue();
    } catch (const FailureError& error) {
      session.write_failure_report(error.failure());
      failure_reported = true;
    } catch (const detail::StopRequest&) {
      session.write_stop_message();
    } catch (const std::bad_alloc&) {
      // Memory ran out somewhere in the dialogue; what it held is released
      // by now, so the report itself has room.
      session.write_failure_report(memory_failure());
      failure_reported = true;
    }
    // A script must be able to tell a run that ended in a failure report
    // from one that ended normally or at the exit command.
    return session.end_run(failure_reported) ? 1 : 0;
  } catch (const detail::OutputLost& lost) {
    session.end_run_without_output();
    tell_output_lost(lost.error);
    return 1;
  }
}

int run_program(const std::function<void()>& dialogue) {
  // With standard output closed nothing of the dialogue could be seen, and
  // the first file the run opened would take over its descriptor, so the
  // console output would land in that file: the run does not start.
  if (::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF) {
    tell_output_lost(EBADF);
    return 1;
  }
  return run_program(dialogue, std::cin, std::cout);
}

}  // namespace console
