# The two commands of a fresh machine:
#   make run    installs what is missing, builds Tarnby and starts it
#   make test   installs what is missing, builds and runs every test stage
#               (scripts/run-tests.sh; STAGES="windows package" runs those alone)
BUILD_DIR ?= build

WIN32_BUILD_DIR ?= build-win32

.PHONY: run test build program deps bench format windows

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Everything: the program, the tests and the benchmarks.
build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

# The program alone, and what it needs.
program: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) --target tarnby

# The 32-bit Windows program, cross-built: $(WIN32_BUILD_DIR)/src/app/tarnby.exe,
# one file that runs from any folder on Windows XP and later. It builds on
# every machine, whether or not its Wine can run 32-bit programs.
windows: deps
	cmake -S . -B $(WIN32_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
	cmake --build $(WIN32_BUILD_DIR) --target tarnby
	@echo "The Windows program: $(WIN32_BUILD_DIR)/src/app/tarnby.exe"

run: program
	$(BUILD_DIR)/src/app/tarnby

test: deps
	bash scripts/run-tests.sh $(STAGES)

bench: build
	bash scripts/run-bench.sh $(BUILD_DIR)

format:
	find src tests bench fuzz res \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

# The packages users install, in $(PACKAGE_DIR): the .deb always, and the
# Windows setup and portable zip where the mingw-w64 cross compiler is.
PACKAGE_DIR ?= build-package

.PHONY: package
package: deps
	bash scripts/make-packages.sh $(PACKAGE_DIR)
