// The operations programs call: each finds the running session, does its
// one statement, and turns an input fault into the failure of its unit.
// A statement given `recovery` returns an input or output failure as its
// status; arithmetic failures are never caught here.
#include "console/console.hpp"

#include <iostream>

#include "console/field_layout.hpp"
#include "console/formatted_input.hpp"
#include "console/free_input.hpp"
#include "console/session.hpp"
#include "console/template_parser.hpp"
#include "console/template_walk.hpp"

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

const Template& template_for(std::string_view format, const Channel& channel) {
  const ParsedTemplate& parsed = cached_template(format);
  if (!parsed.ok()) raise(io_failure(IoKind::DataFormat, error_code::kBrokenTemplate, channel.name()));
  return parsed.value;
}

/// The output side of the template walk: builds records in the session's
/// record buffer and writes one at every slash.
class RecordWriter final : public WalkHandler {
 public:
  RecordWriter(Session& session, Channel& channel, std::initializer_list<OutputItem> items)
      : session_(session), channel_(channel), items_(items), record_(session.record_buffer()) {
    record_.clear();
  }

  bool items_remain() const override { return next_ < items_.size(); }

  void data(const Element& descriptor) override {
    const OutputItem::Value& value = items_.begin()[next_++].value();
    switch (descriptor.kind) {
      case Element::Kind::Real:
        if (const float* x = std::get_if<float>(&value))
          return detail::append_real(record_, *x, descriptor.width, descriptor.decimals);
        if (const double* x = std::get_if<double>(&value))
          return detail::append_real(record_, *x, descriptor.width, descriptor.decimals);
        break;
      case Element::Kind::Integer:
        if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
          return detail::append_integer(record_, *i, descriptor.width);
        break;
      case Element::Kind::Chars:
        if (const std::string_view* text = std::get_if<std::string_view>(&value))
          return detail::append_chars(record_, *text, descriptor.width);
        break;
      default:
        break;
    }
    raise(io_failure(IoKind::DataFormat, error_code::kDescriptorMismatch, channel_.name()));
  }

  void literal(const Element& literal) override { record_ += literal.text; }
  void blanks(int count) override { record_.append(static_cast<std::size_t>(count), ' '); }
  void slash() override { end_record(); }

  /// Writes the record in progress when the walk stops, even an empty one.
  void finish() { end_record(); }

 private:
  void end_record() {
    session_.write_record(channel_, record_);
    record_.clear();
  }

  Session& session_;
  Channel& channel_;
  std::initializer_list<OutputItem> items_;
  std::size_t next_ = 0;
  std::string& record_;
};

}  // namespace

void open_unit(int unit, std::string_view name, OpenMode mode) { Session::current().open(unit, name, mode); }

Status open_unit(int unit, std::string_view name, OpenMode mode, Recovery) {
  return with_recovery([&] { open_unit(unit, name, mode); });
}

void close_unit(int unit) { Session::current().close(unit); }

void flush_unit(int unit) { Session::current().flush(unit); }

void write_formatted(int unit, std::string_view format, std::initializer_list<OutputItem> items) {
  Session& session = Session::current();
  Channel& channel = session.connected(unit);
  const Template& t = template_for(format, channel);
  RecordWriter writer(session, channel, items);
  if (!walk_template(t, writer))
    raise(io_failure(IoKind::DataFormat, error_code::kBrokenTemplate, channel.name()));
  writer.finish();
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
  const Template& t = template_for(format, channel);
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

int run_program(const std::function<void()>& dialogue, std::istream& in, std::ostream& out) {
  Session session(in, out);
  bool failure_reported = false;
  try {
    dialogue();
  } catch (const FailureError& error) {
    session.write_failure_report(error.failure());
    failure_reported = true;
  } catch (const detail::StopRequest&) {
    session.write_stop_message();
  }
  session.end_run(failure_reported);
  // A script must be able to tell a run that ended in a failure report from
  // one that ended normally or at the exit command.
  return failure_reported ? 1 : 0;
}

int run_program(const std::function<void()>& dialogue) { return run_program(dialogue, std::cin, std::cout); }

}  // namespace console
