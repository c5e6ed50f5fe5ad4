#!/usr/bin/env bash
# A raw job through a private print spooler reaches a socket printer byte for byte.
set -u
tool=$1
source "$(dirname "$0")/../../support/private_cups.sh"

printf 'IN;SP1;PU0,0;PD1000,0,1000,1000;SP0;\r\n\x00\x01\xff' > "$dir/job.bin"
"$tool" testq "Ostrela OutputDrawing1" "$dir/job.bin" || { cat "$dir/log/error_log" 2>/dev/null; exit 1; }

if received_matches "$dir/job.bin"; then echo "raw job received byte for byte"; exit 0; fi
echo "the printer did not receive the job"; cat "$dir/log/error_log" 2>/dev/null
exit 1
