// The entry point of a program in a page: the program's own main (renamed
// at compile time), then exit() with its status. Without the explicit exit
// a program that waited for input would end unseen by the page. The
// program's own path is /usr/bin/<name>, as installed, so that it finds its
// data in /usr/share/rfkit/<name>/, where the build puts it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int rfkit_program_main(int argc, char** argv);
extern const char rfkit_page_program[];

int main(int argc, char** argv) {
  // The in-memory file system starts with a mask of 0777, which would make
  // every new file unwritable; 022 is what a shell gives a program.
  ::umask(022);
  const std::string self = std::string("/usr/bin/") + rfkit_page_program;
  ::symlink(self.c_str(), "/proc/self/exe");
  std::exit(rfkit_program_main(argc, argv));
}
