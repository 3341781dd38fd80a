# The two commands of a fresh machine:
#   make run    installs what building and running the program needs, builds
#               Tarnby and starts it
#   make test   installs what every test stage needs, builds and runs them all
#               (scripts/run-tests.sh; STAGES="windows package" runs those alone)
# Each target installs the package groups it needs and no more
# (scripts/install-deps.sh --list GROUP shows a group's packages).
BUILD_DIR ?= build

WIN32_BUILD_DIR ?= build-win32

DEPS = bash scripts/install-deps.sh

.PHONY: run test build program deps bench format windows package

# Every group.
deps:
	@$(DEPS)

# The program alone (no tests, no benchmarks): what `make run` builds.
$(BUILD_DIR)/build.ninja:
	@$(DEPS) build
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARNBY_BUILD_TESTS=OFF -DTARNBY_BUILD_BENCH=OFF

# The program alone, and what it needs.
program: $(BUILD_DIR)/build.ninja
	@$(DEPS) build
	cmake --build $(BUILD_DIR) --target tarnby

run: program
	$(BUILD_DIR)/src/app/tarnby

# Everything: the program, the tests and the benchmarks.
build:
	@$(DEPS) build test
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARNBY_BUILD_TESTS=ON -DTARNBY_BUILD_BENCH=ON
	cmake --build $(BUILD_DIR)

# The 32-bit Windows program, cross-built: $(WIN32_BUILD_DIR)/src/app/tarnby.exe,
# one file that runs from any folder on Windows XP and later, with the user
# guide beside it. It builds on every machine, whether or not its Wine can run
# 32-bit programs.
windows:
	@$(DEPS) build windows
	cmake -S . -B $(WIN32_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
	cmake --build $(WIN32_BUILD_DIR) --target tarnby
	@echo "The Windows program: $(WIN32_BUILD_DIR)/src/app/tarnby.exe"

test:
	@$(DEPS)
	bash scripts/run-tests.sh $(STAGES)

bench: build
	bash scripts/run-bench.sh $(BUILD_DIR)

format:
	find src tests bench fuzz res \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

# The packages users install, in $(PACKAGE_DIR): the .deb always, and the
# Windows setup and portable zip where the mingw-w64 cross compiler is.
PACKAGE_DIR ?= build-package

package:
	@$(DEPS) build windows package
	bash scripts/make-packages.sh $(PACKAGE_DIR)
