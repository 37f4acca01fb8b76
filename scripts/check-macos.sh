#!/usr/bin/env bash
# Compiles every macOS source syntax-only against our own declarations of the system interfaces
# (platform/macos/decl), so a misspelt call, a wrong argument count or a mismatched type fails on
# this machine too. Nothing is linked or run here.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=${CLANGXX:-clang++}
common=(-fsyntax-only -std=c++20 -Wall -Wextra -Werror -I.
        -D__APPLE__=1 -D__MACH__=1 -DFLIPWRIGHT_OWN_DECLARATIONS=1)
objc=(-x objective-c++ -fobjc-arc -fblocks -fobjc-runtime=macosx-14.0)

mapfile -t sources < <(find platform/macos tests/contract -name '*.cpp' -o -name '*.mm' | sort)
failed=0
for source in "${sources[@]}"; do
    case "$source" in
        *.mm) flags=("${objc[@]}") ;;
        *) flags=(-x c++) ;;
    esac
    extra=()
    # The contract tests include GoogleTest; the Mac fixtures are what is checked here.
    [[ "$source" == tests/* ]] && extra=(-Itests -DFLIPWRIGHT_MACOS_CONTRACT=1)
    if ! "$cxx" "${flags[@]}" "${common[@]}" "${extra[@]}" "$source"; then
        echo "check-macos: $source does not compile" >&2
        failed=1
    fi
done
[[ $failed == 0 ]] && echo "check-macos: ${#sources[@]} macOS sources compile against our declarations"
exit $failed
