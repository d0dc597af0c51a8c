# Two commands for users:
#   make run P=<program>   set up and build what that program needs, then start it here
#                          (P=web: the pages, served on http://127.0.0.1:8000/; PORT=...)
#   make test              set up and build everything and run every test
# Both first install the Debian packages they need (setup/packages; SETUP=0 skips it).
#
# Options, each taking effect in an existing build folder too (the folder is
# configured again when they differ from the last configure):
#   WERROR=1     warnings are errors
#   SANITIZE=1   AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
#   CXX=clang++  the compiler
#   BUILD=dir    the build folder (build/ by default)
#   ARGS=...     arguments for make run's program
# make web builds the pages and the WebAssembly programs in build-web/ (WEB_BUILD=dir);
# make test runs their tests too, with or without SANITIZE, in that one folder.
# make fuzz builds the libFuzzer targets with clang++ in build-fuzz/;
# make fuzz-smoke runs each of them for FUZZ_SECONDS (60) from its seed corpus.

PROGRAMS := $(shell grep '^[a-z]' programs/programs.txt)
P ?= matchchart
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SETUP ?= 1

ifeq ($(SANITIZE),1)
BUILD ?= build-sanitize
else
BUILD ?= build
endif
# Leaks that belong to system libraries, not to the suite (see the file).
ifeq ($(SANITIZE),1)
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/sanitizer/leaks.supp:print_suppressions=0
endif
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

CMAKE_FLAGS := $(GENERATOR) -DRFKIT_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF) \
  -DRFKIT_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF)
ifneq ($(origin CXX),default)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER=$(CXX)
PACKAGE_SETS_CXX := $(if $(findstring clang,$(CXX)),clang)
endif

# ensure = setup/ensure-packages <sets>, unless SETUP=0
ensure = $(if $(filter 0,$(SETUP)),@true,@setup/ensure-packages $(1))
# configure = (re)configure $(BUILD) when needed; $(1) is where its output goes
configure = @cmake/configure.sh $(BUILD) "$(1)" $(CMAKE_FLAGS)

WEB_BUILD ?= build-web
PORT ?= 8000

.PHONY: all build run test install uninstall clean fuzz fuzz-smoke web web-test

all: build

build:
	$(call ensure,run $(PACKAGE_SETS_CXX))
	$(call configure,)
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its libraries are built, with the build's own output
# shown only when it fails. The program runs in the caller's directory.
run:
ifeq ($(P),web)
	$(call ensure,run web)
	@JOBS=$(JOBS) web/build.sh $(WEB_BUILD)
	@node web/serve.js $(WEB_BUILD)/site $(PORT)
else
	@case " $(PROGRAMS) " in *" $(P) "*) ;; \
	  *) echo "unknown program '$(P)'; one of: $(PROGRAMS) web" >&2; exit 2 ;; esac
	$(call ensure,run $(PACKAGE_SETS_CXX))
	$(call configure,$(BUILD)/make-run.log)
	@cmake --build $(BUILD) --target $(P) -j $(JOBS) >$(BUILD)/make-run.log 2>&1 || \
	  { cat $(BUILD)/make-run.log >&2; exit 1; }
	@./$(BUILD)/bin/$(P) $(ARGS)
endif

test:
	$(call ensure,run test $(PACKAGE_SETS_CXX))
	$(call configure,)
	@grep -q '^RFKIT_TESTS_BUILT:INTERNAL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DBUILD_TESTING=ON >/dev/null
	@grep -q '^RFKIT_TESTS_BUILT:INTERNAL=ON' $(BUILD)/CMakeCache.txt || \
	  { echo "GoogleTest was not found: the tests cannot be built (see setup/packages)" >&2; exit 1; }
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test

# The site for the browser, and its tests (the transcripts under Node and in
# headless Chromium, the pages' numbers against the command line).
web:
	$(call ensure,run web)
	@JOBS=$(JOBS) web/build.sh $(WEB_BUILD)
	@echo "rfkit: the site is in $(WEB_BUILD)/site (make run P=web serves it)"

web-test:
	$(call ensure,run web)
	@JOBS=$(JOBS) web/build.sh $(WEB_BUILD)
	@RFKIT_NATIVE_BIN=$(CURDIR)/$(BUILD)/bin web/test.sh $(WEB_BUILD)

PREFIX ?= /usr/local

install:
	$(call ensure,run $(PACKAGE_SETS_CXX))
	$(call configure,)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	for p in $(PROGRAMS); do \
	  rm -f $(DESTDIR)$(PREFIX)/bin/$$p $(DESTDIR)$(PREFIX)/share/man/man1/$$p.1; \
	done

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz:
	$(call ensure,run fuzz)
	@cmake/configure.sh $(FUZZ_BUILD) "" $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DRFKIT_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)

fuzz-smoke: fuzz
	fuzz/smoke.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-clang build-fuzz build-web
