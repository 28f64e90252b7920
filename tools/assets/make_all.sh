#!/bin/sh
# Regenerates every mesh, texture, sound and music file under data/ from the generators here.
# Needs Debian's python3-numpy, python3-pil and lame (see README.md).
set -eu
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3
$PY tools/assets/make_meshes.py
$PY tools/assets/make_textures.py
$PY tools/assets/make_sounds.py
