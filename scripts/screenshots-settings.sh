#!/usr/bin/env bash
# The settings window's states, light and dark, in docs/screenshots/.
exec bash "$(dirname "$0")/screenshots.sh" settings "$@"
