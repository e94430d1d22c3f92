#!/usr/bin/env bash
# Draws the window icon desktop/assets/icon.png (256 x 256 RGBA): a rounded
# square in the accent colour with a white "Z". Needs ImageMagick and
# fonts-dejavu-core. The PNG is committed; the build embeds it.
set -euo pipefail
cd "$(dirname "$0")/../.."
convert -size 256x256 xc:none \
  -fill '#e0306f' -draw 'roundrectangle 8,8 247,247 48,48' \
  -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 190 -fill white \
  -gravity center -annotate +0+6 'Z' \
  -define png:color-type=6 PNG32:desktop/assets/icon.png
