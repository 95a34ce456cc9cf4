#!/usr/bin/env bash
# Installs whatever Debian packages of tools/packages.txt are missing; a warm machine pays nothing.
# When another package install holds apt's lock (a fresh desktop runs its automatic updates), it
# waits for the lock, saying so, instead of failing at once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done < "$here/packages.txt"
lock_timeout=900   # seconds
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

# apt-get, waiting for apt's lock when another package install holds it: a first try that does not
# wait tells whether it is held; then the notice, and apt waits for the lock itself.
apt_get() {
  local output status=0
  output=$("${sudo_cmd[@]}" apt-get "$@" 2>&1) || status=$?
  if ((status != 0)) && grep -q "Could not get lock" <<<"$output"; then
    echo "Another package install holds apt's lock (a desktop's automatic updates?): waiting for it to finish, up to $((lock_timeout / 60)) minutes..."
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$lock_timeout" "$@"
    return
  fi
  [[ -n "$output" ]] && printf '%s\n' "$output" >&2
  return "$status"
}

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  echo "(when another package install is running, this waits for it to finish)"
  apt_get update -qq
  DEBIAN_FRONTEND=noninteractive apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
