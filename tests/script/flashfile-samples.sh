#!/bin/sh
# The sample flash files are what korvex-flashfile makes of the sample image.
#   flashfile-samples.sh TOOL FIRMWARE_FOLDER
set -eu
tool=$1
folder=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" --reports --version 22 --address 0 "$folder/korvex-firmware-22.bin" "$scratch/reports.txt"
"$tool" --bytes --version 21 --address 0 "$folder/korvex-firmware-22.bin" "$scratch/bytes.txt"
cmp "$scratch/reports.txt" "$folder/korvex-firmware-22.reports.txt"
cmp "$scratch/bytes.txt" "$folder/korvex-firmware-22.bytes-from-21.txt"
