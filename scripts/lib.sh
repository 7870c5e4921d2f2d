# Shared by scripts/test and scripts/run-demo: the packages the project needs and the build.

# Qt for the windows; Xvfb and xauth for what needs a real X server; fonts that the windows'
# pixels and screenshots can rely on (the condensed face stands in for the dialog face); the host
# editor's QScintilla; nlohmann-json for the language server's messages and Neovim and Emacs with
# Eglot, the clients its tests drive; GNU time for the peak memory that bench/lsp-memory reports;
# the Lazarus sources, whose widget-set folders the unit search is tested over and which is the
# declaration scanner's second corpus.
packages=(cmake ninja-build g++ clang libgtest-dev libgmock-dev libbenchmark-dev fpc-source-3.2.2
  lazarus-src-2.2 universal-ctags qt6-base-dev libqscintilla2-qt6-dev xvfb xauth fonts-dejavu-core
  fonts-dejavu-extra nlohmann-json3-dev neovim emacs-nox elpa-eglot time xdotool)

# Installs, as root with apt-get, the packages that are not installed yet.
install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build DIR TYPE SANITIZE: configures with warnings as errors and builds everything.
build() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DVELTRANE_WERROR=ON \
    -DVELTRANE_SANITIZE="$3"
  cmake --build "$1"
}
