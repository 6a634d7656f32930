# make run   - install what is missing, build, start the program
# make test  - install what is missing, build with sanitizers and warnings as errors, run every test
# make bench - build, then time the sheets, the main window's growth, the print jobs' slices, the list row shifts, the CSV list files and the clone reads and writes (the README says what each prints)
JOBS ?= $(shell nproc)

.PHONY: deps run test build build-test bench clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	./build/r5520

build-test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DR5520_SANITIZE=ON -DR5520_WERROR=ON
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	./build/bench/sheet_bench
	./build/bench/print_bench
	./build/bench/row_bench
	./build/bench/csv_bench
	./build/bench/clone_bench

clean:
	rm -rf build build-test
