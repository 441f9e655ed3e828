# Brevanto: `make run` builds and starts the program, `make test` builds and runs every test,
# `make install` installs it (PREFIX, default /usr/local), `make deb` builds the Debian package.
# They install the Debian packages they need first, when any is missing.
BUILD    ?= build
BUILD_RELEASE ?= build-release
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=

DEB_PACKAGES := cmake g++ make libgtest-dev libgmock-dev qt6-base-dev libgl-dev \
                at-spi2-core python3-pyatspi dbus-x11 xvfb \
                fonts-wine fonts-liberation2 libfontconfig-dev libbenchmark-dev \
                desktop-file-utils appstream file man-db dpkg-dev \
                locales python3-fluids x11-utils

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build run test install deb bench sanitize fuzz format format-check clean

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q $$missing; \
	fi

# Warnings are errors in our builds (a plain cmake build leaves them warnings).
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANTO_WERROR=ON $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	@grep -q '^BREVANTO_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DBREVANTO_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/app/brevanto

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Release build (-O3) with every test, then brevanto_<version>_amd64.deb in $(BUILD_RELEASE).
deb:
	$(MAKE) test BUILD=$(BUILD_RELEASE) CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)"
	cd $(BUILD_RELEASE) && cpack -G DEB

# Engine micro-benchmarks (Google Benchmark); never part of the tests.
bench: build
	./$(BUILD)/bench/brevanto_bench
	./$(BUILD)/bench/brevanto_size_bench
	/usr/bin/python3 bench/fluids_per_call.py

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DBREVANTO_SANITIZE=ON"

# libFuzzer targets of the number texts and of GetDelimitedField, FUZZ_SECONDS (30) each.
fuzz:
	bash fuzz/run.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails when a tracked file differs from what `make format` would write.
format-check:
	@command -v clang-format >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive \
	  apt-get -o DPkg::Lock::Timeout=300 install -y -q clang-format
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_RELEASE) build-asan build-clang
