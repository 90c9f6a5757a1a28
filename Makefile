# Two commands do all the set-up: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
JOBS ?= $(shell nproc)
EXAMPLE ?= examples/office_building.dat
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
FUZZ_JOBS ?= 4
FUZZ_TARGETS = project_file library_file analyse_draw

.PHONY: all bootstrap build run test asan bench fuzz clean release package format format-check

all: build

bootstrap:
	@scripts/bootstrap build

# Warnings are errors in every build made here (and so in CI); a plain cmake leaves them
# warnings. The caches depend on this file, so a changed setting here reaches them.
$(BUILD)/CMakeCache.txt: Makefile | bootstrap
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORIMO_WERROR=ON
	@touch $@

build: bootstrap $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/src/gui/korimo ]; then $(BUILD)/src/gui/korimo "$(EXAMPLE)"; \
	else $(BUILD)/src/cli/korimo-cli show "$(EXAMPLE)"; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: Makefile | bootstrap
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORIMO_SANITIZE=ON \
	  -DKORIMO_BUILD_BENCH=OFF -DKORIMO_WERROR=ON
	@touch $@

asan: bootstrap $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Seeds are project and library files only (examples/*.dat, tests/data, the kept
# corpus), so no source text drifts into the corpus.
# Each target runs FUZZ_SECONDS on FUZZ_JOBS processes; the corpus grows in
# $(FUZZ_BUILD)/corpus, crashes land in $(FUZZ_BUILD)/crashes (keep real ones in
# tests/data/fuzz-regressions so every test run replays them).
fuzz:
	@scripts/bootstrap build fuzz
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORIMO_FUZZ=ON -DKORIMO_BUILD_GUI=OFF -DKORIMO_BUILD_BENCH=OFF \
	  -DKORIMO_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@mkdir -p $(FUZZ_BUILD)/seeds && cp examples/*.dat $(FUZZ_BUILD)/seeds/
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t $(FUZZ_BUILD)/corpus/$$t tests/data $(FUZZ_BUILD)/seeds fuzz/corpus/$$t \
	    -fork=$(FUZZ_JOBS) -max_total_time=$(FUZZ_SECONDS) -malloc_limit_mb=256 \
	    -rss_limit_mb=2048 -timeout=5 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/; \
	done

# The optimised build a distribution makes: everything (tests and benchmarks too),
# installed under /usr, which `make package` turns into a .deb.
$(RELEASE_BUILD)/CMakeCache.txt: Makefile | bootstrap
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DKORIMO_WERROR=ON
	@touch $@

release: bootstrap $(RELEASE_BUILD)/CMakeCache.txt
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# cpack installs through the build's preinstall step, which builds everything first.
package: release
	@scripts/bootstrap package
	cd $(RELEASE_BUILD) && cpack -G DEB
	@ls $(RELEASE_BUILD)/korimo_*.deb

# Our C++ sources as git tracks them, checked against .clang-format (a git checkout
# is needed to know which files are ours).
FORMAT_FILES = git rev-parse --git-dir >/dev/null && git ls-files -z -- '*.cpp' '*.h'

format:
	@scripts/bootstrap format
	@$(FORMAT_FILES) | xargs -0 -r clang-format -i

format-check:
	@scripts/bootstrap format
	@$(FORMAT_FILES) | xargs -0 -r clang-format --dry-run --Werror --ferror-limit=1 || \
	  { echo "format-check: the files above differ from .clang-format (make format fixes them)"; exit 1; }

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD)
