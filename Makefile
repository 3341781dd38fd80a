# The two commands of a fresh machine:
#   make run    installs what is missing, builds Tarnby and starts it
#   make test   installs what is missing, builds and runs every test
BUILD_DIR ?= build

WIN32_BUILD_DIR ?= build-win32

.PHONY: run test build deps bench format windows

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR)

# The 32-bit Windows program, cross-built: $(WIN32_BUILD_DIR)/src/app/tarnby.exe
windows: deps
	cmake -S . -B $(WIN32_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
	cmake --build $(WIN32_BUILD_DIR)

run: build
	$(BUILD_DIR)/src/app/tarnby

test: deps
	bash scripts/run-tests.sh

bench: build
	bash scripts/run-bench.sh $(BUILD_DIR)

format:
	find src tests bench fuzz res \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i
