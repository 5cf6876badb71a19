# The two commands a newcomer needs: `make run` and `make test`. Both install what is
# missing first (Debian packages only, see scripts/install-deps).

.PHONY: run showcase test bench soak sim fuzz fuzz-build clean deps release contact-sheet install read-through catalogue

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: release
	./build/release/src/app/greylamp $(ARGS)

# The game, its pictures and music, its desktop entry, AppStream record and icons under
# PREFIX (bin/, share/); DESTDIR=DIR stages the same tree inside DIR for a package.
PREFIX ?= /usr/local
install: release
	cmake --install build/release --prefix "$(PREFIX)"

# The standalone inventory screen, in its own window.
showcase: release
	./build/release/src/showcase/greylamp-showcase $(ARGS)

test: release fuzz-build
	ctest --preset release
	@cmake --preset asan-ubsan >/dev/null
	@cmake --build --preset asan-ubsan
	ctest --preset asan-ubsan
	@fuzz/run-fuzz build/fuzz $(TEST_FUZZ_SECONDS)

bench: release
	./build/release/bench/greylamp_bench
	./build/release/bench/greylamp_sim_bench
	./build/release/bench/greylamp_window_bench

# Under address and undefined-behaviour sanitizers, with figures: a million random steps,
# then the purposeful player carrying each plan in turn out of the park.
soak: deps
	@cmake --preset asan-ubsan >/dev/null
	@cmake --build --preset asan-ubsan --target greylamp-soak
	./build/asan-ubsan/tests/greylamp-soak --policy all --steps 1000000 --seeds 20 \
	  --purposeful-steps 200000 --purposeful-seeds 10

# Whole runs played headless by every player on every difficulty, with the figures; for
# files add ARGS="--csv FILE --json FILE", for fewer ARGS="--policy tunnel --difficulty 绝望".
SIM_RUNS ?= 1000
SIM_JOBS ?= 4
sim: release
	./build/release/src/tools/sim/greylamp-sim --runs $(SIM_RUNS) --jobs $(SIM_JOBS) $(ARGS)

# The loaders, the text tags and the driver's lines under libFuzzer with address and
# undefined-behaviour sanitizers: all four at once for FUZZ_SECONDS, FUZZ_WORKERS processes
# each. Built by clang, whose libFuzzer it is, and without Qt, which nothing fuzzed needs.
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
TEST_FUZZ_SECONDS ?= 5

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGREYLAMP_FUZZ=ON -DGREYLAMP_BUILD_UI=OFF -DGREYLAMP_BUILD_BENCH=OFF >/dev/null
	@cmake --build build/fuzz --target greylamp-fuzz

fuzz: fuzz-build
	@fuzz/run-fuzz build/fuzz $(FUZZ_SECONDS) --workers $(FUZZ_WORKERS)

# The whole story as one document, in play order, from content/ (see content/README.md).
# The whole story as one draft; LANG=en writes the English one beside it (a missing line is
# shown in Chinese and marked). Only LANG=en exactly: a locale such as en_US.UTF-8 in the
# environment leaves the Chinese draft.
read-through:
	@python3 scripts/content.py read-through content build/read-through/story.md \
	  --flags src/game/core/flag_keys.def
	@if [ "$(LANG)" = en ]; then python3 scripts/content.py read-through content \
	  build/read-through/story.en.md --po po/en.po --lang en --flags src/game/core/flag_keys.def; fi

# The translators' template made anew from content/, and each po/LANG.po brought up to date
# with it (new texts added empty, changed ones marked fuzzy), as gettext's tools do.
catalogue:
	@python3 scripts/content.py catalogue content build/po/greylamp.pot --flags src/game/core/flag_keys.def
	@for po in po/*.po; do msgmerge --quiet --update --backup=none --no-wrap "$$po" build/po/greylamp.pot; done

# One labelled sheet of every picture, for review.
contact-sheet: release
	scripts/build-art --contact-sheet build/contact-sheet.png build/release/assets
	@echo "wrote build/contact-sheet.png"

clean:
	rm -rf build
