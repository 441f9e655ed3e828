# Brevanto: `make run` builds and starts the program, `make test` builds and runs every test,
# `make install` installs it (PREFIX, default /usr/local), `make deb` builds the Debian package.
# They install the Debian packages they need first, when any is missing.
BUILD    ?= build
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=

DEB_PACKAGES := cmake g++ make libgtest-dev libgmock-dev qt6-base-dev libgl-dev \
                at-spi2-core python3-pyatspi dbus-x11 xvfb \
                fonts-wine fonts-liberation2 libfontconfig-dev libbenchmark-dev \
                desktop-file-utils appstream file man-db dpkg-dev \
                locales python3-fluids libfast-float-dev \
                orca procps speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox xdotool x11-utils \
                poppler-utils
# Only for `make sanitize`, `make fuzz`, `make format-check` and the package check; CI installs
# them together with the list above in one go (`make ci-deps`).
CI_PACKAGES  := clang libclang-rt-14-dev clang-format lintian mold
EXTRA_PACKAGES ?=
# Only for `make web-test` and `make web`: Debian's emscripten (it runs offline from its own prebuilt system
# libraries), GoogleTest's sources to build for WebAssembly, fast_float.
# `make web` copies the window's font (Tahoma, from fonts-wine) into the site.
WEB_PACKAGES := emscripten googletest libfast-float-dev cmake make fonts-wine

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps ci-deps build run test install deb bench sanitize fuzz format format-check clean \
        web-test web web-browser-test web-bench

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q $$missing; \
	fi

# Everything CI needs, in one apt-get transaction.
ci-deps:
	$(MAKE) deps EXTRA_PACKAGES="$(CI_PACKAGES) $(WEB_PACKAGES) $(BROWSER_PACKAGES)"
	$(NPM_DEPS)

# Warnings are errors in our builds (a plain cmake build leaves them warnings). The build is a
# Debian package build: dpkg-buildflags' CPPFLAGS, CXXFLAGS and LDFLAGS with all hardening
# (fortified functions, stack protector, read-only relocations bound at start-up), so the tests
# run on the binaries the .deb ships. PACKAGING_FLAGS=no leaves them out (the sanitizer build).
PACKAGING_FLAGS ?= yes
DPKG_FLAG = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
ifeq ($(PACKAGING_FLAGS),yes)
FLAG_ARGS = -DCMAKE_CXX_FLAGS="$$($(DPKG_FLAG) CPPFLAGS) $$($(DPKG_FLAG) CXXFLAGS)" \
            -DCMAKE_EXE_LINKER_FLAGS="$$($(DPKG_FLAG) LDFLAGS)" \
            -DCMAKE_SHARED_LINKER_FLAGS="$$($(DPKG_FLAG) LDFLAGS)" \
            -DCMAKE_MODULE_LINKER_FLAGS="$$($(DPKG_FLAG) LDFLAGS)"
endif
# The linker: mold where it is installed (CI installs it), else the compiler's default.
LINKER ?= $(shell command -v ld.mold >/dev/null 2>&1 && echo mold)
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANTO_WERROR=ON $(FLAG_ARGS) \
	  -DBREVANTO_LINKER=$(LINKER) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	@grep -q '^BREVANTO_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DBREVANTO_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/app/brevanto

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# brevanto_<version>_amd64.deb in $(BUILD), packed from the build the tests have just passed on.
deb: test
	cd $(BUILD) && cpack -G DEB

