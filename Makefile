# Velmora: `make run` starts the program, `make test` runs the test suite.
BUILD_DIR ?= build
RUN_DIR   := $(BUILD_DIR)/run
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps configure build run test bench fuzz format clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); \
	fi

build: configure
	cmake --build $(BUILD_DIR)

# The program reads velmora.yml from its working folder; start it in one that holds the example.
run: build
	@mkdir -p $(RUN_DIR)
	@[ -f $(RUN_DIR)/velmora.yml ] || cp examples/velmora.yml $(RUN_DIR)/velmora.yml
	cd $(RUN_DIR) && ../velmora

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j 2

# The real-footage tracker benchmark reads the sample videos of opencv-doc.
bench: configure
	@scripts/install-deps.sh opencv-doc
	cmake --build $(BUILD_DIR) --target benchmarks
	@scripts/run-benchmarks.sh $(BUILD_DIR)/bench

# libFuzzer on the ground-truth loaders, FUZZ_SECONDS (default 60) per target.
FUZZ_DIR ?= build-fuzz
fuzz:
	@scripts/install-deps.sh clang libclang-rt-14-dev
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  cmake -S . -B $(FUZZ_DIR) -G Ninja -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++; \
	fi
	cmake --build $(FUZZ_DIR)
	@scripts/fuzz.sh $(FUZZ_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
