#!/usr/bin/env bash
# Every card of the setup window, light and dark, in docs/screenshots/.
exec bash "$(dirname "$0")/screenshots.sh" setup "$@"
