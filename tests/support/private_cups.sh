# Sourced by the spooler tests: starts a private print scheduler with its own configuration
# and socket, so the machine's spooler (if any) is neither used nor disturbed, and a raw queue
# "testq" whose socket printer writes what it receives to $dir/received.bin. Exits 77 (skipped)
# where the scheduler cannot run. Sets dir and CUPS_SERVER; cleans up on exit.
command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v socat >/dev/null || { echo "cupsd, lpadmin or socat missing: skipped"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "the scheduler needs root: skipped"; exit 77; }

dir=$(mktemp -d)
listen_port=$((20000 + RANDOM % 20000))
printer_port=$((listen_port + 1))
mkdir -p "$dir"/{spool,tmp,cache,state,log}
chmod 0755 "$dir" "$dir"/*
cat > "$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
Listen 127.0.0.1:$listen_port
WebInterface No
Browsing No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Sandboxing Relaxed
CONF

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT

# PRIVATE_CUPS_MANY_JOBS=1: the printer takes job after job, each appended to what came before.
if [ "${PRIVATE_CUPS_MANY_JOBS:-0}" = 1 ]; then
  : > "$dir/received.bin"
  socat -u TCP-LISTEN:$printer_port,bind=127.0.0.1,reuseaddr,fork OPEN:"$dir/received.bin",append &
else
  socat -u TCP-LISTEN:$printer_port,bind=127.0.0.1,reuseaddr OPEN:"$dir/received.bin",creat,trunc &
fi
pids+=($!)
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
pids+=($!)
export CUPS_SERVER=$dir/cups.sock
for _ in $(seq 50); do [ -S "$dir/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break; sleep 0.2; done
lpadmin -p testq -E -v socket://127.0.0.1:$printer_port || { echo "lpadmin failed: skipped"; cat "$dir/log/error_log" 2>/dev/null; exit 77; }

# Waits until the printer has received exactly the bytes of file $1.
received_matches() {
  for _ in $(seq 100); do
    cmp -s "$1" "$dir/received.bin" && return 0
    sleep 0.2
  done
  return 1
}
