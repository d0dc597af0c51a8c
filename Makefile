# Two commands for users:
#   make run P=<program>   build as needed, then start that program here
#   make test              build everything and run every test
# SANITIZE=1 builds and tests in build-sanitize/ with ASan and UBSan.
# CXX=clang++ picks the compiler (each compiler gets its own build folder).
# make fuzz builds the libFuzzer targets with clang++ in build-fuzz/;
# make fuzz-smoke runs each of them for FUZZ_SECONDS (60) from its seed corpus.

P ?= matchchart
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SANITIZE),1)
BUILD ?= build-sanitize
CMAKE_FLAGS += -DRFKIT_SANITIZE=ON
else
BUILD ?= build
endif
ifeq ($(WERROR),1)
CMAKE_FLAGS += -DRFKIT_WERROR=ON
endif
ifneq ($(origin CXX),default)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER=$(CXX)
endif
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all build configure run test install uninstall clean fuzz fuzz-smoke

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/bin/$(P)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

PREFIX ?= /usr/local
PROGRAMS := $(shell grep '^[a-z]' programs/programs.txt)

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	for p in $(PROGRAMS); do \
	  rm -f $(DESTDIR)$(PREFIX)/bin/$$p $(DESTDIR)$(PREFIX)/share/man/man1/$$p.1; \
	done

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DRFKIT_FUZZ=ON

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)

fuzz-smoke: fuzz
	fuzz/smoke.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-clang build-fuzz
