# Run by run-peers in a test: the ports are in the environment and the account server answers
# the connected notice 15/3 with a 25-byte challenge 15/4 (header 27 tt 0F 04 00 10 00 00 00).
set -euo pipefail
[ -n "${ZEV_ACCOUNT_PORT:-}" ] && [ -n "${ZEV_CHAT_PORT:-}" ]
[ "$ZEV_ACCOUNT_PORT" != "$ZEV_CHAT_PORT" ]
exec 3<>"/dev/tcp/127.0.0.1/$ZEV_ACCOUNT_PORT"
printf "'\x00\x0f\x03\x00\x00\x00\x00\x00" >&3
reply="$(timeout 5 head -c 25 <&3 | od -An -tx1 -v | tr -d ' \n')"
exec 3>&-
case "$reply" in
  27??0f040010000000????????????????????????????????) echo "challenge received" ;;
  *) echo "unexpected reply: $reply" >&2; exit 1 ;;
esac
