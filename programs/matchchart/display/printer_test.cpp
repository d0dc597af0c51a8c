// The printer file: bytes appended unchanged, and the device error.
#include "programs/matchchart/display/printer.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "programs/matchchart/display/fault.hpp"

namespace matchchart::display {
namespace {

namespace fs = std::filesystem;

fs::path fresh_folder(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string("matchchart-printer-") + name + "-" +
                                              std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Printer, AppendsEveryByteUnchanged) {
  fs::path dir = fresh_folder("append");
  fs::path file = dir / Printer::kFileName;
  Printer printer(file.string());
  printer.printer_write(std::string("\x1b@\r\nA\0B\r\n", 9));
  printer.printer_write("second\r\n");
  EXPECT_EQ(contents(file), std::string("\x1b@\r\nA\0B\r\nsecond\r\n", 17));
  fs::remove_all(dir);
}

TEST(Printer, AFileThatCannotBeWrittenIsTheDeviceError) {
  fs::path dir = fresh_folder("blocked");
  fs::create_directories(dir / Printer::kFileName);  // a folder in the file's place
  Printer printer((dir / Printer::kFileName).string());
  try {
    printer.printer_write("x");
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number(), FaultNumber::PrinterDeviceError);
    EXPECT_EQ(fault.report(), "ERROR 57: PRINTER DEVICE ERROR");
  }
  fs::remove_all(dir);
}

// Nothing but a regular file at the very name is written: a symlink planted
// there (to a file that must not grow, or to nowhere) and a FIFO are
// refused with the reason, without blocking and without touching the target.
TEST(Printer, OnlyARegularFileAtTheNameIsAppendedTo) {
  fs::path dir = fresh_folder("planted");
  fs::path victim = dir / "victim";
  std::ofstream(victim) << "keep";
  struct Case {
    const char* what;
    std::string reason;
  };
  const Case kCases[] = {
      {"symlink", "it is a symbolic link, which is not followed; remove it or start in another folder"},
      {"dangling", "it is a symbolic link, which is not followed; remove it or start in another folder"},
      {"fifo", "it is not a regular file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::path file = dir / c.what / Printer::kFileName;
    fs::create_directories(file.parent_path());
    if (std::string(c.what) == "symlink") fs::create_symlink(victim, file);
    if (std::string(c.what) == "dangling") fs::create_symlink(dir / "nowhere", file);
    if (std::string(c.what) == "fifo") {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    try {
      Printer(file.string()).printer_write("x");
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), FaultNumber::PrinterDeviceError);
      EXPECT_EQ(fault.detail(), "cannot write the printer file " + file.string() + ": " + c.reason);
    }
  }
  EXPECT_EQ(contents(victim), "keep");
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace matchchart::display