# Engine micro-benchmarks (Google Benchmark) and the start-up's instruction count against a bare
# Qt window (callgrind); never part of the tests.
bench: build
	$(MAKE) deps EXTRA_PACKAGES=valgrind
	./$(BUILD)/bench/brevanto_bench
	./$(BUILD)/bench/brevanto_size_bench
	sh bench/size_instructions.sh ./$(BUILD)/src/sizecli/brevanto-size
	/usr/bin/python3 bench/fluids_per_call.py
	bash bench/startup.sh $(BUILD)/src/app/brevanto $(BUILD)/bench/brevanto_bare_window
	$(MAKE) web-bench

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang (so this
# is also the clang build, its warnings errors as in every build of ours). At -O1 with line tables
# only, as sanitizer builds usually are: a report still names every frame's file and line, and
# the build costs less than at -O2 -g. Each test program runs as one test, all its cases in one
# process: under the sanitizers a process's start and its leak check at exit cost about a tenth
# of a second of CPU, over a thousand cases. The cases still run one by one in the other build.
# The benchmarks, which no test runs, are left out here (the other build compiles them).
SANITIZE_BUILD_FLAGS := -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
                        -DBREVANTO_TEST_WHOLE_PROGRAMS=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
sanitize:
	$(MAKE) deps EXTRA_PACKAGES="clang libclang-rt-14-dev"
	$(MAKE) test BUILD=build-asan PACKAGING_FLAGS=no \
	  CMAKE_FLAGS='-DBREVANTO_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ $(SANITIZE_BUILD_FLAGS) $(CMAKE_FLAGS)'

# libFuzzer targets of the number texts, GetDelimitedField and the CSV reader, FUZZ_SECONDS (30)
# each.
fuzz:
	bash fuzz/run.sh

# The Qt-free libraries and their tests compiled to WebAssembly and run under node (ctest's
# emulator), and the static site (`make web`), from one build: the site's modules are linked
# from the very objects the tests ran on, and nothing is compiled twice. Debian's em++ needs
# Debian's acorn on NODE_PATH; node 18 and later need --no-experimental-fetch for the glue of
# emscripten 3.1.6, which would fetch() the .wasm file.
# The objects are compiled at the page's -Oz. The test programs are linked at -O1, which leaves
# out binaryen's whole-program passes: about ten CPU seconds a test program, where the tests then
# run at most a few seconds slower; the site's modules are linked at -Oz (web/CMakeLists.txt).
WEB_BUILD ?= build-web
WEB_PAGE_BUILD ?= build-web-page
WEB_SITE ?= $(WEB_PAGE_BUILD)/site
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_CONFIGURE = $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DBREVANTO_WERROR=ON -DBREVANTO_WITH_QT=OFF -DBREVANTO_WITH_SIZECLI=ON \
	  -DBREVANTO_GTEST_SOURCE=/usr/src/googletest \
	  "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-O1 \
	  -DBREVANTO_WASM_EXCEPTIONS=ON -DBREVANTO_SITE_DIR=$(abspath $(WEB_SITE)) \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node);--no-experimental-fetch"
web-test:
	$(MAKE) deps DEB_PACKAGES="$(WEB_PACKAGES)"
	$(WEB_CONFIGURE)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)

# The static site: the page, its WebAssembly modules (Release, -Oz, WebAssembly's own exceptions:
# no trip out to JavaScript around every call that may throw), the window's font and pictures,
# in one folder any static web server can serve (see the README). The tests run under node on
# the same objects, so after `make web-test` only the site's folder is written.
web:
	$(MAKE) deps DEB_PACKAGES="$(WEB_PACKAGES)"
	$(WEB_CONFIGURE)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target brevanto_site
	@echo "Site: $(abspath $(WEB_SITE))"

# --- The page in the browser -----------------------------------------------------------------
# The built site (`make web`) in Debian's headless Chromium, driven by playwright-core (pinned in
# web/test/package-lock.json, installed with npm ci; no browser is downloaded), served on
# 127.0.0.1 only: every action script of web/replay/scripts replayed with real keys and clicks
# and held, box by box after every action, to the native driver brevanto-replay; the boxes'
# names, the live region and the alerts in Chromium's accessibility tree; a CSV batch sized in
# the page against brevanto-size; the page started again offline. Then the site's batch module
# under node against the native brevanto-size, byte for byte. (The site's page module is the one
# `make web-test` drove under node with its recording host: the same build, the same file.)
# npm comes with some builds of nodejs (and conflicts with Debian's npm there): Debian's npm is
# installed only where no npm is found.
BROWSER_PACKAGES := chromium-headless-shell nodejs
NPM_DEPS = command -v npm >/dev/null || $(MAKE) deps DEB_PACKAGES=npm
WEB_TEST_DIR := web/test
web-browser-test: build web
	$(MAKE) deps DEB_PACKAGES="$(BROWSER_PACKAGES)"
	$(NPM_DEPS)
	cd $(WEB_TEST_DIR) && npm ci --no-audit --no-fund --loglevel=error
	BREVANTO_SIZE=$(abspath $(BUILD)/src/sizecli/brevanto-size) node $(WEB_TEST_DIR)/replay.test.js \
	  $(WEB_SITE) $(BUILD)/web/replay/brevanto-replay web/replay/scripts
	node --no-experimental-fetch web/batch/batch_test.js $(WEB_SITE)/brevanto_batch.js \
	  $(BUILD)/src/sizecli/brevanto-size web/batch/samples

# The page's weight (gzip -9) and its time to first render in headless Chromium, cold and warm.
web-bench: web
	$(MAKE) deps DEB_PACKAGES="$(BROWSER_PACKAGES)"
	$(NPM_DEPS)
	cd $(WEB_TEST_DIR) && npm ci --no-audit --no-fund --loglevel=error
	node bench/web/page.js $(WEB_SITE) 9

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails when a tracked file differs from what `make format` would write.
format-check:
	@command -v clang-format >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive \
	  apt-get -o DPkg::Lock::Timeout=300 install -y -q clang-format
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_BUILD) $(WEB_PAGE_BUILD)
