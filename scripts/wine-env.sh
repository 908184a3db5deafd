# Sourced by the wine-*.sh scripts: the Wine environment the Win32 programs run in.
# A 32-bit prefix of our own (ORVANE_WINEPREFIX, by default under build/), no display,
# no debug chatter.
orvane_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${ORVANE_WINEPREFIX:-${orvane_root}/build/wine-win32}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine must not open windows on a screen or ask to install Mono or Gecko.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
orvane_wine_ready="${WINEPREFIX}/.orvane-ready"
