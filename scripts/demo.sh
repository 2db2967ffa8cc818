#!/usr/bin/env bash
# Builds Kestrova and starts it in a throw-away world where the stand-in tool plays a Mac with
# Xcode, an iOS simulator, a connected iPhone and a logged-in Claude Code (scripts/demo/). The
# world lives in a temporary folder that is removed when the application exits; the person's own
# HOME, settings and documents are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_BUILD_TESTS=ON
cmake --build build -j "$(nproc)" --target kestrova kestrova_fake kestrova_world

# the names the test fixture installs the stand-in under (TestWorld::toolNames)
tool_names=(xcrun xcodebuild xcode-select security openssl sips ditto open zsh sh env python3 claude codex)

world=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-demo-XXXXXX")
trap 'rm -rf -- "$world"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

home="$world/home"
tools="$world/tools"
mkdir -p "$home/Documents" "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" \
    "$world/tmp" "$tools/Applications/Xcode.app/Contents/Developer"
fake="$PWD/build/tests/fakes/kestrova_fake"
for name in "${tool_names[@]}"; do
    # a hard link keeps the stand-in's own path inside the tools folder; copy where links cannot go
    ln "$fake" "$tools/$name" 2>/dev/null || cp "$fake" "$tools/$name"
done
cp scripts/demo/scenario.json "$tools/scenario.json"
cp scripts/demo/claude.sh "$tools/claude.sh"

# the display keeps working with another HOME: X11 finds its cookie through XAUTHORITY
if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then
    export XAUTHORITY="$HOME/.Xauthority"
fi
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_HOME="$home/.local/share"
export XDG_STATE_HOME="$home/.local/state"
export XDG_CACHE_HOME="$home/.cache"
export TMPDIR="$world/tmp"
export KESTROVA_TOOLS_DIR="$tools"
unset ANTHROPIC_API_KEY ANTHROPIC_AUTH_TOKEN CLAUDE_CODE_OAUTH_TOKEN OPENAI_API_KEY CODEX_API_KEY

echo "Kestrova demo world: $world (removed when the last Kestrova started in it exits)"
# the language switch ends Kestrova and a detached shell starts it again a moment later: the
# keeper collects every process left behind and removes the world after the last one
exec ./build/tests/fakes/kestrova_world "$world" ./build/bin/kestrova "$@"
