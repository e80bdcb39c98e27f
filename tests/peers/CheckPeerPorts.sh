# Run by run-peers in a test: the ports are in the environment, the account server answers the
# connected notice 15/3 with a 25-byte challenge 15/4 (header 27 tt 0F 04 00 10 00 00 00) and the
# map server answers a 21 with an 11-byte 22 of status 17 (06 16 11, server id, the sequence).
set -euo pipefail
[ -n "${ZEV_ACCOUNT_PORT:-}" ] && [ -n "${ZEV_CHAT_PORT:-}" ]
[ "$ZEV_ACCOUNT_PORT" != "$ZEV_CHAT_PORT" ]
[ -n "${ZEV_MAP_PORT:-}" ]
exec 3<>"/dev/tcp/127.0.0.1/$ZEV_ACCOUNT_PORT"
printf "'\x00\x0f\x03\x00\x00\x00\x00\x00" >&3
reply="$(timeout 5 head -c 25 <&3 | od -An -tx1 -v | tr -d ' \n')"
exec 3>&-
case "$reply" in
  27??0f040010000000????????????????????????????????) echo "challenge received" ;;
  *) echo "unexpected reply: $reply" >&2; exit 1 ;;
esac
exec 4<>"/dev/udp/127.0.0.1/$ZEV_MAP_PORT"
printf '\x02\x15\x06\xff\xff\xff\xff\x44\x33\x22\x11' >&4
answer="$(timeout 5 head -c 11 <&4 | od -An -tx1 -v | tr -d ' \n')"
exec 4>&-
case "$answer" in
  061611????????44332211) echo "map server answered" ;;
  *) echo "unexpected map answer: $answer" >&2; exit 1 ;;
esac
