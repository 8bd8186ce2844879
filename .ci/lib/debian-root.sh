# Sourced by the jobs of .ci/background that work in a fresh Debian root: a
# `debootstrap --variant=minbase` root in a temporary folder, holding a clone of the commit under
# test, with /proc, /dev, the cached .deb files and a compiler cache mounted.
#
# The cache folder keeps the freshly installed minimal root as a tarball (rebuilt when older than
# a week) and the downloaded .deb files; the root itself is always new. ZV_BARE_DEBIAN_CACHE moves
# the cache (default: ~/.cache/zorvane-ci). Set zv_job (the name in messages) before sourcing;
# then zv_root_setup <deb folder name> <compiler cache name>, and run_in_root to work inside.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
suite=bookworm
mirror=http://deb.debian.org/debian
cache=${ZV_BARE_DEBIAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvane-ci}
root_tarball=$cache/debian-$suite-minbase-root.tar

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
commit=$(git -C "$repo" rev-parse HEAD)
root=$(mktemp -d "${TMPDIR:-/tmp}/zv-$zv_job.XXXXXX")
mounts=()
cleanups=()  # commands run first at the end, newest first (a job's own undo steps)

# Unmounts in reverse order and removes the root, also after a failure or an interrupt. The root
# is removed only once nothing is mounted below it any more, so a mount that will not go away
# can never make `rm` reach into /dev or the cache.
zv_root_cleanup() {
  local status=$? i
  trap - EXIT INT TERM
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    "${sudo[@]}" umount -R "${mounts[i]}" 2>/dev/null || "${sudo[@]}" umount -R -l "${mounts[i]}" || true
  done
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "$zv_job: still mounted below $root; left in place" >&2
    status=1
  else
    "${sudo[@]}" rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap zv_root_cleanup EXIT
trap 'exit 130' INT TERM

bind() {  # bind <host path> <path inside the root>
  "${sudo[@]}" mkdir -p "$root$2"
  "${sudo[@]}" mount --rbind "$1" "$root$2"
  "${sudo[@]}" mount --make-rslave "$root$2"
  mounts+=("$root$2")
}

# zv_root_setup <deb folder> <compiler cache folder> [prepared root]: all below the cache
# folder. Jobs running at the same time each keep their own .deb folder (apt holds its archive
# lock for a whole install); a new folder starts with links to the files of the others. A
# prepared root (a tarball zv_root_save made, younger than a week) replaces the minimal one;
# zv_root_prepared says whether it did.
zv_root_prepared=0
zv_root_setup() {
  local debs=$cache/$1 compiles=$cache/$2 prepared=${3:+$cache/$3} t0=$SECONDS other
  "${sudo[@]}" mkdir -p "$cache" "$debs" "$compiles"
  if [ -n "$prepared" ] && [ -f "$prepared" ] && [ -z "$(find "$prepared" -mmin +10080)" ]; then
    "${sudo[@]}" tar -xpf "$prepared" -C "$root"
    zv_root_prepared=1
    echo "$zv_job: prepared $suite root unpacked from the cache in $((SECONDS - t0)) s"
    zv_root_mount "$debs" "$compiles"
    return
  fi
  # One job makes the missing tarball; one beside it waits and unpacks it.
  exec 8>"$cache/root.lock"
  flock 8
  if [ -f "$root_tarball" ] && [ -z "$(find "$root_tarball" -mmin +10080)" ]; then
    flock -u 8
    "${sudo[@]}" tar -xpf "$root_tarball" -C "$root"
    echo "$zv_job: minimal $suite root unpacked from the cache in $((SECONDS - t0)) s"
  else
    if ! "${sudo[@]}" debootstrap --variant=minbase "$suite" "$root" "$mirror" >/dev/null; then
      tail -n 20 "$root/debootstrap/debootstrap.log" >&2 || true
      exit 1
    fi
    "${sudo[@]}" tar -cpf "$root_tarball.part" -C "$root" .
    "${sudo[@]}" mv "$root_tarball.part" "$root_tarball"
    flock -u 8
    echo "$zv_job: minimal $suite root installed by debootstrap in $((SECONDS - t0)) s"
  fi
  exec 8>&-
  for other in "$cache"/debian-"$suite"-*debs; do
    [ "$other" != "$debs" ] && [ -d "$other" ] && { "${sudo[@]}" cp -nl "$other"/*.deb "$debs"/ 2>/dev/null || true; }
  done
  zv_root_mount "$debs" "$compiles"
}

# The root made ready for work: apt's files, /proc, /dev, the caches and the clone.
zv_root_mount() {  # zv_root_mount <deb folder> <compiler cache folder>
  local debs=$1 compiles=$2

  # mktemp made the folder for its owner alone (and the cached tarball kept that): apt's _apt
  # user could not enter the root.
  "${sudo[@]}" chmod 755 "$root"
  "${sudo[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The machine's trusted certificates too, for npm's downloads: where the network's TLS goes
  # through a proxy that signs with a certificate of its own, only the machine knows it.
  if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
    "${sudo[@]}" cp /etc/ssl/certs/ca-certificates.crt "$root/etc/zv-machine-ca.crt"
  fi
  # The root is thrown away afterwards: dpkg need not sync every file it unpacks.
  echo force-unsafe-io | "${sudo[@]}" tee "$root/etc/dpkg/dpkg.cfg.d/zv-unsafe-io" >/dev/null
  "${sudo[@]}" mkdir -p "$root/proc"
  "${sudo[@]}" mount -t proc proc "$root/proc"
  mounts+=("$root/proc")
  bind /dev /dev
  bind "$debs" /var/cache/apt/archives
  bind "$compiles" /var/cache/zv-ccache

  "${sudo[@]}" git clone --quiet --no-checkout "$repo" "$root/src/zorvane"
  "${sudo[@]}" git -C "$root/src/zorvane" -c advice.detachedHead=false checkout --quiet "$commit"
}

# zv_root_save <prepared root>: the root as it is now, without what is mounted in it and
# without the clone, as the tarball a later zv_root_setup unpacks; older ones of the same name
# stem (before the last '-') go.
zv_root_save() {
  local tarball=$cache/$1 excludes=(--exclude=./src) m t0=$SECONDS
  for m in "${mounts[@]}"; do excludes+=("--exclude=.${m#"$root"}"); done
  "${sudo[@]}" tar -cpf "$tarball.part.$$" "${excludes[@]}" -C "$root" .
  "${sudo[@]}" rm -f "${tarball%-*}"-*.tar
  "${sudo[@]}" mv "$tarball.part.$$" "$tarball"
  echo "$zv_job: the prepared root kept in the cache in $((SECONDS - t0)) s"
}

run_in_root() {  # run_in_root <what> <bash command>: in the root, timed
  local t=$SECONDS
  "${sudo[@]}" chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    CCACHE_DIR=/var/cache/zv-ccache CCACHE_MAXSIZE=3G CCACHE_BASEDIR=/src CCACHE_NOHASHDIR=1 \
    CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache \
    $([ -f "$root/etc/zv-machine-ca.crt" ] && echo NODE_EXTRA_CA_CERTS=/etc/zv-machine-ca.crt) \
    /bin/bash -c "$2"
  echo "$zv_job: $1 in $((SECONDS - t)) s"
}
