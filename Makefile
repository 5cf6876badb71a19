# The two commands a newcomer needs: `make run` and `make test`. Both install what is
# missing first (Debian packages only, see scripts/install-deps).

.PHONY: run test bench soak clean deps release sanitize

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: release
	./build/release/src/app/greylamp $(ARGS)

test: release
	ctest --preset release
	@cmake --preset asan-ubsan >/dev/null
	@cmake --build --preset asan-ubsan
	ctest --preset asan-ubsan

bench: release
	./build/release/bench/greylamp_bench

clean:
	rm -rf build
