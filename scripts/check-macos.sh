#!/usr/bin/env bash
# Compiles every macOS source syntax-only against our own declarations of the system interfaces
# (platform/apple), so a misspelt call, a wrong argument count or a mismatched type fails on
# this machine too. Nothing is linked or run here.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=${CLANGXX:-clang++}
common=(-fsyntax-only -std=c++20 -Wall -Wextra -Werror -I. -DFLIPWRIGHT_OWN_DECLARATIONS=1)
# Elsewhere the sources are told they are on macOS, which a Mac's compiler knows by itself.
[[ $(uname -s) == Darwin ]] || common+=(-D__APPLE__=1 -D__MACH__=1)
objc=(-x objective-c++ -fobjc-arc -fblocks -fobjc-runtime=macosx-14.0)

# The macOS services, the pipeline over the system's event, and the contract tests as a Mac build
# compiles them.
mapfile -t sources < <(
    find platform/macos platform/hotpath -name '*.cpp' -o -name '*.mm' | sort
    ls pipeline/*.cpp
    ls tests/contract/ServiceContracts.cpp tests/contract/MacFixtures.cpp \
        tests/contract/EventTapContract.cpp
)
# GoogleTest includes two of the SDK's configuration headers when it sees __APPLE__; empty ones
# stand in for them, as nothing of theirs is used.
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
[[ $(uname -s) == Darwin ]] || touch "$stubs/AvailabilityMacros.h" "$stubs/TargetConditionals.h"

failed=0
for source in "${sources[@]}"; do
    case "$source" in
        *.mm) flags=("${objc[@]}") ;;
        *) flags=(-x c++) ;;
    esac
    extra=()
    [[ "$source" == tests/* ]] && extra=(-isystem "$stubs")
    if ! "$cxx" "${flags[@]}" "${common[@]}" "${extra[@]}" "$source"; then
        echo "check-macos: $source does not compile" >&2
        failed=1
    fi
done
[[ $failed == 0 ]] && echo "check-macos: ${#sources[@]} macOS sources compile against our declarations"
exit $failed
