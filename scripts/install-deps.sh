#!/usr/bin/env bash
# Installs every Debian package Highway Throttle needs to build, test and play.
# Idempotent and quiet: does nothing when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config ccache
  libsdl2-dev libglm-dev libepoxy-dev libstb-dev libjpeg62-turbo-dev fonts-dejavu-core
  libopenal-dev libbullet-dev nlohmann-json3-dev libtinygltf-dev
  libcurl4-openssl-dev ca-certificates libsqlite3-dev libcpp-httplib-dev libssl-dev libgumbo-dev
  libnotify-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev libtsan2
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libgles2
  libfftw3-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
