# Sourced by the scripts that run sanitized programs: one set of options for the suite and
# the fuzz targets. Leaks inside system libraries (the font caches and the session bus connection,
# which live as long as the process) are the only ones suppressed.
_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=0:detect_stack_use_after_return=0:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$_root/scripts/lsan.supp:print_suppressions=0}
unset _root
