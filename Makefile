# The two commands of the README: `make demo` and `make check`.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja
RELEASE = build/release
ASAN = build/asan
TSAN = build/tsan
FUZZ = build/fuzz
DEMO_GAME = build/demo-game

.PHONY: all deps build demo demo-art bench check check-release check-asan check-tsan check-fuzz clean format

all: build

deps:
	@./scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

demo: build
	rm -rf $(DEMO_GAME)
	$(RELEASE)/bin/vornu-tool game build demo $(DEMO_GAME)
	./scripts/run-demo $(RELEASE)/bin/vornu $(DEMO_GAME)

# Draws the demo's pictures again into demo/graphic (they are committed).
demo-art: build
	$(RELEASE)/bin/demo-art demo/graphic

bench: build
	$(RELEASE)/bin/vornu_bench

check: deps check-release check-asan check-tsan check-fuzz
	@echo "make check: all suites passed"

check-release: build
	ctest --test-dir $(RELEASE) -j $(JOBS) --output-on-failure

check-asan: deps
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVORNU_SANITIZE=address,undefined
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) -j $(JOBS) --output-on-failure

check-tsan: deps
	cmake -S . -B $(TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNU_SANITIZE=thread
	cmake --build $(TSAN) -j $(JOBS) --target thread_tests
	ctest --test-dir $(TSAN) -L threads --output-on-failure

check-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNU_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS)
	ctest --test-dir $(FUZZ) -j $(JOBS) --output-on-failure

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
