# Sourced by the build scripts after they set root. The compiler cache keys every path inside
# the checkout relative to it, so all clones of the project (CI's fresh ones among them) share
# one cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
