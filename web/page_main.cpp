// The entry point of a program in a page: the program's own main (renamed
// at compile time), then exit() with its status. Without the explicit exit
// a program that waited for input would end unseen by the page.
#include <sys/stat.h>

#include <cstdlib>

int rfkit_program_main(int argc, char** argv);

int main(int argc, char** argv) {
  // The in-memory file system starts with a mask of 0777, which would make
  // every new file unwritable; 022 is what a shell gives a program.
  ::umask(022);
  std::exit(rfkit_program_main(argc, argv));
}
