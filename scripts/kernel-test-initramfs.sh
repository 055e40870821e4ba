# Builds the kernel lane's initramfs: the static busybox, the kernel modules the lane
# needs in the order their dependencies ask for, and the init script. Sourced by
# scripts/kernel-test; the image is cached and made again when its inputs change.

# The modules the guest loads; their dependencies are added in front of them.
lane_modules=(
  virtio_pci 9pnet_virtio 9p
  hid uhid hid-generic hid-multitouch usbhid evdev uinput
  configfs dummy_hcd libcomposite usb_f_hid
)

# Several gadgets at once need a USB device controller each.
declare -A lane_module_parameters=([dummy_hcd]="num=4")

# Prints the dependency closure of the modules, each after what it needs.
module_order() {
  local release=$1
  shift
  local -A seen=()
  local ordered=()
  visit() {
    local module=$1 dependency
    [ -n "${seen[$module]:-}" ] && return
    seen[$module]=1
    for dependency in $(modinfo -k "$release" -F depends "$module" | tr ',' ' '); do
      visit "$dependency"
    done
    ordered+=("$module")
  }
  for module in "$@"; do visit "$module"; done
  printf '%s\n' "${ordered[@]}"
}

build_initramfs() {
  local cache=$1 release=$2 init=$3
  local order key image root module path
  order=$(module_order "$release" "${lane_modules[@]}")
  key=$( (echo "$release"; echo "$order"; cat "$init" /bin/busybox "${BASH_SOURCE[0]}") | sha256sum | cut -c1-16)
  image=$cache/initramfs-$release-$key.cpio.gz
  if [ ! -f "$image" ]; then
    root=$(mktemp -d "${TMPDIR:-/tmp}/korvex-initramfs.XXXXXX")
    mkdir -p "$root"/{bin,dev,proc,sys,host,exchange,modules}
    cp /bin/busybox "$root/bin/busybox"
    cp "$init" "$root/init"
    chmod 755 "$root/init"
    for module in $order; do
      path=$(modinfo -k "$release" -n "$module")
      case $path in
      *.ko) cp "$path" "$root/modules/$module.ko" ;;
      *.ko.xz) xz -dc "$path" >"$root/modules/$module.ko" ;;
      *.ko.zst) zstd -qdc "$path" >"$root/modules/$module.ko" ;;
      *) continue ;; # built into the kernel
      esac
      echo "$module ${lane_module_parameters[$module]:-}" >>"$root/modules/order"
    done
    (cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$image.tmp"
    mv "$image.tmp" "$image"
    rm -rf "$root"
    # Older images of this release are never used again.
    find "$cache" -name "initramfs-$release-*.cpio.gz" ! -name "$(basename "$image")" -delete
  fi
  echo "$image"
}
