# The two commands a newcomer needs: `make run` and `make test`. Both install what is
# missing first (Debian packages only, see scripts/install-deps).

.PHONY: run showcase test bench soak clean deps release contact-sheet

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: release
	./build/release/src/app/greylamp $(ARGS)

# The standalone inventory screen, in its own window.
showcase: release
	./build/release/src/showcase/greylamp-showcase $(ARGS)

test: release
	ctest --preset release
	@cmake --preset asan-ubsan >/dev/null
	@cmake --build --preset asan-ubsan
	ctest --preset asan-ubsan

bench: release
	./build/release/bench/greylamp_bench
	./build/release/bench/greylamp_window_bench

# A million random steps under address and undefined-behaviour sanitizers, with figures.
soak: deps
	@cmake --preset asan-ubsan >/dev/null
	@cmake --build --preset asan-ubsan --target greylamp-soak
	./build/asan-ubsan/tests/greylamp-soak --steps 1000000 --seeds 20

# One labelled sheet of every picture, for review.
contact-sheet: release
	scripts/build-art --contact-sheet build/contact-sheet.png build/release/assets
	@echo "wrote build/contact-sheet.png"

clean:
	rm -rf build
